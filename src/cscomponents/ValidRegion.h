#pragma once

#include <array>

namespace rigwell::cs {

// Where a coordinate system may be used: minimum latitude, maximum latitude, minimum longitude,
// maximum longitude (degrees; the order of a geoid grid file's header), and whether it is set.
struct ValidRegion {
    std::array<double, 4> extents{-1.0, -1.0, -1.0, -1.0};
    bool set = false;

    bool operator==(const ValidRegion&) const = default;
};

}  // namespace rigwell::cs
