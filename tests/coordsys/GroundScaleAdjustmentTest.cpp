/*
 * Checks that a site's horizontal adjustment, a scale about an origin plus two shifts, can be
 * folded into the parameters of its zone without moving the resulting coordinates. adjusted() runs
 * the fold through CoordSys and returns the new record; grid() gives the projection without the
 * adjustment, and applyHorizontalAdjustment() turns that into the expected position. Further tests
 * cover the conversion of a Lambert zone from two parallels to one, and GridPositions, which can
 * apply the adjustment itself. The last two follow the result into storage: which CSIB version and
 * record type are chosen, and how the original and the adjusted block are written side by side.
 */
#include "CoordSysFixtures.h"
#include "coordsys/CoordinateSettings.h"
#include "coordsys/GridPositions.h"
#include "coordsys/GroundScaleAdjustment.h"
#include "coordsys/LoadedCoordinateSystem.h"
#include "cscomponents/IAZIParameters.h"
#include "cscomponents/ICoordinateTransformer.h"
#include "cscomponents/ISite.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

using namespace rigwell::cs;

// Values by parameter name, with angles in radians, and the zone's orientation. The first two
// orientation entries say whether northing and easting are reversed; left out, the orientation is
// all zeros.
struct Parameters {
    std::vector<std::pair<const char*, double>> values;
    IOrientation::Values orientation{};
};

// Starts from the zone that zone(kind) supplies and sets the named values on it, so parameters not
// listed stay as zone() left them. A refused name is reported but does not stop the test.
std::shared_ptr<ZoneRecord> zoneWith(std::int32_t kind, const Parameters& p)
{
    auto z = zone(kind);
    for (const auto& [name, value] : p.values)
        EXPECT_TRUE(succeeded(z->setParameter(name, value))) << name;
    z->setOrientation(p.orientation);
    return z;
}

// Expects a site record that has a zone; neither step is checked for null.
double parameter(const RecordPtr& site, const char* name)
{
    auto zone = site->asSite()->zone().value;
    return zone->asZoneParameters()->parameter(name).value;
}

struct GroundScaleTest : ::testing::Test {
    TestFactory factory;
    ScriptedDialogs dialogs;

    // Grid coordinates (northing, easting) of a point, in degrees, through the record.
    std::array<double, 2> grid(const IRecord& record, double latitude, double longitude)
    {
        std::shared_ptr<ICoordinateTransformer> transformer;
        EXPECT_TRUE(succeeded(factory.createAs(kProgIdCoordinateTransformer, transformer)));
        // The transformer must be bound to the record before it converts.
        EXPECT_TRUE(succeeded(transformer->bind(record)));
        // Converted in place: latitude and longitude go in as radians, and northing and easting
        // come back in the same two places.
        std::array<double, 3> point{latitude * kDeg, longitude * kDeg, 0.0};
        // Starts at a value that is not success, so a conversion that leaves the status unwritten
        // is noticed.
        std::int32_t status = -1;
        EXPECT_TRUE(succeeded(transformer->convert(kGeodeticCoordinates, kGridCoordinates, point, status)));
        EXPECT_EQ(status, 0);
        return {point[0], point[1]};
    }

    // Null stands for a refused fold, which some tests expect. The record returned is shared, so
    // it outlives the local CoordSys.
    RecordPtr adjusted(const RecordPtr& site)
    {
        CoordSys system(factory, dialogs);
        EXPECT_TRUE(system.attachRecord(unopenedDatabase(), site));
        if (!system.adjustGroundScale())
            return nullptr;
        return system.record();
    }
};

TEST_F(GroundScaleTest, NothingToFoldFails)
{
    // A scale of 1 with no shifts changes nothing, so there is nothing to fold.
    EXPECT_EQ(adjusted(site(zone(), adjustment(1.0, 0.0, 0.0))), nullptr);
    auto notPresent = adjustment(1.0002, 1.0, 1.0);
    // The values would move coordinates, but an adjustment that is not present must be ignored.
    notPresent.present = false;
    EXPECT_EQ(adjusted(site(zone(), notPresent)), nullptr);
    EXPECT_EQ(adjusted(zone()), nullptr);  // no site
}

TEST_F(GroundScaleTest, TranslationsAloneMoveTheFalseOriginWhateverTheOrigin)
{
    // With a scale of 1 the origin term (s - 1) * N0 is zero, so two origins far apart must give
    // the same zone.
    for (auto origin : {std::array{52.1 * kDeg, 9.2 * kDeg, 80.0}, std::array{-10.0 * kDeg, 3.0 * kDeg, 0.0}}) {
        auto before = site(zone(), adjustment(1.0, 5.0, -3.0, origin));
        auto after = adjusted(before);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(parameter(after, kScaleFactor), 0.9996);
        // A shift of 5 north lowers the false northing from 0 to -5, and a shift of -3 east raises
        // the false easting from 500000 to 500003.
        EXPECT_EQ(parameter(after, kFalseNorthing), -5.0);
        EXPECT_EQ(parameter(after, kFalseEasting), 500003.0);
        // The site must be left without its adjustment, or it would be applied a second time on
        // top of the folded zone.
        EXPECT_EQ(after->asSite()->horizontalAdjustment(), HorizontalAdjustment{});
    }
}

TEST_F(GroundScaleTest, ReversedAxesFlipTheOriginTermsOnly)
{
    const auto a = adjustment(1.001, 5.0, -3.0);
    AdjustableZone plain;
    AdjustableZone reversed;
    // The pair is the origin's grid position, N0 = 1000 and E0 = 2000. With s - 1 = 0.001 the
    // origin terms are 1 and 2, so the plain zone gets -6 and 1 and the reversed one -4 and 5.
    ASSERT_TRUE(foldHorizontalAdjustment(plain, a, {1000.0, 2000.0}, false, false));
    ASSERT_TRUE(foldHorizontalAdjustment(reversed, a, {1000.0, 2000.0}, true, true));
    // Translations: -5 and +3 in both; origin terms: -(s-1) N0 and -(s-1) E0, sign flipped when reversed.
    EXPECT_NEAR(plain.falseNorthing, -5.0 - 0.001 * 1000.0, 1e-9);
    EXPECT_NEAR(reversed.falseNorthing, -5.0 + 0.001 * 1000.0, 1e-9);
    EXPECT_NEAR(plain.falseEasting, 3.0 - 0.001 * 2000.0, 1e-9);
    EXPECT_NEAR(reversed.falseEasting, 3.0 + 0.001 * 2000.0, 1e-9);
    EXPECT_DOUBLE_EQ(plain.scaleFactor, 1.001);
    EXPECT_DOUBLE_EQ(reversed.scaleFactor, 1.001);
}

// The next test repeats these numbers in an AdjustableZone, so a change here must be made there as
// well.
const Parameters kLambertTwo{{{kNorthernParallel, 49.0 * kDeg},
                              {kSouthernParallel, 44.0 * kDeg},
                              {kCentralLatitude, 46.5 * kDeg},
                              {kCentralLongitude, 3.0 * kDeg},
                              {kFalseEasting, 700000.0},
                              {kFalseNorthing, 6600000.0}}};

TEST_F(GroundScaleTest, ConvertedLambertZoneGivesTheSameCoordinates)
{
    auto two = zoneWith(kLambertTwoParallels, kLambertTwo);
    // By position: kind, scale, false northing, false easting, central latitude and longitude,
    // then the northern and southern parallels.
    AdjustableZone values{kLambertTwoParallels, 1.0, 6600000.0, 700000.0, 46.5 * kDeg, 3.0 * kDeg, 49.0 * kDeg,
                          44.0 * kDeg};
    // The two ellipsoid axes must be those of the zones compared below, because the single
    // parallel and its scale depend on the ellipsoid's shape.
    auto converted = lambertTwoToOneParallel(values, 6377397.155, 6356078.962818189);
    ASSERT_TRUE(converted);
    auto one = zoneWith(kLambertOneParallel, {{{kCentralLatitude, converted->centralLatitude},
                                               {kCentralLongitude, converted->centralLongitude},
                                               {kScaleFactor, converted->scaleFactor},
                                               {kFalseEasting, converted->falseEasting},
                                               {kFalseNorthing, converted->falseNorthing}}});
    // The first point is the zone's origin. The others lie south of, north of and between the
    // parallels at 44 and 49 degrees, and on both sides of the central meridian.
    for (auto [lat, lon] : {std::pair{46.5, 3.0}, {43.1, -1.2}, {50.9, 7.8}, {48.0, 2.0}}) {
        auto a = grid(*two, lat, lon);
        auto b = grid(*one, lat, lon);
        EXPECT_NEAR(a[0], b[0], 1e-6) << lat << ' ' << lon;
        EXPECT_NEAR(a[1], b[1], 1e-6) << lat << ' ' << lon;
    }
    // With equal parallels the usual formula for the cone constant divides one logarithm by
    // another and both are zero, so no zone is returned.
    EXPECT_FALSE(lambertTwoToOneParallel(AdjustableZone{kLambertTwoParallels, 1, 0, 0, 0, 0, 0.5, 0.5}, 6378137.0,
                                         6356752.314245179));
}

TEST_F(GroundScaleTest, AdjustedZoneAgreesWithTheAdjustedSite)
{
    // The latitude and longitude, in degrees, are the adjustment's origin and the centre of the
    // points compared.
    struct Case {
        std::int32_t kind;
        Parameters parameters;
        double latitude;
        double longitude;
    } cases[] = {
        {kTransverseMercator, {{{kCentralLongitude, 9.0 * kDeg}, {kScaleFactor, 0.9996}, {kFalseEasting, 500000.0}}},
         52.1, 9.2},
        {kLambertTwoParallels, kLambertTwo, 45.2, 4.1},
        {kObliqueStereographic,
         {{{kCentralLatitude, 52.156160556 * kDeg},
           {kCentralLongitude, 5.387638889 * kDeg},
           {kScaleFactor, 0.9999079},
           {kFalseEasting, 155000.0},
           {kFalseNorthing, 463000.0}}},
         52.0, 5.1},
        {kTransverseMercator,
         {{{kCentralLongitude, 19.0 * kDeg}, {kScaleFactor, 1.0}, {kFalseNorthing, 1000000.0}}, {1, 1, 0, 0, 0, 0, 0}},
         -33.9, 18.6},
        // South-oriented: the fold gives the zone a false origin, which it must then apply itself.
        {kTransverseMercatorSouthOriented, {{{kCentralLongitude, 19.0 * kDeg}, {kScaleFactor, 1.0}}}, -33.9, 18.6},
        {kTransverseMercatorSouthOriented,
         {{{kCentralLongitude, 19.0 * kDeg}, {kScaleFactor, 1.0}, {kFalseEasting, 40000.0}}, {1, 1, 0, 0, 0, 0, 0}},
         -33.9, 18.6},
    };
    for (const auto& c : cases) {
        const auto a = adjustment(1.000125, 12.5, -3.25, {c.latitude * kDeg, c.longitude * kDeg, 80.0});
        auto original = site(zoneWith(c.kind, c.parameters), a);
        auto folded = adjusted(original);
        ASSERT_NE(folded, nullptr) << c.kind;
        // The whole effect must have gone into the zone, with nothing left for the site to apply.
        EXPECT_TRUE(folded->asSite()->horizontalAdjustment().isIdentity());
        // The expected position takes reversal from these entries and not from the zone's kind:
        // the first south-oriented case leaves them zero and so counts as not reversed.
        const auto orientation = c.parameters.orientation;
        // Taken from the original zone, because the adjustment scales about its origin's position
        // before any folding.
        const auto origin = grid(*original, c.latitude, c.longitude);
        // Offsets in degrees. The first is the origin itself, where the scale has no effect and
        // just the shifts show.
        for (auto [dLat, dLon] : {std::pair{0.0, 0.0}, {0.05, 0.07}, {-0.08, 0.02}, {0.03, -0.09}}) {
            const double lat = c.latitude + dLat;
            const double lon = c.longitude + dLon;
            // The reference is worked out without the folded zone: the original position is
            // projected and the adjustment applied to it directly.
            auto expected = applyHorizontalAdjustment(a, origin, orientation[0] != 0, orientation[1] != 0,
                                                      grid(*original, lat, lon));
            auto got = grid(*folded, lat, lon);
            // The two ways need not agree to the last digit; one millimetre is allowed.
            EXPECT_NEAR(got[0], expected[0], 0.001) << c.kind << ' ' << lat << ' ' << lon;
            EXPECT_NEAR(got[1], expected[1], 0.001) << c.kind << ' ' << lat << ' ' << lon;
        }
    }
}

// What a user of the site reads: the adjusted site and its folded zone give the same positions;
// left out, the adjustment gives the bare projection.
TEST_F(GroundScaleTest, GridPositionsOfAnAdjustedSiteAreThoseOfItsFoldedZone)
{
    const auto a = adjustment(1.000125, 12.5, -3.25);
    auto original = site(zone(), a);
    auto folded = adjusted(original);
    ASSERT_NE(folded, nullptr);
    // Converts one fixed point through a new GridPositions, so the results differ just by record,
    // by starting coordinates and by whether the adjustment is applied.
    auto at = [&](const IRecord& record, bool withAdjustment, std::int32_t fromKind) {
        GridPositions positions;
        EXPECT_EQ(positions.bind(factory, record, withAdjustment), kOk);
        std::array<double, 3> point{52.3 * kDeg, 9.5 * kDeg, 40.0};
        std::int32_t status = -1;
        EXPECT_EQ(positions.position(fromKind, point, status), kOk);
        EXPECT_EQ(status, 0);
        // adjusted() must be true when the adjustment was both asked for and present in the site.
        EXPECT_EQ(positions.adjusted(), withAdjustment && record.asSite()->horizontalAdjustment().present);
        return point;
    };
    for (std::int32_t fromKind : {kGeodeticCoordinates, kWgs84GeodeticCoordinates}) {
        const auto site = at(*original, true, fromKind);
        const auto zone = at(*folded, true, fromKind);
        EXPECT_NEAR(site[0], zone[0], 0.001);
        EXPECT_NEAR(site[1], zone[1], 0.001);
        EXPECT_EQ(site[2], zone[2]);
        const auto bare = at(*original, false, fromKind);
        // grid() starts from the site's own geodetic coordinates, so its result is comparable for
        // this kind and not for a WGS84 starting point.
        if (fromKind == kGeodeticCoordinates) {
            EXPECT_EQ(bare[0], grid(*original, 52.3, 9.5)[0]);
            EXPECT_EQ(bare[1], grid(*original, 52.3, 9.5)[1]);
        }
        // Shows that the comparisons above are not passing because the adjustment does nothing:
        // the shifts of 12.5 and 3.25 alone move a point by about 12.9 m.
        EXPECT_GT(std::hypot(bare[0] - site[0], bare[1] - site[1]), 10.0);
    }
    GridPositions unbound;
    std::array<double, 3> point{};
    std::int32_t status = -1;
    // A position asked for before bind() is refused with an error code.
    EXPECT_EQ(unbound.position(kGeodeticCoordinates, point, status), kUnexpected);
}

TEST(CsibChoice, VersionAndRecordTypeBySource)
{
    CsibCheckFlags none;
    CsibCheckFlags adjust;
    adjust.needsAdjustment = true;
    CsibCheckFlags grid;
    grid.hasGridGeoid = true;
    CsibCheckFlags extents;
    extents.extentsKnown = true;
    constexpr RecordType k15 = recordtype::kCoordinateSystem;
    constexpr RecordType k39 = recordtype::kOriginalCoordinateSystem;
    // In these rows a block that is not a new CSIB is version 1.0 without flags and 1.4 with one,
    // and a new CSIB is 10.5. A geoid grid gives 10.5 even without the new CSIB flag.
    struct Case {
        CsibSource source;
        CsibCheckFlags flags;
        bool newCsib;
        double version;
        RecordType type;  // from a page that held record 15
    } cases[] = {
        {CsibSource::Selection, none, false, 1.0, k15},      {CsibSource::Selection, adjust, false, 1.4, k39},
        {CsibSource::Selection, adjust, true, 10.5, k15},    {CsibSource::DcImport, grid, false, 1.4, k39},
        {CsibSource::DcImport, grid, true, 10.5, k39},       {CsibSource::DcImport, extents, false, 1.4, k15},
        {CsibSource::DcImport, none, false, 1.0, k15},       {CsibSource::GeoidGrid, adjust, false, 10.5, k15},
        {CsibSource::SettingsChanged, adjust, false, 1.4, k15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadedCoordinateSystem::versionToWrite(c.source, c.flags, c.newCsib), c.version)
            << static_cast<int>(c.source);
        EXPECT_EQ(LoadedCoordinateSystem::chooseRecordType(c.source, k15, c.flags, c.newCsib), c.type)
            << static_cast<int>(c.source);
    }
    // A change of settings keeps the record type the page already had, here the original one, even
    // with no flags set.
    EXPECT_EQ(LoadedCoordinateSystem::chooseRecordType(CsibSource::SettingsChanged, k39, none, true), k39);
}

TEST_F(GroundScaleTest, StoreWritesTheAdjustedCsibBesideItsOriginal)
{
    MemoryFileSystem files;
    LoadedCoordinateSystem page(factory, dialogs, files);
    page.setDatabase(unopenedDatabase());
    CoordSys system(factory, dialogs);
    ASSERT_TRUE(system.attachRecord(page.database(), site(zone(), adjustment(1.0001, 2.0, 3.0))));
    // Works out the flags read below, so it must run before system.flags() is used.
    ASSERT_TRUE(system.checkReceiverSupport(false, false));
    std::vector<std::uint8_t> block;
    const double version = LoadedCoordinateSystem::versionToWrite(CsibSource::DcImport, system.flags(), false);
    EXPECT_EQ(version, 1.4);
    ASSERT_TRUE(system.GetCSIBBlob(version, block));
    page.takeNewCsib(CsibSource::DcImport, false, block, system.flags(), false);
    EXPECT_EQ(page.recordType(), recordtype::kOriginalCoordinateSystem);

    ApplicationFile file([] { return kNow; });
    CoordinateSettings settings;
    // Writes two records: the block as it was taken, and a second one with the adjustment folded
    // into the zone. The second is version 1.0, while the original needed 1.4.
    page.store(file, settings, false);
    EXPECT_FALSE(page.isModified());
    ASSERT_TRUE(file.isPresent(recordtype::kCoordinateSystem));
    ASSERT_TRUE(file.isPresent(recordtype::kOriginalCoordinateSystem));
    CoordinateSystemHeader header;
    std::vector<std::uint8_t> original;
    std::vector<std::uint8_t> adjustedBlock;
    ASSERT_TRUE(file.readCoordinateSystem(recordtype::kOriginalCoordinateSystem, header, original));
    ASSERT_TRUE(file.readCoordinateSystem(recordtype::kCoordinateSystem, header, adjustedBlock));
    EXPECT_EQ(original, block);
    EXPECT_EQ(readCsibVersionField(adjustedBlock).version, 1.0);

    // A site whose adjustment cannot be folded leaves neither record.
    LoadedCoordinateSystem broken(factory, dialogs, files);
    broken.setDatabase(unopenedDatabase());
    CsibCheckFlags needs;
    needs.needsAdjustment = true;
    broken.takeNewCsib(CsibSource::DcImport, false, block, needs, false);
    // Without a transformer the origin's grid position cannot be computed, so the fold fails. The
    // replacement stays in the factory, so this part has to come last.
    factory.replaced[kProgIdCoordinateTransformer] = nullptr;
    // The file still holds both records from the first store, so their absence below shows that a
    // failed store removes them.
    broken.store(file, settings, false);
    EXPECT_FALSE(file.isPresent(recordtype::kCoordinateSystem));
    EXPECT_FALSE(file.isPresent(recordtype::kOriginalCoordinateSystem));
    EXPECT_EQ(dialogs.lastText(), "Internal error: Unable to adjust Ground Scale Factor in Coordinate System from DC file.");
}

}  // namespace
}  // namespace rigwell::test
