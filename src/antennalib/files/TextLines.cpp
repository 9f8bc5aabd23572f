#include "antennalib/files/TextLines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

namespace rigwell {

TextLines TextLines::of(std::string_view text)
{
    TextLines lines;
    lines.add(text);
    lines.finish();
    return lines;
}

void TextLines::add(std::string_view piece)
{
    for (char c : piece) {
        if (c == '\n') {
            endLine();
        } else if (line_.empty() && (c == ' ' || c == '\t' || c == '\r')) {
            if (!leadingBlanks_.empty() && leadingBlanks_.back().first == c)
                ++leadingBlanks_.back().second;
            else
                leadingBlanks_.emplace_back(c, 1);
        } else {
            if (line_.empty())
                for (const auto& [blank, count] : leadingBlanks_)
                    line_.append(count, blank);
            leadingBlanks_.clear();
            line_.push_back(c);
        }
    }
}

void TextLines::endLine()
{
    if (!line_.empty()) {
        if (line_.back() == '\r')
            line_.pop_back();
        lines_.push_back(std::move(line_));
        numbers_.push_back(lineNumber_);
    }
    line_.clear();
    leadingBlanks_.clear();
    ++lineNumber_;
}

void TextLines::finish()
{
    if (!line_.empty())
        endLine();
    leadingBlanks_.clear();
}

std::optional<TextLines> readTextLines(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    TextLines lines;
    std::vector<char> block(1 << 16);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        lines.add(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
    }
    if (in.bad())
        return std::nullopt;
    lines.finish();
    return lines;
}

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

namespace {

// Blank characters as isspace has them in the C locale, looked up rather than compared in turn.
constexpr auto kBlank = [] {
    std::array<bool, 256> blank{};
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        blank[static_cast<unsigned char>(c)] = true;
    return blank;
}();

bool isBlank(char c)
{
    return kBlank[static_cast<unsigned char>(c)];
}

}  // namespace

// The plain decimals the calibration files are made of ("-1.25", "12"), read directly: with at most
// 15 digits the digits are an exact double and so is the power of ten, so the one division gives
// the correctly rounded value, the same as from_chars. Anything else is left to from_chars.
std::optional<double> plainDecimal(std::string_view word)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                              1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t at = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (negative)
        ++at;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; at < word.size(); ++at) {
        const char c = word[at];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (++count > 15)
                return std::nullopt;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            decimals += point ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0)
        return std::nullopt;
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

// Numbers are read without the locale (a desktop that runs under a user's locale reads the same
// files), and without the string streams that would make reading a calibration file slow.
bool readNumber(std::string_view text, double& value)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    std::string_view word = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (word.size() > 1 && word[0] == '+' && word[1] != '-')
        word.remove_prefix(1);  // a plus sign is written at times; from_chars takes none
    if (const auto plain = plainDecimal(word)) {
        value = *plain;
        return true;
    }
    const char* const end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error == std::errc::result_out_of_range && stop == end) {
        // Beyond double's range: far too large is no number here, far too small reads as zero.
        value = std::strtod(std::string(word).c_str(), nullptr);
        return std::isfinite(value);
    }
    return error == std::errc() && stop == end && std::isfinite(value);
}

bool readNumbers(std::string_view text, std::vector<float>& numbers)
{
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && isBlank(text[at]))
            ++at;
        if (at == text.size())
            return true;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        double value = 0;
        // A float holds the value: beyond its range the conversion has no result.
        if (!readNumber(text.substr(start, at - start), value) || std::fabs(value) > std::numeric_limits<float>::max())
            return false;
        numbers.push_back(static_cast<float>(value));
    }
}

}  // namespace rigwell
