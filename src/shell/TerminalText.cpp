#include "shell/TerminalText.h"

#include "base/TextHelpers.h"

#include <cstdint>
#include <cstdio>

namespace rigwell {

namespace {

void escape(std::string& out, std::uint8_t byte)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}

struct Kept {
    bool newlines = false;     // "\n"
    bool reportBytes = false;  // tabs, "\r\n" and the backslash: the report's own
};

std::string escaped(std::string_view text, Kept kept)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (byte == '\\') {
            out += kept.reportBytes ? "\\" : "\\\\";
            ++i;
        } else if ((byte == '\n' && kept.newlines) || (byte == '\t' && kept.reportBytes)) {
            out += static_cast<char>(byte);
            ++i;
        } else if (byte == '\r' && kept.reportBytes && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            i += 2;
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

}  // namespace

std::string terminalSafe(std::string_view text, bool keepNewlines)
{
    return escaped(text, {keepNewlines, false});
}

std::string terminalSafeReport(std::string_view text)
{
    return escaped(text, {false, true});
}

}  // namespace rigwell
