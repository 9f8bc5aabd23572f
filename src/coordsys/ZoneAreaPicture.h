#pragma once

#include "controls/Picture.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/IWorkAreaDatabase.h"
#include "cscomponents/ValidRegion.h"

#include <optional>
#include <string>
#include <vector>

namespace rigwell {

// What the area picture of a coordinate system shows, as its records give it (degrees).
struct ZoneArea {
    std::string name;  // the zone's or the site's name
    cs::ValidRegion region;
    std::optional<double> centralMeridian;
    std::vector<double> standardParallels;
    std::optional<std::pair<double, double>> site;  // latitude, longitude of a site's origin
};

// Reads the area of a zone or a zone-based site: the valid region (the site's own, else its zone's,
// else that of the database's zone of the same group and name, for a CSIB that does not carry one),
// the central meridian and standard parallels of the zone's projection, and a site's origin.
ZoneArea zoneAreaOf(const cs::IRecord& record, const cs::IWorkAreaDatabase* database = nullptr);

// The area of use on a longitude/latitude graticule: one polygon, or two for an area across the
// antimeridian (minimum longitude above the maximum), the central meridian and standard parallels
// as lines, and the site as a point. A region that is not set gives an empty picture that says so.
Picture zoneAreaPicture(const ZoneArea& area);

}  // namespace rigwell
