/*
 * Turns radians, metres and plain numbers into report text. The kind fixed at construction sets
 * the default decimals and decides which options are accepted and which branch format() takes. The
 * setters change the decimal point, angle form, decimals and hemisphere words, and a refused call
 * leaves the formatter as it was. Angles pass through angle(), which works on the size alone, and
 * format() adds the sign or the hemisphere word.
 */
#include "cscomponents/proj/ValueFormatter.h"

#include "cscomponents/CsResultCodes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <string_view>
#include <optional>
#include <numbers>

namespace rigwell::cs {

namespace {

constexpr int kMaxDecimals = 12;

int defaultPrecision(ValueFormatter::Kind kind)
{
    switch (kind) {
    case ValueFormatter::Kind::Angle:
    case ValueFormatter::Kind::Latitude:
    case ValueFormatter::Kind::Longitude:
        return 5;
    case ValueFormatter::Kind::Length:
        return 3;
    case ValueFormatter::Kind::Real:
        return 10;
    case ValueFormatter::Kind::Integer:
        break;
    }
    return 0;
}

}  // namespace

ValueFormatter::ValueFormatter(Kind kind) : kind_(kind), shown_(defaultPrecision(kind))
{
    if (kind == Kind::Latitude) {
        positive_ = "North";
        negative_ = "South";
    } else if (kind == Kind::Longitude) {
        positive_ = "East";
        negative_ = "West";
    }
}

HResult ValueFormatter::setLocale(std::int32_t locale)
{
    if (locale != kUserDefaultLocale)
        return kInvalidArgument;
    // The user's locale is built once for the process (building it reads the locale files): its
    // decimal point, or nothing when the environment names a locale this system does not have.
    static const std::optional<char> userDecimalPoint = []() -> std::optional<char> {
        // The C and POSIX locales (C.UTF-8 among them) have the full stop by definition; building
        // one would read the system's locale files for nothing.
        const char* name = nullptr;
        // The order matters: LC_ALL overrides LC_NUMERIC, which overrides LANG, and an empty
        // variable counts as unset.
        for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value && *value) {
                name = value;
                break;
            }
        }
        const std::string_view chosen = name ? name : "C";
        if (chosen == "C" || chosen == "POSIX" || chosen.starts_with("C."))
            return '.';
        // std::locale throws for a name the system does not have. The locale serves only to read
        // its decimal point and is not made global, so number text elsewhere in the process is
        // unaffected. A failure is remembered too, so later calls are refused as well.
        try {
            std::locale user("");
            return std::use_facet<std::numpunct<char>>(user).decimal_point();
        } catch (...) {
            return std::nullopt;
        }
    }();
    if (!userDecimalPoint)
        return kInvalidArgument;
    decimalPoint_ = *userDecimalPoint;
    return kOk;
}

HResult ValueFormatter::setOptions(const std::vector<std::int32_t>& options)
{
    switch (kind_) {
    case Kind::Angle:
        // unit (1 degrees), sign (-1 leading minus), form (0 to 2)
        if (options.size() != 3 || options[0] != 1 || options[1] != -1 || options[2] < 0 || options[2] > 2)
            return kInvalidArgument;
        form_ = options[2];
        return kOk;
    case Kind::Latitude:
    case Kind::Longitude:
        if (options.size() != 1 || (options[0] != -1 && (options[0] < 0 || options[0] > 2)))
            return kInvalidArgument;
        // -1 asks for the default form, which is 2.
        form_ = options[0] == -1 ? 2 : options[0];
        return kOk;
    default:
        return options.empty() ? kOk : kInvalidArgument;
    }
}

HResult ValueFormatter::setHemisphereWords(const std::string& positive, const std::string& negative)
{
    if (kind_ != Kind::Latitude && kind_ != Kind::Longitude)
        return kInvalidArgument;
    positive_ = positive;
    negative_ = negative;
    return kOk;
}

HResult ValueFormatter::setPrecision(std::int32_t shown, std::int32_t edited)
{
    if (shown < 0 || shown > kMaxDecimals || edited < 0 || edited > kMaxDecimals)
        return kInvalidArgument;
    shown_ = shown;
    return kOk;
}

std::string ValueFormatter::fixed(double value, int decimals) const
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = decimalPoint_;
    return text;
}

std::string ValueFormatter::angle(double radians) const
{
    double degrees = std::abs(radians) * 180.0 / std::numbers::pi;
    // A second is 1/3600 of a degree, so four more decimals keep about the same resolution: 5
    // decimals become 9, and 1e-9 degrees is 3.6e-6 seconds.
    if (form_ == 0)
        return fixed(degrees, shown_ + 4) + "\u00B0";
    // Round once at the last shown decimal so that 59.9999 seconds never shows as 60.
    double unit = form_ == 1 ? 60.0 : 3600.0;
    double scale = std::pow(10.0, shown_);
    // With 2 decimals, 12 degrees 59 minutes 59.999 seconds is 46799.999 seconds and rounds to
    // 46800.00. Then whole is 13 and rest is 0, so the carry reaches the degrees before the value
    // is split.
    double total = std::round(degrees * unit * scale) / scale;
    double whole = std::floor(total / unit);
    double rest = total - whole * unit;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f\u00B0", whole);
    std::string text = buffer;
    if (form_ == 1)
        return text + fixed(rest, shown_) + "'";
    double minutes = std::floor(rest / 60.0);
    double seconds = rest - minutes * 60.0;
    std::snprintf(buffer, sizeof buffer, "%02.0f'", minutes);
    std::string secondsText = fixed(seconds, shown_);
    // The format pads the minutes, but fixed() does not pad, so 5 seconds needs its own zero to
    // read 05.
    if (seconds < 10.0)
        secondsText.insert(0, 1, '0');
    return text + buffer + secondsText + "\"";
}

std::string ValueFormatter::format(double value) const
{
    // Infinity and NaN must stop here, since std::llround has no defined result for them.
    if (!std::isfinite(value))
        return "?";
    switch (kind_) {
    case Kind::Angle:
        // By default -0.5 radians, about 28.64789 degrees, shows as -28°38'52.40312" for an Angle
        // and as 28°38'52.40312" South for a Latitude.
        return value < 0 ? std::string(1, '-').append(angle(value)) : angle(value);
    case Kind::Latitude:
    case Kind::Longitude:
        return angle(value) + " " + (value < 0 ? negative_ : positive_);
    case Kind::Integer: {
        char buffer[32];
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        std::snprintf(buffer, sizeof buffer, "%lld", std::llround(value));
        return buffer;
    }
    case Kind::Length:
        return fixed(value, shown_) + " m";
    case Kind::Real:
        break;
    }
    return fixed(value, shown_);
}

}  // namespace rigwell::cs
