/*
 * Keeps the CSIB version code and the geoid grid flag consistent: capabilities, a version range
 * and the command line all end in set(), which drops the flag for kCsib100 and kCsib110, so a
 * stored true flag implies a code above kCsib110.
 */
#include "coordsys/CoordinateSettings.h"

namespace rigwell {

double CoordinateSettings::csibVersion() const
{
    switch (code_) {
    case kCsib110:
        return 1.1;
    case kCsib1050:
        return 10.5;
    default:
        return 1.0;
    }
}

void CoordinateSettings::set(std::int32_t code, bool geoidGrids)
{
    code_ = code;
    geoidGrids_ = geoidGrids && code > kCsib110;
}

void CoordinateSettings::fromCapabilities(const ReceiverCapabilities& capabilities)
{
    fromVersionRange(capabilities.csibVersionRange(0));
}

void CoordinateSettings::fromVersionRange(const CsibVersionRange& range)
{
    if (range.highest >= 10.5F)
        set(kCsib1050, true);
    else
        set(kCsib100, false);
}

void CoordinateSettings::fromCommandLine(bool csib1050, bool geoidSubgridGiven)
{
    set(csib1050 ? kCsib1050 : kCsib100, csib1050 && geoidSubgridGiven);
}

}  // namespace rigwell
