#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/CsResultCodes.h"

#include <cstdint>
#include <string>

namespace rigwell::cs {

// The zone facet. The zone's own name is the record's name (IRecord::name); its further text
// properties are the short name and the area of use, its integer property the code of the
// definition it was made from (an EPSG code, 0 for none), its object properties datum and geoid.
class IZone {
public:
    virtual ~IZone() = default;

    virtual std::string groupName() const = 0;
    virtual HResult setGroupName(const std::string& group) = 0;

    virtual std::int32_t projectionKind() const = 0;  // KindCodes.h, 2049 to 2068
    virtual std::string projectionName() const = 0;

    virtual std::string areaOfUse() const = 0;
    virtual HResult setAreaOfUse(const std::string& area) = 0;
    virtual std::int32_t code() const = 0;
    virtual HResult setCode(std::int32_t code) = 0;

    // The length unit the zone's grid coordinates are given in (its name and metres per unit).
    // Parameters and the transformer's grid coordinates stay in metres; the unit is for showing them.
    virtual std::string gridUnitName() const { return "metre"; }
    virtual double gridUnitFactor() const { return 1.0; }
    virtual HResult setGridUnit(const std::string& name, double metresPerUnit)
    {
        (void)name;
        (void)metresPerUnit;
        return kNotImplemented;
    }
};

}  // namespace rigwell::cs
