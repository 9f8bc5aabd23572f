#pragma once

#include "cscomponents/HorizontalAdjustment.h"

#include <array>
#include <cstdint>
#include <optional>

namespace rigwell {

// The zone parameters the ground scale factor adjustment reads and writes (angles in radians,
// lengths in the ellipsoid's unit).
struct AdjustableZone {
    std::int32_t projectionKind = 0;
    double scaleFactor = 1.0;
    double falseNorthing = 0.0;
    double falseEasting = 0.0;
    double centralLatitude = 0.0;
    double centralLongitude = 0.0;
    double northernParallel = 0.0;
    double southernParallel = 0.0;
};

// How a site's horizontal adjustment acts, in the zone's projected coordinates before its axes are
// reversed: p' = p0 + s (p - p0) - t, with p0 the origin's projected position and t the
// translations. `origin` and `point` are grid coordinates (northing, easting) as the transformer
// gives them (coordinate kind 7, reversed axes already applied); so is the result.
std::array<double, 2> applyHorizontalAdjustment(const cs::HorizontalAdjustment& adjustment,
                                                std::array<double, 2> originGrid, bool northReversed,
                                                bool eastReversed, std::array<double, 2> point);

// Folds the adjustment into the zone: k := s k and the false origin moves so that the zone alone
// gives the adjusted coordinates. Fails when there is nothing to fold (s = 1, no translations).
bool foldHorizontalAdjustment(AdjustableZone& zone, const cs::HorizontalAdjustment& adjustment,
                              std::array<double, 2> originGrid, bool northReversed, bool eastReversed);

// The Lambert conformal conic with two standard parallels as the equivalent one-parallel zone
// (kind 2052). Nothing for parallels that give no cone (equal, opposite or polar).
std::optional<AdjustableZone> lambertTwoToOneParallel(const AdjustableZone& zone, double semiMajorAxis,
                                                      double semiMinorAxis);

}  // namespace rigwell
