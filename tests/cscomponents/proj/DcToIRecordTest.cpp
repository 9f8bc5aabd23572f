/*
 * Imports DC text, from the example files or from strings built in place, into site records and
 * checks what comes out. Good input is followed through the record to its zone, datum, geoid and
 * horizontal adjustment, and for the south-oriented case on into a coordinate transformer whose
 * results are compared with PROJ's. Bad input must give its own result code and leave the record
 * empty. Angles are degrees in the DC text but radians in the records and the transformer, so the
 * expected values are converted.
 */
#include "SeededDatabase.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IAZIParameters.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/IDatum.h"
#include "cscomponents/IGeoidRecord.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/CoordinateTransformer.h"
#include "cscomponents/proj/CsibCodec.h"
#include "cscomponents/proj/DcToIRecord.h"
#include "cscomponents/proj/ProjContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

namespace rigwell::cs {
namespace {

// The build must define RIGWELL_SOURCE_DIR as a string; the examples are read from that tree. The
// path is also handed to each importer as its geoid folder.
const std::string kExamples = std::string(RIGWELL_SOURCE_DIR) + "/examples/dc";

// Each example goes through one importer, and its record is then read through the site, zone and
// datum interfaces. The assertions on the result code and on the kind come first because the lines
// after them dereference the record and its site view.
TEST(DcToIRecord, ImportsTheShippedExamples)
{
    DcToIRecord importer(kExamples);  // the example folder holds the example's geoid grid
    struct Case {
        const char* file;
        std::int32_t projection;
        std::int32_t datumKind;
        bool adjusted;
        bool gridGeoid;
        double csibVersion;  // the lowest version that holds it
    };
    const Case cases[] = {
        {"utm_site.dc", kTransverseMercator, kDatumWgs84Compatible, false, false, 1.0},
        {"lambert_ground_scale.dc", kLambertTwoParallels, kDatumWgs84Compatible, true, false, 1.4},
        {"grid_geoid_site.dc", kTransverseMercator, kDatumSevenParameter, false, true, 1.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RecordPtr record;
        ASSERT_EQ(importer.import(kExamples + "/" + c.file, record), kOk);
        // An exact comparison, not a mask test: a record with further kind flags set would fail
        // here.
        ASSERT_EQ(record->kindFlags(), kZoneBasedSite);
        auto zone = record->asSite()->zone().value;
        EXPECT_EQ(zone->asZone()->groupName(), kDataCollectorGroup);
        EXPECT_EQ(zone->asZone()->projectionKind(), c.projection);
        EXPECT_EQ(record->asCoordinateSystem()->datum().value->asDatum()->datumKind(), c.datumKind);
        EXPECT_EQ(record->asSite()->horizontalAdjustment().present, c.adjusted);
        auto geoid = record->asCoordinateSystem()->geoid();
        // False stands for a site without a geoid as well as for one whose geoid is of another
        // kind. The order of the tests keeps an empty value from being dereferenced.
        EXPECT_EQ(geoid.ok() && geoid.value && geoid.value->asGeoid()->geoidKind() == kGeoidGrid, c.gridGeoid);
        // Writing must start to succeed exactly at the row's version. For 1.1, the write at 1.0 is
        // refused and those at 1.1, 1.4 and 10.5 succeed.
        for (double v : {1.0, 1.1, 1.4, 10.5})
            EXPECT_EQ(CsibCodec::write(*record, v).written, v >= c.csibVersion) << v;
    }
    RecordPtr lambert;
    ASSERT_EQ(importer.import(kExamples + "/lambert_ground_scale.dc", lambert), kOk);
    EXPECT_EQ(lambert->name(), "Lyon Ground");
    auto p = lambert->asSite()->zone().value->asZoneParameters();
    // The zone holds its parallels in radians, so 49 degrees is compared as about 0.8552.
    EXPECT_DOUBLE_EQ(p->parameter(kNorthernParallel).value, 49.0 * std::numbers::pi / 180.0);
    EXPECT_DOUBLE_EQ(lambert->asSite()->horizontalAdjustment().scale, 1.000063);
    EXPECT_DOUBLE_EQ(lambert->asSite()->horizontalAdjustment().origin[2], 170.0);

    // The same file imported twice gives equal systems (how saved sites are recognised).
    RecordPtr again;
    ASSERT_EQ(importer.import(kExamples + "/lambert_ground_scale.dc", again), kOk);
    EXPECT_TRUE(again->isEqual(*lambert).value);
}

// Gives null for an empty record or one that is not a site. The caller dereferences the result at
// once, so it must first have asserted that the import succeeded.
RecordPtr zoneOf(const RecordPtr& site) { return site && site->asSite() ? site->asSite()->zone().value : nullptr; }

TEST(DcToIRecord, TakesAByteOrderMarkAndGivesTheDatumItsOwnShortName)
{
    // The three bytes EF BB BF are the UTF-8 byte order mark, placed ahead of the signature. The
    // hex escape ends at the R because that is no hex digit; a letter from A to F there would be
    // read as part of the escape.
    const std::string file = "\xEF\xBB\xBFRIGWELL DC 1\n[Projection]\nType=TransverseMercator\nCentral Latitude=0\n"
                             "Central Longitude=9\nFalse Easting=500000\nFalse Northing=0\n"
                             "[Datum]\nType=ThreeParameter\nName=Local 1950\nDX=-87\nDY=-98\nDZ=-121\n";
    DcToIRecord importer(kExamples);
    RecordPtr site;
    ASSERT_EQ(importer.importText(file, site), kOk);
    auto datum = zoneOf(site)->asCoordinateSystem()->datum().value;
    // The text gives one Name key, and both the long and the short name must come from it.
    EXPECT_EQ(datum->name(), "Local 1950");
    EXPECT_EQ(datum->shortName(), "Local 1950");
}

// EPSG:2046 (Hartebeesthoek94 / Lo15) is south-oriented: its axes point west and south. A DC file
// stating those axes means that grid; other axes flip from it.
TEST(DcToIRecord, AxesOfASouthOrientedZoneDescribeTheGridAsEpsgDoes)
{
    ProjContext context;
    // The operation is not normalized for visualization, so it keeps EPSG's axis order: latitude
    // then longitude in degrees go in, and westing then southing come out.
    ProjObject op(proj_create_crs_to_crs(context.get(), "EPSG:4148", "EPSG:2046", nullptr));
    ASSERT_TRUE(op);
    PJ_COORD epsg = proj_trans(op.get(), PJ_FWD, proj_coord(-22.9, 14.5, 0, 0));  // westing, southing
    const double westing = epsg.v[0];
    const double southing = epsg.v[1];
    struct Case {
        const char* axes;  // nullptr: no Axes key
        double northing;
        double easting;
    };
    // The first axis word rules point[0] and the second point[1]. The point lies south of the
    // equator and half a degree west of the central meridian, so southing (about 2,500 km) and
    // westing (about 51 km) are both positive. "North East" therefore expects both negated, and
    // the mixed pairs negate one.
    const Case cases[] = {
        {nullptr, southing, westing},
        {"South West", southing, westing},
        {"North East", -southing, -westing},
        {"North West", -southing, westing},
        {"South East", southing, -westing},
    };
    DcToIRecord importer(kExamples);
    for (const auto& c : cases) {
        std::string file = "RIGWELL DC 1\n[Projection]\nType=TransverseMercatorSouthOriented\nCentral Latitude=0\n"
                           "Central Longitude=15\nFalse Easting=0\nFalse Northing=0\n";
        // The key has to be added before the [Datum] line, as it belongs to the [Projection]
        // section.
        if (c.axes)
            file += std::string("Axes=") + c.axes + "\n";
        // WGS84 has the same ellipsoid as Hartebeesthoek94, so projecting geodetic coordinates to
        // the grid can match PROJ to a millimetre without a datum shift.
        file += "[Datum]\nType=WGS84\n";
        RecordPtr site;
        ASSERT_EQ(importer.importText(file, site), kOk) << (c.axes ? c.axes : "none");
        CoordinateTransformer transformer("");
        ASSERT_EQ(transformer.bind(*site), kOk);
        // Radians here, unlike the degrees given to PROJ. The conversion overwrites the array, so
        // each round builds it afresh.
        std::array<double, 3> point{-22.9 * std::numbers::pi / 180, 14.5 * std::numbers::pi / 180, 0};
        std::int32_t status = -1;
        ASSERT_EQ(transformer.convert(kGeodeticCoordinates, kGridCoordinates, point, status), kOk);
        EXPECT_NEAR(point[0], c.northing, 1e-3) << (c.axes ? c.axes : "none");
        EXPECT_NEAR(point[1], c.easting, 1e-3) << (c.axes ? c.axes : "none");
    }
}

TEST(DcToIRecord, MalformedOrUnsupportedFilesGiveTheirCodes)
{
    // Valid by itself and ending inside its section, so a key appended to it lands in
    // [Projection]. That is how "False Easting=1" becomes a duplicate.
    const std::string projection =
        "[Projection]\nType=TransverseMercator\nCentral Latitude=0\nCentral Longitude=9\nFalse Easting=500000\n"
        "False Northing=0\n";
    struct Case {
        const char* what;
        std::string text;
        HResult code;
    };
    // Faults of syntax, such as a bad signature, encoding, number or key, share
    // kDcNoCoordinateSystem. kDcIncomplete covers values out of range, such as a central latitude
    // of 95, as well as missing ones.
    const Case cases[] = {
        {"no signature", projection, kDcNoCoordinateSystem},
        {"empty", "", kDcNoCoordinateSystem},
        {"not UTF-8", "RIGWELL DC 1\n[Site]\nName=Z\xFCrich\n" + projection, kDcNoCoordinateSystem},
        {"line without a value", "RIGWELL DC 1\n" + projection + "Scale Factor\n", kDcNoCoordinateSystem},
        {"malformed number", "RIGWELL DC 1\n" + projection + "Scale Factor=0,9996\n", kDcNoCoordinateSystem},
        {"unknown key", "RIGWELL DC 1\n" + projection + "Colour=blue\n", kDcNoCoordinateSystem},
        {"unknown section", "RIGWELL DC 1\n" + projection + "[Calibration]\n", kDcUnknownSystemType},
        {"no projection", "RIGWELL DC 1\n[Datum]\nType=WGS84\n", kDcIncomplete},
        {"only an adjustment", "RIGWELL DC 1\n[Horizontal Adjustment]\nScale=1.0001\n", kDcScaleOnly},
        {"missing parameter", "RIGWELL DC 1\n[Projection]\nType=TransverseMercator\nCentral Longitude=9\n", kDcIncomplete},
        {"unknown projection", "RIGWELL DC 1\n[Projection]\nType=Bonne\n", kDcUnknownProjection},
        {"shift grid", "RIGWELL DC 1\n" + projection + "Shift Grid=ostn.grd\n", kDcProjectionShiftGrid},
        {"orientation", "RIGWELL DC 1\n" + projection + "Axes=East North\n", kDcUnsupportedOrientation},
        {"zero scale factor", "RIGWELL DC 1\n" + projection + "Scale Factor=0\n", kDcInfiniteSlope},
        {"grid datum", "RIGWELL DC 1\n" + projection + "[Datum]\nType=Grid\n", kDcDatumGrid},
        {"regression datum", "RIGWELL DC 1\n" + projection + "[Datum]\nType=MultipleRegression\n", kDcUnsupportedDatum},
        {"parameters beyond the type", "RIGWELL DC 1\n" + projection + "[Datum]\nType=ThreeParameter\nDX=1\nRX=1\n",
         kDcUnsupportedDatum},
        {"ellipsoid", "RIGWELL DC 1\n" + projection + "[Datum]\nType=WGS84\nSemi-major Axis=637813\n", kDcInvalidEllipsoid},
        {"unknown geoid type", "RIGWELL DC 1\n" + projection + "[Geoid]\nType=Polynomial\n", kDcUnsupportedGeoid},
        {"geoid grid not on this PC", "RIGWELL DC 1\n" + projection + "[Geoid]\nType=Grid\nFile=EGM2008.sgd\n",
         kDcUnknownGeoidModel},
        {"geoid grid path", "RIGWELL DC 1\n" + projection + "[Geoid]\nType=Grid\nFile=../RGWDemo.sgd\n",
         kDcUnsupportedGeoid},
        {"zero adjustment scale", "RIGWELL DC 1\n" + projection + "[Horizontal Adjustment]\nScale=0\n", kDcInfiniteSlope},
        {"duplicate key", "RIGWELL DC 1\n" + projection + "False Easting=1\n", kDcNoCoordinateSystem},
        {"origin longitude 200", "RIGWELL DC 1\n" + projection + "[Horizontal Adjustment]\nScale=1.0001\nOrigin Longitude=200\n",
         kDcIncomplete},
        {"central latitude 95",
         "RIGWELL DC 1\n[Projection]\nType=TransverseMercator\nCentral Latitude=95\nCentral Longitude=9\n"
         "False Easting=500000\nFalse Northing=0\n",
         kDcIncomplete},
        {"Lambert parallels 90/90",
         "RIGWELL DC 1\n[Projection]\nType=LambertTwoParallels\nCentral Latitude=46\nCentral Longitude=3\n"
         "Northern Parallel=90\nSouthern Parallel=90\nFalse Easting=0\nFalse Northing=0\n",
         kDcIncomplete},
        {"polar stereographic variant A at 45",
         "RIGWELL DC 1\n[Projection]\nType=PolarStereographic\nCentral Latitude=45\nCentral Longitude=0\n"
         "False Easting=0\nFalse Northing=0\n",
         kDcIncomplete},
        {"inverse flattening and a semi-minor axis that differ",
         "RIGWELL DC 1\n" + projection + "[Datum]\nType=WGS84\nInverse Flattening=298.257223563\nSemi-minor Axis=6356000\n",
         kDcInvalidEllipsoid},
    };
    DcToIRecord importer(kExamples);
    // Both ellipsoid keys are taken when they agree.
    RecordPtr agreeing;
    // The WGS84 semi-major axis of 6378137 with this flattening gives a semi-minor axis of
    // 6356752.3142 when rounded, so agreement must allow for rounding. The 6356000 in the table is
    // some 752 m off and is refused.
    EXPECT_EQ(importer.importText("RIGWELL DC 1\n" + projection +
                                      "[Datum]\nType=WGS84\nInverse Flattening=298.257223563\n"
                                      "Semi-minor Axis=6356752.3142\n",
                                  agreeing),
              kOk);
    for (const auto& c : cases) {
        // A fresh record for each row, so that a record left by one failure cannot be blamed on
        // the next.
        RecordPtr record;
        EXPECT_EQ(importer.importText(c.text, record), c.code) << c.what;
        EXPECT_FALSE(record) << c.what;
    }
    RecordPtr record;
    EXPECT_EQ(importer.import(kExamples + "/no-such-file.dc", record), kDcCannotOpen);
    // A device is no DC file: it is not opened at all (it would never end).
    EXPECT_EQ(importer.import("/dev/zero", record), kDcCannotOpen);
    // Checks both failed imports above, since they share this record.
    EXPECT_FALSE(record);
}

}  // namespace
}  // namespace rigwell::cs
