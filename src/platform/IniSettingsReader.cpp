#include "platform/IniSettingsReader.h"

#include "base/RegularFile.h"
#include "base/TextHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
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

// What QSettings makes of one text, read as a string: "@@" stands for a leading "@", and a text of
// the form "@Type(...)" is a value of another type: the bytes of a @ByteArray or @String, the empty
// text of an @Invalid() (an empty list), and, for the types that are no text (@Variant, @Rect, ...),
// the empty text their conversion to a string gives.
std::string stringOfVariantText(std::string text)
{
    if (text.size() < 2 || text.front() != '@')
        return text;
    if (text[1] == '@')
        return text.substr(1);
    const auto open = text.find('(');
    if (text.back() != ')' || open == std::string::npos)
        return text;
    const std::string type = text.substr(1, open - 1);
    if (type == "ByteArray" || type == "String")
        return text.substr(open + 1, text.size() - open - 2);
    return {};
}

// A value as QSettings writes one: unquoted text or "quoted text", with \" \\ \t \n \r \xHHHH
// escapes. An unquoted comma separates the items of a list, which read as a string is empty.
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
        if (c == ',' && !quoted)
            return {};
        if (c == ';' && !quoted)
            break;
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
    return stringOfVariantText(anyQuote ? out : std::string(trimmed(out)));
}

}  // namespace

IniSettingsReader::IniSettingsReader() : path_(userSettingsPath()) {}

IniSettingsReader::IniSettingsReader(const std::string& iniPath) : path_(iniPath)
{
    load();
}

std::string IniSettingsReader::refusal(const std::string& iniPath)
{
    std::string why;
    if (const std::string kind = nonRegularFileKind(iniPath); !kind.empty()) {
        why = "is " + kind + ", not a regular file";
    } else {
        std::error_code error;
        const auto size = std::filesystem::file_size(iniPath, error);
        if (!error && size > kLargestFile)
            why = "is larger than 1 MiB";
    }
    static bool told = false;
    if (!why.empty() && !told) {
        told = true;
        std::cerr << "Rigwell: the settings file " << iniPath << ' ' << why << "; the settings are neither read nor kept\n";
    }
    return why;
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

void IniSettingsReader::load() const
{
    if (loaded_)
        return;
    loaded_ = true;
    if (path_.empty() || !refusal(path_).empty())
        return;
    std::ifstream file(path_, std::ios::binary);
    if (!file)
        return;
    // Never more than the limit, should the file have grown since it was looked at.
    std::string content(kLargestFile + 1, '\0');
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(file.gcount()));
    if (content.size() <= kLargestFile)
        parse(content);
}

IniSettingsReader IniSettingsReader::fromText(std::string_view text)
{
    IniSettingsReader reader{Unloaded{}};
    reader.parse(text);
    return reader;
}

void IniSettingsReader::parse(std::string_view content) const
{
    std::istringstream in{std::string(content)};
    std::string section = "General";
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == ';' || text.front() == '#')
            continue;
        if (text.front() == '[') {
            const auto close = text.find(']');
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
            key = section == "General" ? name.substr(0, slash) : section + "/" + name.substr(0, slash);
            name = name.substr(slash + 1);
        }
        values_[{key, name}] = decodedValue(trimmed(text.substr(equals + 1)));
    }
}

std::optional<std::string> IniSettingsReader::readString(const std::string& section, const std::string& name) const
{
    load();
    auto it = values_.find({section, name});
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void IniSettingsReader::writeString(const std::string& section, const std::string& name, const std::string& value)
{
    load();
    values_[{section, name}] = value;
}

}  // namespace rigwell
