/*
 * Turns geodetic positions into a zone's northing, easting and height with PROJ. Binding comes
 * first: it reads the zone, directly or through a site, and builds from its parameters, datum,
 * orientation and geoid the state that conversion reads. Each conversion then runs in a fixed
 * order: optional shift from WGS 84 to the datum, projection, false origin of the south-oriented
 * case, axis reversal, geoid height. Errors in the call or the setup come back as the HResult,
 * while a point that cannot be projected or has no geoid height is told through the status.
 */
#include "cscomponents/proj/CoordinateTransformer.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IAZIParameters.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/IDatum.h"
#include "cscomponents/IEmbeddedContainer.h"
#include "cscomponents/IGeoidRecord.h"
#include "cscomponents/IOrientation.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/ProjectionCatalog.h"

#include <proj_experimental.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace rigwell::cs {

namespace {

// The return after the switch serves Scale, and also gives a value outside the enumeration a
// defined result.
PJ_UNIT_TYPE unitType(ProjectionCatalog::Unit unit)
{
    switch (unit) {
    case ProjectionCatalog::Unit::Angle:
        return PJ_UT_ANGULAR;
    case ProjectionCatalog::Unit::Length:
        return PJ_UT_LINEAR;
    case ProjectionCatalog::Unit::Scale:
        break;
    }
    return PJ_UT_SCALE;
}

}  // namespace

CoordinateTransformer::CoordinateTransformer(std::string geoidGridFolder) : geoidFolder_(std::move(geoidGridFolder)) {}

// Replaces whatever an earlier bind set up. The old operation is dropped first, so a bind that
// fails before a new one is made leaves convert answering kUnexpected instead of using the
// previous zone.
HResult CoordinateTransformer::bind(const IRecord& record)
{
    operation_.reset();
    fromWgs84_.reset();
    separation_.reset();
    grid_.reset();
    gridGeoid_ = false;
    if (!context_.get())
        return kOutOfMemory;

    // Holds a share of the site's zone for the whole call, because zoneRecord is a plain pointer
    // into it. A site whose zone pointer is null ends in kNoZone below.
    RecordPtr siteZone;
    const IRecord* zoneRecord = &record;
    if (const ISite* site = record.asSite()) {
        siteZone = site->zone().value;
        zoneRecord = siteZone.get();
    }
    if (!zoneRecord || !zoneRecord->asZone() || !zoneRecord->asZoneParameters())
        return kNoZone;
    const IZone& zone = *zoneRecord->asZone();
    const IAZIParameters& parameters = *zoneRecord->asZoneParameters();
    // The conversion is built from an EPSG method code, so a kind listed with code 0 is refused
    // like an unlisted one.
    const auto* projection = ProjectionCatalog::byKind(zone.projectionKind());
    if (!projection || projection->epsgMethod == 0)
        return kCsibUnknownProjection;

    // Ellipsoid of the datum; a system without a datum is on WGS 84.
    double a = 6378137.0;
    double b = 6356752.314245179;
    std::string datumName = "WGS 84";
    std::string ellipsoidName = "WGS 84";
    // Starts as seven zeros, so without a datum the shift from WGS 84 changes nothing and both
    // geodetic kinds give the same grid position.
    IDatum::Transformation shift{};
    const ICoordinateSystem* cs = zoneRecord->asCoordinateSystem();
    if (auto datum = cs->datum(); datum.ok() && datum.value && datum.value->asDatum()) {
        a = datum.value->asDatum()->semiMajorAxis();
        b = datum.value->asDatum()->semiMinorAxis();
        datumName = datum.value->name();
        ellipsoidName = datum.value->asDatum()->ellipsoidName();
        shift = datum.value->asDatum()->transformation();
    }
    // A sphere would divide by zero here, and PROJ reads an inverse flattening of 0 as a sphere.
    // For WGS 84 it is 6378137 / 21384.686 = 298.257.
    double inverseFlattening = a == b ? 0.0 : a / (a - b);

    // The south-oriented transverse Mercator is projected as the plain one without its false
    // origin, which is then applied as EPSG's method defines it (W = FE - E', S = FN - N'): PROJ's
    // own form of the method refuses a false origin other than zero.
    southOrigin_.reset();
    if (projection->kind == kTransverseMercatorSouthOriented) {
        auto fe = parameters.parameter(kFalseEasting);
        auto fn = parameters.parameter(kFalseNorthing);
        if (!fe.ok() || !fn.ok())
            return kCsibIncomplete;
        // Kept northing first, the order of the output point; convert reads index 0 for the
        // northing and 1 for the easting.
        southOrigin_ = std::array<double, 2>{fn.value, fe.value};
        projection = ProjectionCatalog::byKind(kTransverseMercator);
    }

    std::vector<PJ_PARAM_DESCRIPTION> descriptions;
    std::vector<std::string> codes;
    // The descriptions keep c_str() pointers into these strings. Without the reserve, a growing
    // vector would move the strings and leave earlier pointers dangling.
    codes.reserve(projection->parameters.size());
    for (const auto& p : projection->parameters) {
        auto value = parameters.parameter(p.name);
        if (!value.ok())
            return kCsibIncomplete;
        codes.push_back(std::to_string(p.epsgCode));
        PJ_PARAM_DESCRIPTION d{};
        d.name = p.epsgName;
        d.auth_name = "EPSG";
        d.code = codes.back().c_str();
        // With a separate south origin the lengths go to PROJ as zero, or the false origin would
        // be applied twice. The parameter must still be present in the record.
        d.value = southOrigin_ && p.unit == ProjectionCatalog::Unit::Length ? 0.0 : value.value;
        d.unit_type = unitType(p.unit);
        d.unit_name = p.unit == ProjectionCatalog::Unit::Angle ? "radian"
                      : p.unit == ProjectionCatalog::Unit::Length ? "metre"
                                                                   : "unity";
        // Values are already in radians, metres or unity, the units PROJ converts to, hence a
        // factor of 1.
        d.unit_conv_factor = 1.0;
        descriptions.push_back(d);
    }

    PJ_CONTEXT* ctx = context_.get();
    std::string methodCode = std::to_string(projection->epsgMethod);
    ProjObject ellipsoidal(
        proj_create_ellipsoidal_2D_cs(ctx, PJ_ELLPS2D_LATITUDE_LONGITUDE, "degree", std::numbers::pi / 180.0));
    if (!ellipsoidal)
        return kCsibUnknownProjection;
    ProjObject geographic(proj_create_geographic_crs(ctx, "Geodetic", datumName.c_str(), ellipsoidName.c_str(), a,
                                                     inverseFlattening, "Greenwich", 0.0, "degree",
                                                     std::numbers::pi / 180.0, ellipsoidal.get()));
    ProjObject conversion(proj_create_conversion(ctx, "Zone", nullptr, nullptr, projection->epsgMethodName, "EPSG",
                                                 methodCode.c_str(), static_cast<int>(descriptions.size()),
                                                 descriptions.data()));
    ProjObject cartesian(proj_create_cartesian_2D_cs(ctx, PJ_CART2D_EASTING_NORTHING, "metre", 1.0));
    if (!geographic || !conversion || !cartesian)
        return kCsibUnknownProjection;
    ProjObject projected(proj_create_projected_crs(ctx, "Grid", geographic.get(), conversion.get(), cartesian.get()));
    if (!projected)
        return kCsibUnknownProjection;
    // Both ends share the same geographic system, so this operation holds the projection and no
    // datum shift; that shift is the separate pipeline below.
    ProjObject operation(proj_create_crs_to_crs_from_pj(ctx, geographic.get(), projected.get(), nullptr, nullptr));
    if (!operation)
        return kCsibUnknownProjection;
    // Normalizing fixes the axis order to longitude, latitude in degrees and easting, northing
    // out, whatever order the systems declare. convert depends on that order.
    operation_.reset(proj_normalize_for_visualization(ctx, operation.get()));
    if (!operation_)
        return kCsibUnknownProjection;
    // The datum's shift is to WGS 84 (position vector); its inverse takes WGS 84 positions to it.
    char pipeline[640];
    // Steps: degrees to radians, geocentric on WGS 84, inverse Helmert, back to geodetic on the
    // datum's ellipsoid, radians to degrees. Seventeen digits carry each double exactly; nine
    // numbers of at most 24 characters take 216, which fits the buffer with the fixed text.
    std::snprintf(pipeline, sizeof pipeline,
                  "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart +ellps=WGS84 "
                  "+step +inv +proj=helmert +x=%.17g +y=%.17g +z=%.17g +rx=%.17g +ry=%.17g +rz=%.17g +s=%.17g "
                  "+convention=position_vector +step +inv +proj=cart +a=%.17g +b=%.17g +step +proj=unitconvert "
                  "+xy_in=rad +xy_out=deg",
                  shift[0], shift[1], shift[2], shift[3], shift[4], shift[5], shift[6], a, b);
    fromWgs84_.reset(proj_create(ctx, pipeline));
    if (!fromWgs84_)
        return kCsibUnknownProjection;

    // A zone without the orientation facet keeps zeros, meaning neither axis is reversed. The
    // azimuth and display-order values play no part in converting.
    IOrientation::Values orientation{};
    if (const IOrientation* o = zoneRecord->asOrientation())
        orientation = o->orientation();
    northReversed_ = orientation[IOrientation::kNorthReversed] != 0;
    eastReversed_ = orientation[IOrientation::kEastReversed] != 0;

    if (auto geoid = cs->geoid(); geoid.ok() && geoid.value && geoid.value->asGeoid()) {
        const IGeoidRecord& g = *geoid.value->asGeoid();
        if (g.geoidKind() == kGeoidConstantSeparation) {
            separation_ = g.separation();
        } else {
            // Set before the grid is opened: a grid that cannot be read does not fail the bind,
            // but makes convert report kStatusNoGeoidHeight for the points it projects.
            gridGeoid_ = true;
            GridFileWrapper grid;
            const IEmbeddedContainer* container = geoid.value->asEmbeddedContainer();
            auto embedded = container ? container->embeddedData(kGeoidGridDataName) : CsResult<Bytes>{kNoSuchRecord, {}};
            // An embedded subgrid takes precedence over the file name, which is looked up in the
            // geoid folder.
            HResult opened = embedded.ok() ? grid.openBytes(embedded.value)
                             : g.gridFileName().empty() ? kFileNotFound
                                                        : grid.open(geoidFolder_ + "/" + g.gridFileName());
            if (succeeded(opened) && grid.usable())
                grid_ = grid;
        }
    }
    return kOk;
}

HResult CoordinateTransformer::convert(std::int32_t fromKind, std::int32_t toKind, std::array<double, 3>& point,
                                       std::int32_t& status)
{
    // Set ahead of the checks, so every early return reports the point as outside and leaves its
    // coordinates unchanged. kOk with this status means the call was valid but the point was not
    // convertible.
    status = kStatusOutsideProjection;
    if ((fromKind != kGeodeticCoordinates && fromKind != kWgs84GeodeticCoordinates) || toKind != kGridCoordinates)
        return kInvalidArgument;
    if (!operation_)
        return kUnexpected;
    double latitude = point[0];
    double longitude = point[1];
    double height = point[2];
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(height) ||
        std::abs(latitude) > std::numbers::pi / 2)
        return kOk;
    // The pipeline takes longitude first, in degrees. All three values are replaced, since the
    // height above the datum's ellipsoid differs from the one above WGS 84.
    if (fromKind == kWgs84GeodeticCoordinates) {
        PJ_COORD local = proj_trans(fromWgs84_.get(), PJ_FWD,
                                    proj_coord(longitude * 180.0 / std::numbers::pi, latitude * 180.0 / std::numbers::pi,
                                               height, 0.0));
        if (!std::isfinite(local.xyz.x) || !std::isfinite(local.xyz.y) || !std::isfinite(local.xyz.z))
            return kOk;
        longitude = local.xyz.x * std::numbers::pi / 180.0;
        latitude = local.xyz.y * std::numbers::pi / 180.0;
        height = local.xyz.z;
    }

    // PROJ's error number stays set until cleared; without the reset, one failed point would make
    // the following ones look failed too.
    proj_errno_reset(operation_.get());
    // The height is left out because the projection is two-dimensional; it is handled separately
    // below.
    PJ_COORD in = proj_coord(longitude * 180.0 / std::numbers::pi, latitude * 180.0 / std::numbers::pi, 0.0, 0.0);
    PJ_COORD out = proj_trans(operation_.get(), PJ_FWD, in);
    // No grid reaches 100,000 km (over twice round the Earth): such a value is a point the
    // projection cannot show (the opposite pole of a polar zone, a pole of Mercator), whatever
    // PROJ returns for it.
    constexpr double kLargest = 1.0e8;
    if (proj_errno(operation_.get()) != 0 || !std::isfinite(out.xy.x) || !std::isfinite(out.xy.y) ||
        std::abs(out.xy.x) > kLargest || std::abs(out.xy.y) > kLargest)
        return kOk;
    double easting = out.xy.x;
    double northing = out.xy.y;
    if (southOrigin_) {
        // Westing and southing, the grid's own axes.
        northing = (*southOrigin_)[0] - northing;
        // With a false easting of 100,000, a point 20,000 m east of the central meridian gets a
        // westing of 80,000.
        easting = (*southOrigin_)[1] - easting;
    }
    // Reversal negates the finished coordinate, false origin included: an easting of 500,000
    // becomes -500,000.
    if (eastReversed_)
        easting = -easting;
    if (northReversed_)
        northing = -northing;

    status = kStatusOk;
    double gridHeight = height;
    if (separation_) {
        // Height above the geoid is ellipsoidal height minus separation: 50 m with a separation of
        // -30 m gives 80 m.
        gridHeight = height - *separation_;
    } else if (gridGeoid_) {
        // Looks up the position on the zone's datum, after any shift, in degrees and latitude
        // first. A grid that was not loaded counts as out of range.
        auto n = grid_ ? grid_->geoidHeight(in.lp.phi, in.lp.lam) : CsResult<double>{kGridNotInRange, 0.0};
        if (n.ok())
            gridHeight = height - n.value;
        else
            status = kStatusNoGeoidHeight;
    }
    // Written even when the geoid height is missing; northing and easting then hold, and the third
    // value is still the ellipsoidal height.
    point = {northing, easting, gridHeight};
    return kOk;
}

}  // namespace rigwell::cs
