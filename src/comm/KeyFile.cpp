#include "comm/KeyFile.h"

#include "base/FileSystem.h"
#include "base/RegularFile.h"
#include "base/SecretWipe.h"
#include "base/SettingsStore.h"
#include "base/SettingsEntries.h"
#include "base/TextHelpers.h"

#include <charconv>
#include <vector>

namespace rigwell {

namespace {

// Splits at runs of blanks and tabs and never returns an empty word, which lets parse look at a
// word's first character unchecked. The words are views into the line.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The length must match exactly, so a short or overlong value is refused before any digit is read.
// Each pair makes one byte, "1f" giving 1 * 16 + 15 = 31. A bad digit can leave the array partly
// written, so the caller must drop it on false.
template <std::size_t N>
bool readHex(std::string_view text, std::array<std::uint8_t, N>& out)
{
    if (text.size() != 2 * N)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

template <typename T>
bool readNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out, 10);
    // The whole word must be used up, which refuses "12x", and a value too large for the type
    // fails as well: 4294967296 does not fit the 32-bit threshold.
    return ec == std::errc() && ptr == end;
}

KeyFileResult failure(std::size_t lineNumber, const std::string& what)
{
    return {std::nullopt, "line " + std::to_string(lineNumber) + ": " + what};
}

}  // namespace

KeyFileResult KeyFile::parse(std::string_view text)
{
    AuthenticationKeys keys;
    keys.keys.reserve(AuthenticationKeys::kMaxKeys);  // never moved to a larger buffer, leaving the old one
    bool haveHandshake = false;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto w = words(line);
        if (w.empty() || w[0].front() == '#')
            continue;
        if (w[0] == "handshake") {
            if (haveHandshake)
                return failure(lineNumber, "the handshake value is given twice");
            if (w.size() != 2 || !readHex(w[1], keys.handshakeValue))
                return failure(lineNumber, "the handshake value must be 10 hexadecimal digits");
            haveHandshake = true;
        } else if (w[0] == "threshold") {
            std::uint32_t value = 0;
            if (keys.threshold)
                return failure(lineNumber, "the threshold is given twice");
            if (w.size() != 2 || !readNumber(w[1], value))
                return failure(lineNumber, "the threshold must be a number from 0 to 4294967295");
            keys.threshold = value;
        } else if (w[0] == "key") {
            unsigned type = 0;
            AuthenticationKeys::Key key{};
            if (w.size() != 3 || !readNumber(w[1], type) || type > 255)
                return failure(lineNumber, "a key entry is \"key TYPE HEX\" with a receiver type from 0 to 255");
            const WipedOnExit keyCleared{std::span(key)};
            if (!readHex(w[2], key))
                return failure(lineNumber, "a key must be 32 hexadecimal digits");
            if (keys.keyOf(static_cast<std::uint8_t>(type)))
                return failure(lineNumber, "receiver type " + std::to_string(type) + " has a key already");
            if (keys.keys.size() == AuthenticationKeys::kMaxKeys)
                return failure(lineNumber, "more than " + std::to_string(AuthenticationKeys::kMaxKeys) + " keys");
            keys.keys.emplace_back(static_cast<std::uint8_t>(type), key);
        } else {
            return failure(lineNumber, "unknown entry (expected handshake, threshold or key)");
        }
    }
    if (!haveHandshake)
        return {std::nullopt, "the handshake value is missing"};
    if (!keys.threshold)
        return {std::nullopt, "the threshold is missing"};
    return {std::move(keys), {}};
}

KeyFileResult KeyFile::load(FileSystem& files, const std::string& path)
{
    auto bytes = files.readPrefix(path, kMaxFileSize + 1);
    if (!bytes) {
        return {std::nullopt, "key file \"" + path + "\" cannot be read" + nonRegularFileNote(files.nonRegularKind(path))};
    }
    if (bytes->size() > kMaxFileSize) {
        wipeSecret(std::span(*bytes));
        return {std::nullopt, "key file \"" + path + "\" is too large"};
    }
    KeyFileResult result = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    wipeSecret(std::span(*bytes));  // the file's text holds the keys in hexadecimal
    if (!result.keys)
        result.error = "key file \"" + path + "\": " + result.error;
    result.openToOthers = files.openToOthers(path);
    return result;
}

KeyFileResult KeyFile::fromSettings(const SettingsStore& settings, FileSystem& files)
{
    const std::string path = setting::kKeyFile.value(settings);
    if (path.empty())
        return {};
    return load(files, path);
}

}  // namespace rigwell
