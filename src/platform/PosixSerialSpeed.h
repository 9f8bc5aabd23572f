#pragma once

#include <cstdint>

namespace rigwell {

// Baud rates that termios has no constant for (14400, 28800, 56000, 128000, 256000) through the
// Linux termios2 interface; kept apart because its header cannot meet <termios.h>.
bool setCustomSerialSpeed(int fd, std::uint32_t rate);
// The output rate the device is set to, 0 when it cannot say.
std::uint32_t customSerialSpeed(int fd);

}  // namespace rigwell
