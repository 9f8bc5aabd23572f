#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rigwell {

struct ReceiverIdentity;

// Refusal codes of an identification reply.
namespace identification {
inline constexpr int kPortSettingsRefused = 17;
inline constexpr int kInvalid = 20;
inline constexpr int kUnsupported = 21;
inline constexpr int kNoApplicationFileProtocol = 22;
inline constexpr int kMonitorMode = 23;
inline constexpr int kFirmwareRefused = 24;
}  // namespace identification

// What the identification reply says, before the computer's port follows the receiver's.
struct IdentificationParse {
    int refusal = 0;  // 0, or 20 to 24
    // The computer's port is to take the receiver's baud rate and parity: the reply held a PORT item
    // whose flags (field 7) have no "T".
    bool portFollows = false;
};

// Parses identification replies (packet 0x6E): text items "PRODUCT,", "PORT,", "VERSION,", "COMM,"
// with comma-separated fields, each ended by ";" or by the end of the payload.
class IdentificationParser {
public:
    // Fills the identity (all but the identified flag, which it clears) and applies the firmware rules.
    static IdentificationParse parse(const std::uint8_t* payload, std::size_t n, ReceiverIdentity& identity);
    // The baud code of a baud rate text, read as C's atol reads it; 0 (9600) for any other rate.
    static std::uint8_t baudCodeOfRate(std::string_view text);
    // The message of a refusal code.
    static std::string refusalText(int code, const ReceiverIdentity& identity);
};

}  // namespace rigwell
