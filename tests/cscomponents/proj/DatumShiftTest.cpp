// The seeded datum shifts, measured against PROJ's own transformation from WGS 84 to each zone.
#include "SeededDatabase.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/CoordinateTransformer.h"
#include "cscomponents/proj/CsibCodec.h"
#include "cscomponents/proj/ProjContext.h"
#include "cscomponents/proj/SqliteConnection.h"
#include "cscomponents/proj/SqliteStatement.h"
#include "cscomponents/proj/WorkAreaDatabase.h"

#include <cmath>
#include <numbers>

namespace rigwell::cs {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

struct Expected {
    double easting;  // in the CRS's unit
    double northing;
    double accuracy;  // m, of the operation PROJ used there; -1 when not stated
};

// PROJ's best transformation from WGS 84 to the projected CRS at the point.
std::optional<Expected> projFromWgs84(int code, double latitude, double longitude)
{
    ProjContext context;
    std::string target = "EPSG:" + std::to_string(code);
    ProjObject op(proj_create_crs_to_crs(context.get(), "EPSG:4326", target.c_str(), nullptr));
    if (!op)
        return std::nullopt;
    ProjObject normalized(proj_normalize_for_visualization(context.get(), op.get()));
    PJ_COORD out = proj_trans(normalized.get(), PJ_FWD, proj_coord(longitude, latitude, 0, 0));
    ProjObject used(proj_trans_get_last_used_operation(normalized.get()));
    if (!std::isfinite(out.xy.x) || !used)
        return std::nullopt;
    return Expected{out.xy.x, out.xy.y, proj_coordoperation_get_accuracy(context.get(), used.get())};
}

struct SeededShift {
    std::string transformation;
    double accuracy = -1.0;
    bool named = false;   // it is one EPSG operation
    bool covers = false;  // its area of use holds the point
};

// The zone's shift as seeded (the zone of the code's whole region, or the one of that name), and
// whether PROJ's area of use of that operation holds the point.
SeededShift seededShift(int code, double latitude, double longitude, const std::string& zone = "")
{
    SeededShift shift;
    SqliteConnection db;
    if (!db.open(test::seededDatabase(), false, false))
        return shift;
    SqliteStatement s(db.get(), "SELECT d.transformation, d.accuracy FROM zones z JOIN datums d ON d.id = z.datum_id"
                                " WHERE z.code = ?1 AND (?2 = '' OR z.name = ?2) ORDER BY z.id");
    s.bind(1, code).bind(2, zone);
    if (!s.step())
        return shift;
    shift.transformation = s.text(0);
    shift.accuracy = s.real(1);
    auto colon = shift.transformation.find("EPSG):");
    std::size_t at = colon != std::string::npos ? colon + 6 : shift.transformation.rfind("EPSG:", 0) == 0 ? 5 : 0;
    // A zero shift or a chain of operations names no one EPSG operation.
    if (at == 0 || shift.transformation.find(" + ") != std::string::npos)
        return shift;
    shift.named = true;
    std::string operationCode = shift.transformation.substr(at, shift.transformation.find(' ') - at);
    ProjContext context;
    ProjObject op(proj_create_from_database(context.get(), "EPSG", operationCode.c_str(),
                                            PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr));
    double west = 0, south = 0, east = 0, north = 0;
    shift.covers = op && proj_get_area_of_use(context.get(), op.get(), &west, &south, &east, &north, nullptr) &&
                   latitude >= south && latitude <= north && longitude >= west && longitude <= east;
    return shift;
}

// Each case is the zone of the code's whole region, or, named, the zone of that code for an area
// whose own operation the whole region's does not stand for: the site there keeps the operation
// of its area, as accurate as the one PROJ takes there.
TEST(DatumShift, ZonesOnOtherDatumsAgreeWithProjWithinItsAccuracy)
{
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(test::seededDatabase()), kOk);
    struct Case {
        int code;
        const char* what;
        double latitude;
        double longitude;
        const char* areaVariant = nullptr;
    };
    const Case cases[] = {
        {26792, "NAD27 / Minnesota Central (US survey feet)", 46.35, -94.2},
        {32039, "NAD27 / Texas Central (US survey feet)", 30.27, -97.74},
        {26743, "NAD27 / California zone III (US survey feet)", 37.77, -121.2},
        {32098, "NAD27 / Quebec Lambert", 46.8, -71.2},
        {24878, "PSAD56 / UTM zone 18S", -12.05, -77.04},
        {29193, "SAD69 / UTM zone 23S", -23.55, -46.63},
        {24306, "Kalianpur 1937 / UTM zone 46N", 23.81, 90.41},
        {2736, "Tete / UTM zone 36S", -16.15, 33.58},
        {27700, "OSGB36 / British National Grid", 51.5, -0.12},
        {31467, "DHDN / 3-degree Gauss-Kruger zone 3", 50.1, 8.7},
        {6991, "Israeli Grid 05/12", 31.77, 35.21},
        {20935, "Arc 1950 / UTM zone 35S", -17.83, 31.05},
        {2277, "NAD83 / Texas Central (US survey feet)", 30.27, -97.74},
        // The operation for both countries of S-JTSK is good to 6 m and 7 m off each national one
        // (1 m); a site in either country takes the zone of its country.
        {5514, "Czechia", 49.8, 15.5, "S-JTSK / Krovak East North (Czechia)"},
        {5514, "Slovakia", 48.7, 19.1, "S-JTSK / Krovak East North (Slovakia)"},
        {5221, "Ferro longitudes", 50.08, 14.42, "S-JTSK (Ferro) / Krovak East North (Czechia)"},
        {5221, "Ferro longitudes", 48.7, 19.1, "S-JTSK (Ferro) / Krovak East North (Slovakia)"},
        {3003, "an island of the zone", 40.1, 9.0, "Monte Mario / Italy zone 1 (Italy - Sardinia onshore)"},
        {27572, "NTF (Paris) / Lambert zone II", 48.85, 2.35},
        {4548, "CGCS2000 / 3-degree Gauss-Kruger CM 117E", 39.9, 116.4},
        // Chains of Helmert steps, a Molodensky-Badekas operation and one in the geocentric domain,
        // seeded as the seven values that reproduce them.
        {2312, "Garoua / UTM zone 33N", 9.3, 13.4},
        {3168, "Kertau (RSO) / RSO Malaya (m)", 3.14, 101.69},
        {8433, "Macao 1920 / Macao Grid", 22.19, 113.54},
        {2097, "Korean 1985 / Central Belt", 37.57, 126.98},
        {5170, "Tokyo 1892 / Korea Central Belt", 37.57, 126.98},  // with a longitude rotation
        {9296, "ONGD17 / UTM zone 40N", 23.6, 58.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.areaVariant ? c.areaVariant : c.what);
        RecordPtr zone = test::seededZoneOfCode(db, c.code);
        for (const auto& entry : db.searchZones(std::to_string(c.code), 10))
            if (c.areaVariant && entry.name == c.areaVariant)
                zone = db.findZone(entry.group, entry.name).value;
        ASSERT_TRUE(zone && (!c.areaVariant || zone->name() == c.areaVariant)) << "not seeded";
        // Through its CSIB, as a receiver gets it.
        auto csib = CsibCodec::write(*zone, 10.5);
        ASSERT_TRUE(csib.written);
        RecordPtr read;
        ASSERT_EQ(CsibCodec::read(csib.bytes, read), kOk);
        auto grid = test::gridPoint(*read, kWgs84GeodeticCoordinates, c.latitude, c.longitude);
        ASSERT_TRUE(grid);
        const auto& point = *grid;

        auto expected = projFromWgs84(c.code, c.latitude, c.longitude);
        ASSERT_TRUE(expected);
        const double perUnit = read->asZone()->gridUnitFactor();
        const double off = std::hypot(point[1] - expected->easting * perUnit, point[0] - expected->northing * perUnit);
        // Within the stated accuracies of the seeded operation and of the one PROJ used there (plus
        // 1 m), and the seeded one must be made for the place.
        auto shift = seededShift(c.code, c.latitude, c.longitude, c.areaVariant ? c.areaVariant : "");
        EXPECT_LE(off, std::max(shift.accuracy, 0.0) + std::max(expected->accuracy, 0.0) + 1.0)
            << shift.transformation << "; PROJ's operation there is good to " << expected->accuracy << " m";
        if (shift.named) {
            EXPECT_TRUE(shift.covers) << shift.transformation << " is not made for this place";
        }
        if (c.areaVariant) {
            EXPECT_TRUE(shift.named) << shift.transformation;
            EXPECT_LE(shift.accuracy, expected->accuracy) << shift.transformation;
        }
    }
}

// A test database of two zones whose shift is spoilt before the check: the check finds the
// reversed shift PROJ's operation agrees with, logs it and seeds that.
TEST(DatumShift, TheCheckAtSeedingCatchesAReversedShift)
{
    DatabaseSeeder::Options options;
    options.onlyCodes = {27700, 31467};
    options.alterShift = [](int code, std::array<double, 7>& shift) {
        if (code == 27700)
            for (double& v : shift)
                v = -v;
    };
    const std::string path = (test::testFolder() / "reversed.db").string();
    auto outcome = DatabaseSeeder::createSeeded(path, options);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.zonesAdded, 2);
    ASSERT_EQ(outcome.log.size(), 1u);
    EXPECT_NE(outcome.log[0].find("EPSG:27700"), std::string::npos) << outcome.log[0];
    EXPECT_NE(outcome.log[0].find("seeded reversed"), std::string::npos) << outcome.log[0];

    SqliteConnection db;
    ASSERT_TRUE(db.open(path, false, false));
    SqliteStatement s(db.get(), "SELECT d.dx, d.transformation FROM zones z JOIN datums d ON d.id = z.datum_id"
                                " WHERE z.code = 27700");
    ASSERT_TRUE(s.step());
    EXPECT_NEAR(s.real(0), 446.448, 1e-3);  // OSGB36 to WGS 84 (6), as published
    EXPECT_NE(s.text(1).find("(reversed)"), std::string::npos);
}

}  // namespace
}  // namespace rigwell::cs
