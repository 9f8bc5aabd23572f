/*
 * Turns a coordinate system record into a labelled map of where it applies. zoneAreaOf first
 * gathers the name, region, projection lines and site origin into a ZoneArea, converting
 * parameters and origins from radians to degrees. zoneAreaPicture then works from that struct
 * alone and needs no record or database. It settles the view first, because the lines span it and
 * longitudes are shifted to fit it, and then adds shapes, legend entries and the pieces of a
 * one-sentence description together. Longitudes in the picture may run past 180 and are folded
 * back only when written as text.
 */
#include "coordsys/ZoneAreaPicture.h"

#include "base/TextFormat.h"
#include "cscomponents/IAZIParameters.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace rigwell {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// Rounds to hundredths and drops the sign, which the letter carries instead: -33.456 with N and S
// gives 33.46° S.
std::string degrees(double value, const char* positive, const char* negative)
{
    return formatText("%g° %s", std::abs(std::round(value * 100.0) / 100.0), value < 0.0 ? negative : positive);
}

// The longitude moved by whole turns to at least `from` and below from + 360.
double longitudeIn(double lon, double from)
{
    // Infinity would turn into NaN in the arithmetic below, so a value that is not finite is
    // returned as it came.
    if (!std::isfinite(lon))
        return lon;
    // The floor counts whole turns in either direction: 190 from -180 is one turn over and gives
    // -170, while -175 from 165 is one short and gives 185.
    return lon - 360.0 * std::floor((lon - from) / 360.0);
}

// A longitude as people write it: -180 to 180 degrees, east or west.
std::string longitude(double lon)
{
    // The fold puts the antimeridian at -180, which would read as west; both 180 and -180 are
    // written as 180° E.
    return degrees(longitudeIn(lon, -180.0) == -180.0 ? 180.0 : longitudeIn(lon, -180.0), "E", "W");
}

PictureShape box(const std::string& name, double west, double east, double south, double north)
{
    return PictureShape::of(PictureShape::Kind::Polygon, Ink::Area, name,
                            {{west, south}, {east, south}, {east, north}, {west, north}});
}

}  // namespace

ZoneArea zoneAreaOf(const cs::IRecord& record, const cs::IWorkAreaDatabase* database)
{
    ZoneArea area;
    area.name = record.name();
    const cs::IRecord* zone = &record;
    // Keeps the site's zone alive for as long as the plain pointer `zone` refers to it.
    cs::RecordPtr siteZone;
    if (const cs::ISite* site = record.asSite()) {
        if (auto z = site->zone(); z.ok() && z.value)
            siteZone = z.value;
        // Null when the site's zone cannot be read, so each later use tests the pointer; the
        // site's own region and origin can still be reported.
        zone = siteZone.get();
        if (const auto adjustment = site->horizontalAdjustment(); adjustment.present)
            area.site = std::make_pair(adjustment.origin[0] * kDegreesPerRadian, adjustment.origin[1] * kDegreesPerRadian);
    }
    if (const cs::ICoordinateSystem* cs = record.asCoordinateSystem())
        area.region = cs->validRegion();
    if (!area.region.set && zone != nullptr && zone->asCoordinateSystem() != nullptr)
        area.region = zone->asCoordinateSystem()->validRegion();
    // The last resort needs both group and name, so it applies only to a record with a zone facet.
    // A failed or empty lookup leaves the region unset.
    if (!area.region.set && database != nullptr && zone != nullptr && zone->asZone() != nullptr) {
        const auto stored = database->findZone(zone->asZone()->groupName(), zone->name());
        if (stored.ok() && stored.value && stored.value->asCoordinateSystem() != nullptr)
            area.region = stored.value->asCoordinateSystem()->validRegion();
    }
    if (const cs::IAZIParameters* parameters = zone != nullptr ? zone->asZoneParameters() : nullptr) {
        for (const std::string& name : parameters->parameterNames()) {
            const auto value = parameters->parameter(name);
            // One unreadable parameter costs only its own line on the map.
            if (!value.ok())
                continue;
            // Other parameters are passed over, as some are lengths or scales and have no place on
            // a map. A projection with a northern and a southern parallel adds two entries, in the
            // order the names are listed.
            if (name == cs::kCentralLongitude)
                area.centralMeridian = value.value * kDegreesPerRadian;
            else if (name == cs::kNorthernParallel || name == cs::kSouthernParallel || name == cs::kStandardParallel)
                area.standardParallels.push_back(value.value * kDegreesPerRadian);
        }
    }
    return area;
}

Picture zoneAreaPicture(const ZoneArea& area)
{
    Picture picture;
    picture.title = area.name.empty() ? "Area of use" : "Area of use: " + area.name;
    picture.equalScale = true;
    picture.x = {"Longitude", -180.0, 180.0, {}, "°", false};
    picture.y = {"Latitude", -90.0, 90.0, {}, "°", false};
    const bool known = area.region.set;
    const std::string name = area.name.empty() ? std::string("the coordinate system") : area.name;
    // The axes set above cover the whole world and last only on this early return; past it, either
    // a region or a site is certain to exist, so the site can be read without a test when the
    // region is unset.
    if (!known && !area.site) {
        // The whole world, in whatever room there is, with a note.
        picture.equalScale = false;
        auto note = PictureShape::of(PictureShape::Kind::Label, Ink::Site, "not known", {{-180.0, 0.0}});
        note.text = "Not known";
        picture.shapes.push_back(std::move(note));
        picture.description = "The area of use of " + name + " is not known.";
        return picture;
    }
    // Without an area, the map shows the site's surroundings.
    const std::array<double, 4> extents =
        known ? area.region.extents
              : std::array{area.site->first - 1.0, area.site->first + 1.0, area.site->second - 1.0, area.site->second + 1.0};
    const auto [south, north, regionWest, regionEast] = extents;
    // Longitudes run on eastward from the west edge: an area across the antimeridian, given with
    // its west edge above its east edge or with an east edge past 180 degrees, ends past 180.
    const double west = longitudeIn(regionWest, -180.0);
    double east = regionEast;
    // A region from 170 to -170 becomes 170 to 190, so east minus west is its true width of 20
    // degrees.
    if (east < west)
        east += 360.0;
    const bool split = east > 180.0;

    // A margin around the area, wider for a narrow area so that the map shows where it lies.
    const double latMargin = std::max(2.0, (north - south) * 0.25);
    // The third term makes the view at least 0.6 times as wide as it is high, before any cut at
    // the poles. A zone 6 degrees wide from 0 to 84 north has a latitude margin of 21, so a height
    // of 126 asks for a width of 75.6 and a margin of 34.8 on each side.
    const double lonMargin =
        std::max({2.0, (east - west) * 0.25, ((north - south + 2 * latMargin) * 0.6 - (east - west)) / 2.0});
    // The view stops at the map's edge unless the area crosses it; cutting a split view at 180
    // would lose the part beyond.
    const double viewWest = split ? west - lonMargin : std::max(-180.0, west - lonMargin);
    const double viewEast = split ? east + lonMargin : std::min(180.0, east + lonMargin);
    const double viewSouth = std::max(-90.0, south - latMargin);
    const double viewNorth = std::min(90.0, north + latMargin);
    picture.x = {"Longitude", viewWest, viewEast, niceTicks(viewWest, viewEast, 5), "°", false};
    picture.x.wrapsAround = true;
    picture.y = {"Latitude", viewSouth, viewNorth, niceTicks(viewSouth, viewNorth, 5), "°", false};
    // A longitude where the view shows it.
    auto inView = [&](double lon) { return longitudeIn(lon, viewWest); };

    // Depends on the view, not on a known region: a site at 179.5 without a region spans 178.5 to
    // 180.5 and gets this line too.
    if (split)
        picture.shapes.push_back(PictureShape::of(PictureShape::Kind::Line, Ink::Grid, "antimeridian",
                                                  {{180.0, viewSouth}, {180.0, viewNorth}}));
    // The two boxes meet at 180, so 170 to 190 is drawn as 170 to 180 and 180 to 190.
    if (known && split) {
        picture.shapes.push_back(box("area", west, 180.0, south, north));
        picture.shapes.push_back(box("area across the antimeridian", 180.0, east, south, north));
    } else if (known) {
        picture.shapes.push_back(box("area", west, east, south, north));
    }
    if (known)
        picture.legend.push_back({Ink::Area, PictureShape::Kind::Polygon, Mark::Dot, false, "area of use"});

    // Each later piece brings its own leading comma or "and", so the pieces can be left out
    // independently; the full stop comes last.
    std::string sentence = known ? formatText("The area of use of %s, from %s to %s and from %s to %s", name,
                                              degrees(south, "N", "S"), degrees(north, "N", "S"), longitude(west),
                                              longitude(east))
                                 : "The area of use of " + name + " is not known";
    if (known && split)
        sentence += " across the antimeridian";
    if (area.centralMeridian) {
        // In a view starting at 165, a meridian at -175 is drawn at 185, beside the area and not a
        // turn away from it.
        const double m = inView(*area.centralMeridian);
        picture.shapes.push_back(PictureShape::of(PictureShape::Kind::Line, Ink::Reference, "central meridian",
                                                  {{m, viewSouth}, {m, viewNorth}}));
        picture.shapes.back().dashed = true;
        picture.legend.push_back({Ink::Reference, PictureShape::Kind::Line, Mark::Dot, true, "central meridian"});
        sentence += ", central meridian " + longitude(m);
    }
    for (std::size_t i = 0; i < area.standardParallels.size(); ++i) {
        const double p = area.standardParallels[i];
        picture.shapes.push_back(PictureShape::of(PictureShape::Kind::Line, Ink::Reference, "standard parallel",
                                                  {{viewWest, p}, {viewEast, p}}));
        sentence += (i == 0 ? ", standard parallel " : " and ") + degrees(p, "N", "S");
    }
    // Added once after the loop, so two parallels share one legend entry.
    if (!area.standardParallels.empty())
        picture.legend.push_back({Ink::Reference, PictureShape::Kind::Line, Mark::Dot, false, "standard parallel"});
    if (area.site) {
        const double lat = area.site->first;
        const double lon = inView(area.site->second);
        picture.shapes.push_back(PictureShape::of(PictureShape::Kind::Marks, Ink::Site, "site", {{lon, lat}}));
        picture.legend.push_back({Ink::Site, PictureShape::Kind::Marks, Mark::Dot, false, "site"});
        sentence += ", with the site at " + degrees(lat, "N", "S") + " " + longitude(lon);
    }
    picture.description = sentence + ".";
    return picture;
}

}  // namespace rigwell
