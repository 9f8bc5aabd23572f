#pragma once

#include <cstddef>
#include <string>

namespace rigwell {

// Text pieces of report lines. Floating-point numbers never go through printf: the user's locale must
// not turn the decimal point into a comma.
class ReportFormat {
public:
    // printf for integer and text conversions only.
    [[gnu::format(printf, 1, 2)]] static std::string text(const char* pattern, ...);

    // As printf's "%<width>.<precision>f".
    static std::string fixed(double value, int width, int precision);
    // As printf's "%0<width>.0f" of a whole number: the integer parts of the angle form.
    static std::string zeroPaddedWhole(double value, int width);

    // "+%8.3lf" when above 0, else "%9.3lf": reference and antenna heights.
    static std::string signedHeight(double value);

    // "N28 38 52.40312": degrees, minutes and seconds of an angle in radians with its hemisphere letter.
    static std::string angle(double radians, bool threeDigitDegrees, char positive, char negative);
};

}  // namespace rigwell
