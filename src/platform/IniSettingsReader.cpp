/*
 * Reads an INI settings file in the QSettings format into a map keyed by section and name. Loading
 * happens once, in the constructor: each line is trimmed, classed as comment, section header or
 * entry, and its names and value are decoded before they are stored. Lookups and writes afterwards
 * touch only the map. A missing or unreadable file simply leaves the map empty.
 */
#include "platform/IniSettingsReader.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace rigwell {

namespace {

std::string_view trimmed(std::string_view text)
{
    // The carriage return is among the blanks, so lines ending in CR LF read the same as lines
    // ending in LF.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Returns the digit's value from 0 to 15, or -1 for a character that is not a hexadecimal digit.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Three bytes are enough because callers pass at most four hexadecimal digits. For example 0xE9
// gives C3 (C0 | 3) and A9 (80 | 29).
void appendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// QSettings writes a name's characters outside [A-Za-z0-9_-.] as %XX (or %UXXXX for wide ones).
std::string decodedName(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign, and the wide form below needs four more
        // after its U. A sequence that is too short or has a bad digit is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            if (text[i + 1] == 'U' && i + 5 < text.size()) {
                unsigned long code = 0;
                bool ok = true;
                for (std::size_t k = 2; k <= 5; ++k) {
                    const int d = hexDigit(text[i + k]);
                    ok = ok && d >= 0;
                    code = code * 16 + static_cast<unsigned long>(d < 0 ? 0 : d);
                }
                if (ok) {
                    appendUtf8(out, code);
                    i += 5;
                    continue;
                }
            }
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // %XX is a Latin-1 character, not a byte.
                appendUtf8(out, static_cast<unsigned long>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        // QSettings writes the "/" between groups as a backslash in key names, so "Ports\Current"
        // becomes "Ports/Current".
        out += text[i] == '\\' ? '/' : text[i];
    }
    return out;
}

// A value as QSettings writes one string: unquoted text or "quoted text", with \" \\ \t \n \r \xHHHH
// escapes; an unquoted comma separates list items, which no value of ours is.
std::string decodedValue(std::string_view text)
{
    std::string out;
    bool quoted = false;
    bool anyQuote = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            anyQuote = true;
            continue;
        }
        // Outside quotes a semicolon starts a comment that runs to the end of the line.
        if (c == ';' && !quoted)
            break;
        // A backslash as the very last character has nothing to escape and is kept.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char e = text[++i];
        switch (e) {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case 'x': {
            unsigned long code = 0;
            std::size_t k = i + 1;
            // Takes at most four digits and stops at the first other character: "\x41g" gives "A"
            // and then "g". Afterwards i rests on the last digit, since the outer loop steps past
            // it.
            for (; k < text.size() && k <= i + 4 && hexDigit(text[k]) >= 0; ++k)
                code = code * 16 + static_cast<unsigned long>(hexDigit(text[k]));
            appendUtf8(out, code);
            i = k - 1;
            break;
        }
        default: out += e; break;  // \" \\ \; \, and anything else stand for themselves
        }
    }
    // Unquoted text loses its surrounding blanks, as QSettings reads it.
    return anyQuote ? out : std::string(trimmed(out));
}

}  // namespace

IniSettingsReader::IniSettingsReader()
{
    load(userSettingsPath());
}

IniSettingsReader::IniSettingsReader(const std::string& iniPath)
{
    load(iniPath);
}

std::string IniSettingsReader::userSettingsPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require.
    if (config && *config == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        // Without a home folder the path is empty, which load takes as having no file to read.
        if (!home || !*home)
            return {};
        folder = std::string(home) + "/.config";
    }
    return folder + "/Veradyn/Rigwell.ini";
}

void IniSettingsReader::load(const std::string& iniPath)
{
    if (iniPath.empty())
        return;
    std::ifstream in(iniPath, std::ios::binary);
    if (!in)
        return;
    // Entries that come before the first header belong to General.
    std::string section = "General";
    std::string line;
    std::size_t bytes = 0;
    while (std::getline(in, line)) {
        // A settings file is small; anything far larger is not ours to read through.
        bytes += line.size();
        // Counts bytes without newlines and stops past 1 MiB; entries stored up to then remain.
        if (bytes > (1u << 20))
            break;
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == ';' || text.front() == '#')
            continue;
        if (text.front() == '[') {
            const auto close = text.find(']');
            // For "[Ports]" the bracket is at 6, so five characters from position 1 are taken.
            // Without a closing bracket the rest of the line is the name.
            section = decodedName(text.substr(1, close == std::string_view::npos ? text.size() - 1 : close - 1));
            continue;
        }
        const auto equals = text.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string name = decodedName(trimmed(text.substr(0, equals)));
        std::string key = section;
        // A name with "/" belongs to a subsection: "Ports/Current" under [General] is section Ports.
        if (const auto slash = name.rfind('/'); slash != std::string::npos) {
            // The split is at the last "/": under [Window], "Main/Width" becomes section
            // "Window/Main" and name "Width". Lookups must use this same form.
            key = section == "General" ? name.substr(0, slash) : section + "/" + name.substr(0, slash);
            name = name.substr(slash + 1);
        }
        // A repeated entry replaces the earlier one, so the last in the file counts.
        values_[{key, name}] = decodedValue(trimmed(text.substr(equals + 1)));
    }
}

std::optional<std::string> IniSettingsReader::readString(const std::string& section, const std::string& name) const
{
    auto it = values_.find({section, name});
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void IniSettingsReader::writeString(const std::string& section, const std::string& name, const std::string& value)
{
    // Replaces a value loaded from the file, and the next readString sees it.
    values_[{section, name}] = value;
}

}  // namespace rigwell
