#pragma once

#include "cscomponents/IValueFormatter.h"

namespace rigwell::cs {

// The report's formatters. Numbers use the decimal point of the user's locale once setLocale has
// accepted it, "." before.
class ValueFormatter final : public IValueFormatter {
public:
    enum class Kind { Angle, Latitude, Longitude, Integer, Length, Real };

    explicit ValueFormatter(Kind kind);

    HResult setLocale(std::int32_t locale) override;
    HResult setOptions(const std::vector<std::int32_t>& options) override;
    HResult setHemisphereWords(const std::string& positive, const std::string& negative) override;
    HResult setPrecision(std::int32_t shown, std::int32_t edited) override;
    std::string format(double value) const override;

private:
    std::string fixed(double value, int decimals) const;
    std::string angle(double radians) const;

    Kind kind_;
    char decimalPoint_ = '.';
    int form_ = 2;  // degrees, minutes and seconds
    int shown_;
    std::string positive_;
    std::string negative_;
};

}  // namespace rigwell::cs
