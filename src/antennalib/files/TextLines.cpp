#include "antennalib/files/TextLines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace rigwell {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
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
        if (!readNumber(text.substr(start, at - start), value))
            return false;
        numbers.push_back(static_cast<float>(value));
    }
}

}  // namespace rigwell
