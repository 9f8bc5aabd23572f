/*
 * Checks the conversion of geodetic to grid coordinates, chiefly against results reached by
 * another way: PROJ called directly on the EPSG definition, a closed formula that turns one
 * Lambert form into the other, and EPSG's worked example. A test binds a transformer to a zone
 * record and then converts a point in place: latitude and longitude in radians and a height go in,
 * northing, easting and height in metres come out. The return code says whether the call itself
 * was valid, the status whether this point could be converted, so both are checked. Binding has to
 * come first.
 */
#include "RecordFixtures.h"
#include "SeededDatabase.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IDatum.h"
#include "cscomponents/IOrientation.h"
#include "cscomponents/IZone.h"
#include "cscomponents/proj/CoordinateTransformer.h"
#include "cscomponents/proj/ProjContext.h"
#include "cscomponents/proj/ProjectionCatalog.h"
#include "cscomponents/proj/SqliteConnection.h"
#include "cscomponents/proj/SqliteStatement.h"
#include "cscomponents/proj/WorkAreaDatabase.h"

#include <cmath>

namespace rigwell::cs {
namespace {

using test::kDeg;

// Holds degrees, as the database does; the tests multiply by kDeg before they call the
// transformer.
struct Seeded {
    std::string group;
    std::string name;
    int code;
    double latitude;  // centre of its valid region (degrees)
    double longitude;
    double unitFactor;  // metres per grid unit
};

// The first seeded zone of a projection kind whose axes are the kind's own.
std::optional<Seeded> seededZoneOfKind(std::int32_t kind)
{
    SqliteConnection db;
    if (!db.open(test::seededDatabase(), false, false))
        return std::nullopt;
    // A region with its west above its east crosses the antimeridian, so 360 is added before
    // halving: 176.81 and -178.15 give 179.33, not -0.67. The result can exceed 180. The all-zero
    // orientation leaves out zones with reversed axes, whose signs would differ, and the order by
    // code makes the pick repeatable.
    SqliteStatement s(db.get(), "SELECT g.name, z.name, z.code, (z.min_lat + z.max_lat) / 2, "
                                " (z.min_lon + z.max_lon + CASE WHEN z.min_lon > z.max_lon THEN 360 ELSE 0 END) / 2,"
                                " z.unit_factor FROM zones z JOIN zone_groups g ON g.id = z.group_id WHERE z.projection_kind = ?"
                                " AND z.region_set = 1 AND z.orientation = '0 0 0 0 0 0 0' ORDER BY z.code LIMIT 1");
    s.bind(1, kind);
    // No row means no zone of this kind was seeded; the caller fails with the projection's name.
    if (!s.step())
        return std::nullopt;
    return Seeded{s.text(0), s.text(1), static_cast<int>(s.integer(2)), s.real(3), s.real(4), s.real(5)};
}

// PROJ's own grid position of a point (longitude from Greenwich) for an EPSG projected CRS, easting
// then northing, in the CRS's unit.
std::optional<std::pair<double, double>> projDirectly(int code, double latitude, double longitude)
{
    ProjContext context;
    PJ_CONTEXT* ctx = context.get();
    std::string name = "EPSG:" + std::to_string(code);
    ProjObject crs(proj_create(ctx, name.c_str()));
    // Starting from the CRS's own geodetic base keeps datum shifts out of the comparison.
    ProjObject geodetic(proj_crs_get_geodetic_crs(ctx, crs.get()));
    // In degrees from the CRS's own prime meridian.
    ProjObject meridian(proj_get_prime_meridian(ctx, geodetic.get()));
    double pm = 0.0;
    double pmUnit = 0.0;
    // pmUnit is the factor from the meridian's unit to radians, so pm * pmUnit is its longitude
    // from Greenwich in radians.
    proj_prime_meridian_get_parameters(ctx, meridian.get(), &pm, &pmUnit, nullptr);
    ProjObject op(proj_create_crs_to_crs_from_pj(ctx, geodetic.get(), crs.get(), nullptr, nullptr));
    if (!op)
        return std::nullopt;
    // Puts longitude before latitude and easting before northing whatever axis order EPSG defines;
    // the input and the returned pair rely on it. Units stay those of the CRS.
    ProjObject normalized(proj_normalize_for_visualization(ctx, op.get()));
    ProjObject cs(proj_crs_get_coordinate_system(ctx, geodetic.get()));
    double unit = kDeg;
    // Reads the radians per angular unit, since some geodetic CRSs count in grads.
    proj_cs_get_axis_info(ctx, cs.get(), 0, nullptr, nullptr, nullptr, &unit, nullptr, nullptr, nullptr);
    // Moves the longitude to the CRS's own meridian and unit. With a meridian at 2.5 grads (2.25
    // degrees), 9 degrees from Greenwich becomes 6.75 / 0.9 = 7.5 grads.
    double lonOwn = (longitude * kDeg - pm * pmUnit) / unit;
    PJ_COORD out = proj_trans(normalized.get(), PJ_FWD, proj_coord(lonOwn, latitude * kDeg / unit, 0, 0));
    // PROJ reports a failed transformation as infinite coordinates.
    if (!std::isfinite(out.xy.x))
        return std::nullopt;
    return std::make_pair(out.xy.x, out.xy.y);
}

// Walks the whole projection catalogue, so a new kind with an EPSG method also needs a seeded
// zone, or this test stops at it.
TEST(CoordinateTransformer, AgreesWithProjForEveryProjectionKindToAMillimetre)
{
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(test::seededDatabase()), kOk);
    int compared = 0;
    int supported = 0;
    for (const auto& projection : ProjectionCatalog::projections()) {
        // Kinds without an EPSG method have no EPSG zone to compare with.
        if (projection.epsgMethod == 0)
            continue;
        ++supported;
        auto seeded = seededZoneOfKind(projection.kind);
        ASSERT_TRUE(seeded) << projection.name << ": no seeded zone of this kind to compare";
        SCOPED_TRACE(std::string(projection.name) + ": EPSG:" + std::to_string(seeded->code));
        auto zone = db.findZone(seeded->group, seeded->name);
        ASSERT_EQ(zone.code, kOk);
        CoordinateTransformer transformer("");
        ASSERT_EQ(transformer.bind(*zone.value), kOk);
        // The centre of the area of use and a point a little off it.
        for (auto [dLat, dLon] : {std::pair{0.0, 0.0}, std::pair{0.3, -0.4}}) {
            // Keeps the point a degree away from the poles, where longitude loses its meaning:
            // 88.9 + 0.3 becomes 89.0.
            double lat = std::clamp(seeded->latitude + dLat, -89.0, 89.0);
            double lon = seeded->longitude + dLon;
            auto expected = projDirectly(seeded->code, lat, lon);
            ASSERT_TRUE(expected);
            std::array<double, 3> point{lat * kDeg, lon * kDeg, 123.0};
            // Not a success value, so a convert() that left the status unset would be noticed.
            std::int32_t status = -1;
            ASSERT_EQ(transformer.convert(kGeodeticCoordinates, kGridCoordinates, point, status), kOk);
            ASSERT_EQ(status, ICoordinateTransformer::kStatusOk);
            // The transformer gives metres with the northing first, PROJ the CRS's unit with the
            // easting first; hence the division and the crossed indices. The tolerance counts in
            // grid units, so it is tighter still for a zone in feet.
            EXPECT_NEAR(point[0] / seeded->unitFactor, expected->second, 1e-3);
            EXPECT_NEAR(point[1] / seeded->unitFactor, expected->first, 1e-3);
            EXPECT_EQ(point[2], 123.0);
        }
        ++compared;
    }
    EXPECT_EQ(compared, supported);
}

// Zones whose grid axes EPSG names otherwise: the polar Lambert azimuthal zones (axes along
// meridians) and the classic Krovak (south and west, the north-oriented kind reversed). Compared
// with PROJ in the CRS's own axis order, on its own geodetic CRS.
TEST(CoordinateTransformer, ZonesWithAxesAlongMeridiansOrReversedAgreeWithProj)
{
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(test::seededDatabase()), kOk);
    struct Case {
        int code;
        double latitude;
        double longitude;
        bool northingFirst;  // the CRS's first axis is our northing
    };
    // The azimuthal zones have their first axis compared with our easting, Krovak with our
    // northing.
    const Case cases[] = {
        {3571, 60.0, 170.0, false},  // WGS 84 / North Pole LAEA Bering Sea
        {6931, 70.0, -40.0, false},  // WGS 84 / NSIDC EASE-Grid 2.0 North
        {6932, -70.0, 20.0, false},  // WGS 84 / NSIDC EASE-Grid 2.0 South
        {5513, 49.8, 15.5, true},    // S-JTSK / Krovak: southing, westing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("EPSG:" + std::to_string(c.code));
        RecordPtr zone = test::seededZoneOfCode(db, c.code);
        ASSERT_TRUE(zone) << "not seeded";
        auto grid = test::gridPoint(*zone, kGeodeticCoordinates, c.latitude, c.longitude);
        ASSERT_TRUE(grid);
        const auto& point = *grid;

        ProjContext context;
        ProjObject crs(proj_create(context.get(), ("EPSG:" + std::to_string(c.code)).c_str()));
        ProjObject geodetic(proj_crs_get_geodetic_crs(context.get(), crs.get()));
        // Not normalized for visualization, unlike projDirectly: the axes of both input and output
        // stay in the order EPSG defines.
        ProjObject op(proj_create_crs_to_crs_from_pj(context.get(), geodetic.get(), crs.get(), nullptr, nullptr));
        ASSERT_TRUE(op);
        PJ_COORD out = proj_trans(op.get(), PJ_FWD, proj_coord(c.latitude, c.longitude, 0, 0));  // EPSG order
        // No sign is changed here. For 5513 PROJ's first value is the southing, so the zone's
        // first coordinate must itself grow southwards.
        EXPECT_NEAR(c.northingFirst ? point[0] : point[1], out.v[0], 1e-3);
        EXPECT_NEAR(c.northingFirst ? point[1] : point[0], out.v[1], 1e-3);
    }
}

// The one-parallel form of a two-parallel Lambert zone, by the standard conversion.
std::shared_ptr<ZoneRecord> oneParallelEquivalent(const IRecord& zone2sp)
{
    const IAZIParameters& p = *zone2sp.asZoneParameters();
    const IDatum& datum = *zone2sp.asCoordinateSystem()->datum().value->asDatum();
    double a = datum.semiMajorAxis();
    double b = datum.semiMinorAxis();
    double f = (a - b) / a;
    // The first eccentricity from the flattening: e squared is 2f - f squared.
    double e = std::sqrt(2 * f - f * f);
    auto W = [&](double phi) { return std::sqrt(1 - e * e * std::sin(phi) * std::sin(phi)); };
    // The isometric latitude, zero at the equator and infinite at the poles. In it the radius of a
    // parallel on the cone is a plain exponential, as rho below uses.
    auto psi = [&](double phi) {
        double s = std::sin(phi);
        return 0.5 * (std::log((1 + s) / (1 - s)) - e * std::log((1 + e * s) / (1 - e * s)));
    };
    double phi1 = p.parameter(kNorthernParallel).value;
    double phi2 = p.parameter(kSouthernParallel).value;
    // The cone constant, from the condition that both parallels are true to scale. Swapping the
    // parallels changes the sign above and below the line, so their order does not matter, but
    // they must differ: equal ones give 0 / 0.
    double n = std::log(W(phi1) * std::cos(phi2) / (W(phi2) * std::cos(phi1))) / (psi(phi1) - psi(phi2));
    // The parallel where the scale is smallest, which becomes the single parallel. Lambert-93,
    // with 44 and 49 degrees, has n of about 0.7256 and so phi0 near 46.52 degrees.
    double phi0 = std::asin(n);
    // The map radius of the equator, where psi is zero; fixed by the true scale at phi2.
    double K = a * std::cos(phi2) * std::exp(n * psi(phi2)) / (W(phi2) * n);
    auto rho = [&](double phi) { return K / std::exp(n * psi(phi)); };
    // The ratio of the cone's radius at phi0 to that of a cone touching the ellipsoid there. It
    // falls below 1 because phi0 lies between the two true-scale parallels.
    double k0 = W(phi0) * std::tan(phi0) * rho(phi0) / a;

    auto zone = ZoneRecord::create(kLambertOneParallel);
    zone->setName("One parallel");
    // Both forms need the same ellipsoid, or the formulas above would not make them equal.
    zone->setDatum(zone2sp.asCoordinateSystem()->datum().value->clone());
    zone->setParameter(kCentralLatitude, phi0);
    zone->setParameter(kCentralLongitude, p.parameter(kCentralLongitude).value);
    zone->setParameter(kScaleFactor, k0);
    zone->setParameter(kFalseEasting, p.parameter(kFalseEasting).value);
    // The origin moves from the zone's central latitude to phi0, so the northing given there
    // changes by the distance between the two parallels on the map: about 2.2 km for Lambert-93,
    // from 46.5 to 46.52 degrees.
    zone->setParameter(kFalseNorthing,
                       p.parameter(kFalseNorthing).value + rho(p.parameter(kCentralLatitude).value) - rho(phi0));
    return zone;
}

// Two projection methods with different parameters must give the same grid, which checks each
// without calling PROJ directly.
TEST(CoordinateTransformer, TwoParallelLambertEqualsItsOneParallelForm)
{
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(test::seededDatabase()), kOk);
    auto lambert93 = db.findZone("France", "RGF93 v1 / Lambert-93");
    ASSERT_EQ(lambert93.code, kOk);
    auto onePar = oneParallelEquivalent(*lambert93.value);
    CoordinateTransformer two("");
    CoordinateTransformer one("");
    ASSERT_EQ(two.bind(*lambert93.value), kOk);
    ASSERT_EQ(one.bind(*onePar), kOk);
    // One point near the origin, one south and one north of both standard parallels, on either
    // side of the central meridian.
    for (auto [lat, lon] : {std::pair{46.5, 3.0}, std::pair{43.1, -1.2}, std::pair{50.9, 7.5}}) {
        std::array<double, 3> a{lat * kDeg, lon * kDeg, 0.0};
        std::array<double, 3> b = a;
        std::int32_t s1 = -1;
        std::int32_t s2 = -1;
        ASSERT_EQ(two.convert(4, 7, a, s1), kOk);
        ASSERT_EQ(one.convert(4, 7, b, s2), kOk);
        ASSERT_EQ(s1, 0);
        ASSERT_EQ(s2, 0);
        EXPECT_NEAR(a[0], b[0], 1e-3);
        EXPECT_NEAR(a[1], b[1], 1e-3);
    }
}

TEST(CoordinateTransformer, AppliesAxisDirectionsAndGeoidAndReportsFailures)
{
    auto zone = test::sampleZone();
    CoordinateTransformer plain("");
    ASSERT_EQ(plain.bind(*zone), kOk);
    std::array<double, 3> p{52.0 * kDeg, 10.0 * kDeg, 100.0};
    std::int32_t status = -1;
    // Converted before the zone is changed below, so p is the reference with plain axes and the
    // height as given.
    ASSERT_EQ(plain.convert(4, 7, p, status), kOk);

    // Ones in the first two places reverse the northing and the easting.
    zone->setOrientation({1, 1, 0, 0, 0, 0, 0});
    auto geoid = std::make_shared<GeoidRecord>(kGeoidConstantSeparation);
    geoid->setName("Constant");
    geoid->setSeparation(40.0);
    zone->setGeoid(geoid);
    CoordinateTransformer reversed("");
    ASSERT_EQ(reversed.bind(*zone), kOk);
    std::array<double, 3> q{52.0 * kDeg, 10.0 * kDeg, 100.0};
    ASSERT_EQ(reversed.convert(4, 7, q, status), kOk);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(q[0], -p[0]);
    EXPECT_DOUBLE_EQ(q[1], -p[1]);
    // The grid height is the ellipsoidal height less the geoid separation: 100 - 40 = 60.
    EXPECT_DOUBLE_EQ(q[2], 60.0);

    zone->setGeoid(test::gridGeoid("missing.sgd"));
    CoordinateTransformer noGrid("/nonexistent");
    // A missing grid file does not stop the binding; it shows at the first point that needs a
    // height from it.
    ASSERT_EQ(noGrid.bind(*zone), kOk);
    std::array<double, 3> r{52.0 * kDeg, 10.0 * kDeg, 100.0};
    ASSERT_EQ(noGrid.convert(4, 7, r, status), kOk);
    EXPECT_EQ(status, ICoordinateTransformer::kStatusNoGeoidHeight);
    // Without a separation the height stays as it was given.
    EXPECT_EQ(r[2], 100.0);

    std::array<double, 3> pole{std::nan(""), 0.0, 0.0};
    // A point that is not a number is a failure of the point, not of the call: the code is kOk and
    // the status tells.
    ASSERT_EQ(plain.convert(4, 7, pole, status), kOk);
    EXPECT_EQ(status, ICoordinateTransformer::kStatusOutsideProjection);
    // Here the call itself is refused, by its return code: the first for going from grid to
    // geodetic, the next for having no zone bound.
    EXPECT_EQ(plain.convert(7, 4, pole, status), kInvalidArgument);
    CoordinateTransformer unbound("");
    EXPECT_EQ(unbound.convert(4, 7, pole, status), kUnexpected);
    auto grid = ZoneRecord::create(kProjectionGrid);
    // Binding tells a zone whose kind it cannot project from a record that is no zone at all.
    EXPECT_EQ(unbound.bind(*grid), kCsibUnknownProjection);
    EXPECT_EQ(unbound.bind(*std::make_shared<DatumRecord>()), kNoZone);
}

// EPSG's worked example of the south-oriented transverse Mercator (Hartebeesthoek94 / Lo29:
// 25°43'55.302"S 28°16'57.479"E gives W = 71984.48 m, S = 2847342.74 m with a zero false origin),
// and the same point with a false origin: W = FE - E', S = FN - N'.
TEST(CoordinateTransformer, SouthOrientedZoneAppliesItsFalseOriginAsEpsgDefinesIt)
{
    // The sign is applied to the whole sum, since minutes and seconds count southwards too:
    // -25.732028 degrees.
    const double latitude = -(25.0 + 43.0 / 60 + 55.302 / 3600);
    const double longitude = 28.0 + 16.0 / 60 + 57.479 / 3600;
    struct Case {
        double falseEasting;
        double falseNorthing;
        IOrientation::Values orientation;
        double northing;  // as the grid's first axis gives it
        double easting;
    };
    // The point lies west of the meridian and south of the equator, so E' and N' are negative and
    // subtracting them adds: 50000 + 71984.48. In the last row the orientation reverses the
    // finished coordinates, false origin included.
    const Case cases[] = {
        {0.0, 0.0, {}, 2847342.74, 71984.48},
        {50000.0, 10000000.0, {}, 10000000.0 + 2847342.74, 50000.0 + 71984.48},
        {-20000.0, 300.0, {}, 300.0 + 2847342.74, -20000.0 + 71984.48},
        {50000.0, 10000000.0, {1, 1, 0, 0, 0, 0, 0}, -(10000000.0 + 2847342.74), -(50000.0 + 71984.48)},
    };
    for (const auto& c : cases) {
        auto zone = ZoneRecord::create(kTransverseMercatorSouthOriented);
        zone->setName("Lo29");
        // The central latitude is left at the record's default; the expected southing counts from
        // the equator.
        zone->setParameter(kCentralLongitude, 29.0 * kDeg);
        zone->setParameter(kScaleFactor, 1.0);
        zone->setParameter(kFalseEasting, c.falseEasting);
        zone->setParameter(kFalseNorthing, c.falseNorthing);
        zone->setOrientation(c.orientation);
        CoordinateTransformer transformer("");
        ASSERT_EQ(transformer.bind(*zone), kOk);
        std::array<double, 3> point{latitude * kDeg, longitude * kDeg, 10.0};
        std::int32_t status = -1;
        ASSERT_EQ(transformer.convert(kGeodeticCoordinates, kGridCoordinates, point, status), kOk);
        ASSERT_EQ(status, ICoordinateTransformer::kStatusOk) << c.falseEasting << ' ' << c.falseNorthing;
        // EPSG prints its example to the centimetre, so half of one is the closest agreement to
        // ask for.
        EXPECT_NEAR(point[0], c.northing, 0.005) << c.falseEasting << ' ' << c.falseNorthing;
        EXPECT_NEAR(point[1], c.easting, 0.005) << c.falseEasting << ' ' << c.falseNorthing;
        EXPECT_EQ(point[2], 10.0);
    }
}

// The projections run to infinity at these poles. The zone is valid and binds; only the point is
// refused, through the status and not the return code.
TEST(CoordinateTransformer, PointsAProjectionCannotShowAreRefused)
{
    struct Case {
        const char* what;
        std::int32_t kind;
        double centralLatitude;  // degrees
        double latitude;
    };
    const Case cases[] = {
        {"north polar stereographic at the south pole", kPolarStereographicVariantA, 90.0, -90.0},
        {"south polar stereographic at the north pole", kPolarStereographicVariantA, -90.0, 90.0},
        {"Mercator at the north pole", kMercatorVariantA, 0.0, 90.0},
        {"Mercator at the south pole", kMercatorVariantA, 0.0, -90.0},
    };
    for (const auto& c : cases) {
        auto zone = ZoneRecord::create(c.kind);
        zone->setName(c.what);
        zone->setParameter(kCentralLatitude, c.centralLatitude * kDeg);
        zone->setParameter(kFalseEasting, 2000000.0);
        CoordinateTransformer transformer("");
        ASSERT_EQ(transformer.bind(*zone), kOk) << c.what;
        std::array<double, 3> point{c.latitude * kDeg, 0.0, 0.0};
        std::int32_t status = -1;
        ASSERT_EQ(transformer.convert(kGeodeticCoordinates, kGridCoordinates, point, status), kOk) << c.what;
        EXPECT_EQ(status, ICoordinateTransformer::kStatusOutsideProjection) << c.what << ": " << point[0];
        // A point the zone does show, for contrast.
        std::array<double, 3> near{(c.centralLatitude >= 0 ? 80.0 : -80.0) * kDeg, 0.0, 0.0};
        // The status still holds the refusal from the call before, so this also shows that a
        // conversion sets it afresh. The point is at 80 degrees on the side of the central
        // latitude, north when that is zero.
        ASSERT_EQ(transformer.convert(kGeodeticCoordinates, kGridCoordinates, near, status), kOk);
        EXPECT_EQ(status, ICoordinateTransformer::kStatusOk) << c.what;
    }
}

}  // namespace
}  // namespace rigwell::cs
