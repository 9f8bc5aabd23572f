/*
 * Parses the number at the start of a text with from_chars and supplies what that function leaves
 * out: leading white space, a plus sign, the 0x prefix and a value for out-of-range input. The
 * floating-point path relies on leadingInteger to read exponents when it must tell overflow from
 * underflow.
 */
#include "receivers/VersionNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace rigwell {

namespace {

// White space as the C locale's isspace sees it.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::size_t skipSpace(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && isCSpace(text[at]))
        ++at;
    return at;
}

// For a decimal number (exactly the text from_chars matched) that is out of range: does it
// overflow (true) or underflow?
bool decimalOverflows(std::string_view number)
{
    // The sign of the decimal magnitude decides. "1e400" has one digit before the point, so 1 +
    // 400 = 401 and it overflows; "0.001e-400" has two zeros after the point, so -2 - 400 = -402
    // and it underflows.
    long long digitsBeforePoint = 0;  // significant digits before the point
    long long zerosAfterPoint = 0;    // zeros after the point before the first significant digit
    bool seenSignificant = false;
    bool afterPoint = false;
    std::size_t at = 0;
    for (; at < number.size(); ++at) {
        char c = number[at];
        if (c == '.') {
            afterPoint = true;
        } else if (isDigit(c)) {
            if (c != '0')
                seenSignificant = true;
            if (!afterPoint && seenSignificant)
                ++digitsBeforePoint;
            else if (afterPoint && !seenSignificant)
                ++zerosAfterPoint;
        } else {
            break;
        }
    }
    // The scan stopped at the exponent letter. leadingInteger clamps a huge exponent to the int
    // range, so the sum below fits in long long.
    long long exponent = at < number.size() ? leadingInteger(number.substr(at + 1)) : 0;
    long long magnitude = (digitsBeforePoint > 0 ? digitsBeforePoint : -zerosAfterPoint) + exponent;
    return magnitude > 0;
}

}  // namespace

double firmwareValue(std::string_view text)
{
    std::size_t at = skipSpace(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            return 0.0;  // from_chars would take a second sign
    }
    std::string_view number = text.substr(at);
    const char* first = number.data();
    const char* last = first + number.size();

    double value = 0.0;
    std::from_chars_result result{};
    // The prefix counts only when a hex digit follows, directly or after a point. Otherwise "0x"
    // or "0xg" takes the decimal path, which reads the leading 0 and stops at the x.
    bool hex = number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X')
        && (isHexDigit(number[2]) || (number[2] == '.' && number.size() > 3 && isHexDigit(number[3])));
    if (hex)
        result = std::from_chars(first + 2, last, value, std::chars_format::hex);
    else
        result = std::from_chars(first, last, value, std::chars_format::general);

    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone where strtod gives HUGE_VAL or (near) zero.
        bool overflow = false;
        // result.ptr ends the matched text, which keeps trailing characters out of the range test.
        // A hexadecimal exponent follows p, because e is a digit there.
        if (hex) {
            std::string_view digits(first + 2, static_cast<std::size_t>(result.ptr - (first + 2)));
            std::size_t p = digits.find_first_of("pP");
            overflow = p == std::string_view::npos || leadingInteger(digits.substr(p + 1)) > 0;
        } else {
            overflow = decimalOverflows(std::string_view(first, static_cast<std::size_t>(result.ptr - first)));
        }
        value = overflow ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    // The sign was taken off before parsing, so it is put back here on infinities too: "-1e400"
    // gives -HUGE_VAL.
    return negative ? -value : value;
}

int leadingInteger(std::string_view text)
{
    std::size_t at = skipSpace(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    // One more than INT_MAX is the magnitude of INT_MIN, so "-2147483648" negates exactly.
    // Clamping after each digit also keeps value * 10 from overflowing, however long the text.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace rigwell
