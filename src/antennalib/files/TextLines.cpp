#include "antennalib/files/TextLines.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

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

bool readNumber(std::string_view text, double& value)
{
    const std::string word = trimmed(text);
    if (word.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(value);
}

bool readNumbers(std::string_view text, std::vector<float>& numbers)
{
    std::istringstream words{std::string(text)};
    std::string word;
    while (words >> word) {
        double value = 0;
        // A float holds the value: beyond its range the conversion has no result.
        if (!readNumber(word, value) || std::fabs(value) > std::numeric_limits<float>::max())
            return false;
        numbers.push_back(static_cast<float>(value));
    }
    return true;
}

}  // namespace rigwell
