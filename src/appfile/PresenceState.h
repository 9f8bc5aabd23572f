#pragma once

#include <array>
#include <cstdint>

namespace rigwell {

// The record count, the File Control flag and every presence flag of the record set: one
// fixed-size block that is copied out and back in one piece (savePresence, restorePresence).
struct PresenceState {
    std::int32_t recordCount = 0;
    bool fileControl = false;
    // Per type code: the flag of a single-instance type, or the any-instance flag of a
    // multi-instance type (always the OR of its instance flags).
    std::array<bool, 256> type{};
    std::array<bool, 4> serialPort{};
    std::array<bool, 32> referenceNode{};
    std::array<bool, 40> outputMessage{};
    std::array<bool, 10> deviceControl{};
    std::array<bool, 10> customAntennaModel{};
    std::array<bool, 200> unknown{};
    bool anyUnknown = false;

    friend bool operator==(const PresenceState&, const PresenceState&) = default;
};

} // namespace rigwell
