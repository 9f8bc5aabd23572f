#pragma once

#include <array>

namespace rigwell::cs {

// A site's horizontal adjustment: after the projection, grid coordinates are scaled by `scale` about
// the grid position of `origin` and then the two translations (metres) are subtracted, in projected
// coordinates before reversed axes apply (applyHorizontalAdjustment, coordsys/GroundScaleAdjustment.h). `origin` is a
// point as the transformer takes coordinate kind 4: latitude, longitude (radians), height (m).
struct HorizontalAdjustment {
    bool present = false;
    double scale = 1.0;
    double eastTranslation = 0.0;
    double northTranslation = 0.0;
    std::array<double, 3> origin{0.0, 0.0, 0.0};
    bool secondFlag = false;  // carried for the data collector; no effect on coordinates

    bool isIdentity() const
    {
        return scale == 1.0 && eastTranslation == 0.0 && northTranslation == 0.0 && origin == std::array{0.0, 0.0, 0.0} &&
               !secondFlag;
    }

    bool operator==(const HorizontalAdjustment&) const = default;
};

}  // namespace rigwell::cs
