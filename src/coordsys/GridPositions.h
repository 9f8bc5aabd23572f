#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/HorizontalAdjustment.h"
#include "cscomponents/IComponentFactory.h"
#include "cscomponents/ICoordinateTransformer.h"
#include "cscomponents/IRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace rigwell {

// The grid positions of points in one coordinate system, as a user of the site reads them: the
// zone's projection and, for a site with a horizontal adjustment in force, that adjustment
// (p' = p0 + s (p - p0) - t, as its fold into the zone gives), unless it is left out.
class GridPositions {
public:
    // Binds the transformer to the record and, for an adjusted site, projects the adjustment's
    // origin once. A failure code when either cannot be done.
    cs::HResult bind(cs::IComponentFactory& factory, const cs::IRecord& record, bool withAdjustment);

    // True when positions carry the site's horizontal adjustment.
    bool adjusted() const { return originGrid_.has_value(); }

    // `point` (latitude, longitude in radians, height in metres; coordinate kind 3 or 4) becomes
    // northing, easting and height (kind 7, metres). The status is the transformer's.
    cs::HResult position(std::int32_t fromKind, std::array<double, 3>& point, std::int32_t& status);

private:
    std::shared_ptr<cs::ICoordinateTransformer> transformer_;
    cs::HorizontalAdjustment adjustment_;
    std::optional<std::array<double, 2>> originGrid_;
    bool northReversed_ = false;
    bool eastReversed_ = false;
};

}  // namespace rigwell
