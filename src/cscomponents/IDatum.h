#pragma once

#include "cscomponents/CsResult.h"

#include <array>
#include <cstdint>
#include <string>

namespace rigwell::cs {

// The datum facet: its kind (KindCodes.h), its ellipsoid and its transformation to WGS 84.
// The datum's name is the record's name.
class IDatum {
public:
    // dX, dY, dZ (m), rX, rY, rZ (arc-seconds, position-vector rotation), dS (parts per million).
    using Transformation = std::array<double, 7>;

    virtual ~IDatum() = default;

    virtual std::int32_t datumKind() const = 0;
    virtual HResult setDatumKind(std::int32_t kind) = 0;

    virtual std::string ellipsoidName() const = 0;
    virtual double semiMajorAxis() const = 0;  // metres
    virtual double semiMinorAxis() const = 0;  // metres
    // kBadParameter unless 0 < b <= a.
    virtual HResult setEllipsoid(const std::string& name, double semiMajorAxis, double semiMinorAxis) = 0;

    virtual Transformation transformation() const = 0;
    virtual HResult setTransformation(const Transformation& parameters) = 0;
};

}  // namespace rigwell::cs
