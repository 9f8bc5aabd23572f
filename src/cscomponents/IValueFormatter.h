#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell::cs {

// Formats one kind of value for the report (ProgIDs ".Angle", ".Latitude", ".Longitude",
// ".Integer", ".Length", ".Real"). Options, by formatter (docs/formats/report.md):
//   Angle: unit (1 degrees), sign (-1 leading minus), form (0 decimal, 1 degrees and minutes,
//          2 degrees, minutes and seconds); Latitude and Longitude: form (-1 as the angle's form 2).
// Precision: decimals shown, then decimals kept for editing (not used by the report).
class IValueFormatter : public IComponent {
public:
    static constexpr std::int32_t kUserDefaultLocale = 1024;

    virtual HResult setLocale(std::int32_t locale) = 0;  // kInvalidArgument for an unknown locale
    virtual HResult setOptions(const std::vector<std::int32_t>& options) = 0;
    virtual HResult setHemisphereWords(const std::string& positive, const std::string& negative) = 0;
    virtual HResult setPrecision(std::int32_t shown, std::int32_t edited) = 0;

    // Angles in radians, lengths in metres.
    virtual std::string format(double value) const = 0;
};

}  // namespace rigwell::cs
