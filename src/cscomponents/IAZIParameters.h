#pragma once

#include "cscomponents/CsResult.h"

#include <string>
#include <vector>

namespace rigwell::cs {

// The named parameters of a zone's projection (KindCodes.h: "Scale Factor", "False Northing", ...;
// angles in radians, lengths in metres) and its projection shift grid.
class IAZIParameters {
public:
    virtual ~IAZIParameters() = default;

    // The parameters the projection kind takes, in a fixed order.
    virtual std::vector<std::string> parameterNames() const = 0;

    // kBadParameter for a name the projection kind does not take.
    virtual CsResult<double> parameter(const std::string& name) const = 0;
    virtual HResult setParameter(const std::string& name, double value) = 0;

    // Empty when the zone has no shift grid.
    virtual CsResult<std::string> shiftGridName() const = 0;
    virtual HResult setShiftGridName(const std::string& name) = 0;
};

}  // namespace rigwell::cs
