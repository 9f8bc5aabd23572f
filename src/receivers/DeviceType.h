#pragma once

#include <cstdint>

namespace rigwell {

// The receiver family an application file is made for (a one-byte code in the File Control record)
// and that an identified receiver maps to. Codes outside the known table are legal in files and
// behave like kAnyReceiver.
using DeviceType = std::int32_t;

inline constexpr DeviceType kAnyReceiver = 0;

}  // namespace rigwell
