#pragma once

#include "cscomponents/CsResult.h"

#include <array>
#include <cstdint>

namespace rigwell::cs {

// Seven values that say how a zone's grid is oriented. Indexes:
//   0 northing reversed (1: the grid's north axis points south)
//   1 easting reversed (1: the east axis points west)
//   2 azimuths counted from south (1) or north (0)
//   3 coordinates shown easting first (1) or northing first (0)
//   4 to 6 reserved, carried unchanged
class IOrientation {
public:
    static constexpr int kNorthReversed = 0;
    static constexpr int kEastReversed = 1;
    static constexpr int kSouthAzimuth = 2;
    static constexpr int kEastingFirst = 3;

    using Values = std::array<std::int32_t, 7>;

    virtual ~IOrientation() = default;

    virtual Values orientation() const = 0;
    virtual HResult setOrientation(const Values& values) = 0;
};

}  // namespace rigwell::cs
