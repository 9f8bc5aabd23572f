#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"
#include "cscomponents/IEmbeddedContainer.h"

#include <array>
#include <string>

namespace rigwell::cs {

// A geoid grid file (.sgd, docs/formats/sgd.md): header, extents and geoid heights.
class IGridFileWrapper : public IComponent {
public:
    virtual HResult open(const std::string& path) = 0;  // kFileNotFound, kInvalidGridFile
    virtual HResult openBytes(const Bytes& grid) = 0;   // an embedded subgrid

    virtual bool usable() const = 0;
    virtual std::string gridName() const = 0;
    // Minimum latitude, maximum latitude, minimum longitude, maximum longitude (degrees).
    virtual std::array<double, 4> extents() const = 0;

    // Geoid height (m) at a point in degrees, bilinear between the grid's nodes; kGridNotInRange
    // outside the extents or for a file without heights.
    virtual CsResult<double> geoidHeight(double latitudeDegrees, double longitudeDegrees) const = 0;
};

}  // namespace rigwell::cs
