/*
 * Builds the text pieces of report lines: text formats integers and strings, while fixed formats
 * floating-point numbers through to_chars, which ignores the locale. The height, zero-padded and
 * angle forms are all built on fixed.
 */
#include "report/ReportFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace rigwell {

std::string ReportFormat::text(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses up the argument list it is given, so it works on a
    // copy and the second pass reads the original.
    int size = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
        out.assign(buffer.data(), static_cast<std::size_t>(size));
    }
    va_end(args);
    return out;
}

std::string ReportFormat::fixed(double value, int width, int precision)
{
    std::array<char, 512> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                   precision);
    std::string digits = ec == std::errc() ? std::string(buffer.data(), end) : std::string("inf");
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
    return digits;
}

std::string ReportFormat::zeroPaddedWhole(double value, int width)
{
    std::string digits = fixed(value, 0, 0);
    // Infinity and NaN come back as words, which must not be padded with zeros.
    if (!std::isfinite(value))
        return digits;
    bool negative = !digits.empty() && digits[0] == '-';
    std::string magnitude = negative ? digits.substr(1) : digits;
    // The sign takes one place of the width: -5 in width 3 gives "-05".
    int room = width - (negative ? 1 : 0);
    if (static_cast<int>(magnitude.size()) < room)
        magnitude.insert(0, static_cast<std::size_t>(room) - magnitude.size(), '0');
    return negative ? "-" + magnitude : magnitude;
}

std::string ReportFormat::signedHeight(double value)
{
    // Both forms are nine characters wide: 12.5 gives "+  12.500" and -12.5 gives "  -12.500".
    return value > 0 ? "+" + fixed(value, 8, 3) : fixed(value, 9, 3);
}

std::string ReportFormat::angle(double radians, bool threeDigitDegrees, char positive, char negative)
{
    double d = radians * 57.295779513082195;
    char letter = d >= 0 ? positive : negative;
    d = std::fabs(d);
    // Degrees and minutes are cut off, not rounded, because the remainder carries on: 0.5 radians
    // is 28.64789 degrees, leaving 38.87339 minutes and then 52.40312 seconds.
    double degrees = std::trunc(d);
    double m = (d - degrees) * 60;
    double minutes = std::trunc(m);
    double seconds = (m - minutes) * 60;
    std::string out(1, letter);
    out += zeroPaddedWhole(degrees, threeDigitDegrees ? 3 : 2);
    out += ' ';
    out += zeroPaddedWhole(minutes, 2);
    out += ' ';
    out += fixed(seconds, 8, 5);
    return out;
}

}  // namespace rigwell
