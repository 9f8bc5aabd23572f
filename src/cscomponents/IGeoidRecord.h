#pragma once

#include "cscomponents/CsResult.h"

#include <cstdint>
#include <string>

namespace rigwell::cs {

// The geoid facet. A grid geoid (1025) names a grid file in the geoid grid folder, or carries a
// subgrid as embedded data (IEmbeddedContainer, "RGWGeoidGrid"); a constant separation geoid (1027)
// has one separation for the whole area. The geoid's name is the record's name.
class IGeoidRecord {
public:
    virtual ~IGeoidRecord() = default;

    virtual std::int32_t geoidKind() const = 0;
    virtual HResult setGeoidKind(std::int32_t kind) = 0;

    virtual std::string gridFileName() const = 0;
    virtual HResult setGridFileName(const std::string& fileName) = 0;

    // Geoid height above the ellipsoid (metres); used by constant separation geoids.
    virtual double separation() const = 0;
    virtual HResult setSeparation(double metres) = 0;
};

}  // namespace rigwell::cs
