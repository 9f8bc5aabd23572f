#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"
#include "cscomponents/IRecord.h"

#include <array>
#include <cstdint>

namespace rigwell::cs {

// Converts points of a coordinate system record, from kind 3 or 4 to kind 7.
//   kind 3: as kind 4, on WGS 84: the datum's shift to WGS 84 is applied in reverse first;
//   kind 4: latitude, longitude (radians) and ellipsoidal height (m) on the record's datum;
//   kind 7: grid northing, easting (m) of the record's zone, with its axis directions, and height (m)
//           above the geoid (the ellipsoidal height where the record has no geoid); metres
//           whatever the zone's grid unit.
// The site's horizontal adjustment is not applied: kind 7 is the zone's own grid.
class ICoordinateTransformer : public IComponent {
public:
    // Status values of convert.
    static constexpr std::int32_t kStatusOk = 0;
    static constexpr std::int32_t kStatusOutsideProjection = 1;  // the point cannot be projected
    static constexpr std::int32_t kStatusNoGeoidHeight = 2;      // grid and height left ellipsoidal

    // Keeps a copy of the record; kNoZone for a record without a zone, kCsibUnknownProjection for
    // a projection kind without projection maths.
    virtual HResult bind(const IRecord& record) = 0;

    // kInvalidArgument for other kinds; kUnexpected when not bound.
    virtual HResult convert(std::int32_t fromKind, std::int32_t toKind, std::array<double, 3>& point,
                            std::int32_t& status) = 0;
};

}  // namespace rigwell::cs
