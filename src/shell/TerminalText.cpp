#include "shell/TerminalText.h"

#include <cstdint>
#include <cstdio>

namespace rigwell {

namespace {

// The length of the valid UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t sequenceLength(std::string_view text)
{
    const auto at = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = at(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF)
            return 0;
    return length;
}

void escape(std::string& out, std::uint8_t byte)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}

}  // namespace

std::string terminalSafe(std::string_view text, bool keepNewlines)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = sequenceLength(text.substr(i));
        if (byte == '\\') {
            out += "\\\\";
            ++i;
        } else if (byte == '\n' && keepNewlines) {
            out += '\n';
            ++i;
        } else if (length == 0) {
            escape(out, byte);  // no valid UTF-8: this byte alone, then go on with the next one
            ++i;
        } else {
            // C0 controls and DEL, and the C1 controls (U+009B starts escape sequences on some terminals).
            const bool control =
                byte < 0x20 || byte == 0x7F || (byte == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) <= 0x9F);
            for (std::size_t k = 0; k < length; ++k) {
                if (control)
                    escape(out, static_cast<std::uint8_t>(text[i + k]));
                else
                    out += text[i + k];
            }
            i += length;
        }
    }
    return out;
}

}  // namespace rigwell
