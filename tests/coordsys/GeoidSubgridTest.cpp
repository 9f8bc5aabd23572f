/*
 * Makes small geoid subgrids from the EGM96 model and checks them against PROJ's own height
 * transformation. makeGeoidSubgrid() returns the file bytes together with the grid's size, its
 * largest error and the place of that error. One test embeds those bytes in a zone, writes the
 * CSIB to a temporary folder and has the command line program read it, so the whole path to a
 * printed height is covered. The others check the model reader, the picture drawn from a subgrid,
 * and the refusal of false file headers and impossible areas. PROJ must be able to find
 * egm96_15.gtx, and rigwell-cli must have been built.
 */
#include "CoordSysFixtures.h"
#include "coordsys/CoordSys.h"
#include "coordsys/GeoidSubgridMaker.h"
#include "coordsys/GeoidSubgridPicture.h"
#include "cscomponents/IGridFileWrapper.h"
#include "cscomponents/IGeoidModel.h"
#include "cscomponents/ProgIds.h"
#include "cscomponents/proj/CsComponentFactory.h"
#include "cscomponents/proj/ProjContext.h"
#include "cscomponents/proj/WorkAreaDatabase.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <iostream>

namespace rigwell::test {
namespace {

using namespace rigwell::cs;

// projOrthometricHeight() spells the same file name out in its PROJ string, so the two must change
// together.
constexpr const char* kEgm96 = "egm96_15.gtx";
constexpr const char* kCli = RIGWELL_BINARY_DIR "/rigwell-cli";

// A folder of this test run's own, removed at exit.
const std::filesystem::path& testFolder()
{
    // Created on the first call and destroyed at exit. The random number in the name keeps runs at
    // the same time out of each other's folders.
    static const struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("rigwell-subgrid-" + std::to_string(std::random_device{}()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder()
        {
            // With an error code remove_all() reports a failure instead of throwing; an exception
            // leaving this destructor would end the process.
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    } folder;
    return folder.path;
}

// PROJ's own geoid transformation: ellipsoidal height to EGM96 height.
double projOrthometricHeight(double latitude, double longitude, double height)
{
    // Declared before the transformation so that it outlives it, as locals are destroyed in
    // reverse order.
    ProjContext context;
    ProjObject shift(proj_create(context.get(), "+proj=vgridshift +grids=egm96_15.gtx"));
    EXPECT_TRUE(shift);
    // PROJ takes longitude before latitude, in radians. The forward shift subtracts the geoid
    // height from the height given.
    PJ_COORD c = proj_trans(shift.get(), PJ_FWD, proj_coord(longitude * kDeg, latitude * kDeg, height, 0));
    return c.xyz.z;
}

// rigwell-cli cs transform, as a user runs it; the printed height.
double cliHeight(const std::string& blb, double latitude, double longitude, double height)
{
    char command[1024];
    // The quotes keep paths with spaces whole, and 2>&1 brings error output into the text shown
    // when a check fails. Six decimals carry the test points without loss, for example 8.011.
    std::snprintf(command, sizeof command, "'%s' cs transform '%s' %.6f %.6f %.3f 2>&1", kCli, blb.c_str(),
                  latitude, longitude, height);
    FILE* pipe = popen(command, "r");
    EXPECT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    // Closed after the output has been read to its end; the result is the command's exit status. A
    // pipe that never opened counts as -1 and fails too.
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << out;
    auto at = out.find("Height: ");
    EXPECT_NE(at, std::string::npos) << out;
    // "Height: " is 8 characters long, so the number starts at at + 8, and stod() stops at the
    // first character that is not part of it.
    return at == std::string::npos ? 0.0 : std::stod(out.substr(at + 8));
}

struct GeoidSubgridTest : ::testing::Test {
    TestFactory factory;
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        // The command's settings and data stay inside this test's folder.
        setenv("XDG_CONFIG_HOME", (testFolder() / "config").c_str(), 1);
        // The command started by popen() inherits this environment, so both variables must be set
        // before cliHeight() runs. The final 1 overwrites values that already exist.
        setenv("XDG_DATA_HOME", (testFolder() / "data").c_str(), 1);
    }
};

TEST_F(GeoidSubgridTest, ModelIsReadThroughProj)
{
    std::shared_ptr<IGeoidModel> model;
    ASSERT_TRUE(succeeded(factory.createAs(kProgIdGeoidModel, model)));
    ASSERT_TRUE(succeeded(model->open(kEgm96)));
    EXPECT_EQ(model->name(), "egm96_15");
    EXPECT_DOUBLE_EQ(model->lattice().latitudeSpacing, 0.25);
    auto n = model->geoidHeight(52.0, 8.0);
    ASSERT_TRUE(n.ok());
    // The last argument is a height that happens to equal the latitude: 52 m above the ellipsoid
    // less the geoid height gives the EGM96 height.
    EXPECT_NEAR(52.0 - n.value, projOrthometricHeight(52.0, 8.0, 52.0), 1e-9);
    EXPECT_EQ(model->open("no-such-model.gtx"), kFileNotFound);
    // This file exists but is not a readable model, so its error differs from that of a missing
    // one.
    EXPECT_EQ(model->open(RIGWELL_SOURCE_DIR "/examples/dc/RGWDemo.sgd"), kInvalidGridFile);
}

TEST_F(GeoidSubgridTest, SubgridHeightsFromCsTransformMatchProjWithinThePrintedError)
{
    const SubgridArea areas[] = {{50.0, 54.0, 5.0, 11.0}, {-34.0, -30.5, 150.0, 153.0}};
    for (const auto& area : areas) {
        GeoidSubgrid grid = makeGeoidSubgrid(factory, kEgm96, area, "egm96_15");
        ASSERT_TRUE(grid.ok) << grid.error;
        EXPECT_LE(grid.file.size(), 1026u);
        // The grid must also use the space it has: one more line of max(rows, columns) heights at
        // 4 bytes each would not fit. With 12 x 20 nodes, for example, the size must exceed 1026 -
        // 80 = 946 bytes.
        EXPECT_GT(grid.file.size(), 1026u - 4 * std::max(grid.rows, grid.columns));
        EXPECT_GT(grid.largestError, 0.0);
        // The error serves as the tolerance further down, so without this limit a very coarse
        // subgrid would pass by admitting a large error.
        EXPECT_LT(grid.largestError, 0.5);

        // A zone carrying the subgrid, written as CSIB 10.50.
        CoordSys system(factory, dialogs);
        ASSERT_TRUE(system.attachRecord(unopenedDatabase(), zone()));
        ASSERT_TRUE(system.EmbedGeoidGridData(grid.file, "egm96_15")) << system.errorText();
        std::vector<std::uint8_t> block;
        ASSERT_TRUE(system.GetCSIBBlob(10.5, block)) << system.errorText();
        const std::string blb = (testFolder() / "subgrid.blb").string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the command reads it.
        std::ofstream(blb, std::ios::binary)
            .write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));

        // Three latitudes and three longitudes give nine points within the area, some of them 0.01
        // degree from an edge.
        const double latitudes[] = {area.south + 0.01, (area.south + area.north) / 2, area.north - 0.137};
        const double longitudes[] = {area.west + 0.3, (area.west + area.east) / 2 + 0.011, area.east - 0.01};
        for (double lat : latitudes)
            for (double lon : longitudes) {
                // The tolerance below is the subgrid's own largest error plus 0.0005 m, half of
                // the last printed digit.
                double expected = projOrthometricHeight(lat, lon, 100.0);
                // The command prints millimetres.
                EXPECT_NEAR(cliHeight(blb, lat, lon, 100.0), expected, grid.largestError + 0.0005)
                    << lat << ' ' << lon;
            }
    }
}

TEST_F(GeoidSubgridTest, PictureShowsTheNodesAndWhereTheLargestErrorOccurs)
{
    const SubgridArea area{45.0, 47.0, 6.0, 10.0};
    GeoidSubgrid grid = makeGeoidSubgrid(factory, kEgm96, area, "egm96_15");
    ASSERT_TRUE(grid.ok) << grid.error;
    // The error is the model's and the subgrid's difference at the place named.
    std::shared_ptr<IGridFileWrapper> sub;
    ASSERT_TRUE(succeeded(factory.createAs(kProgIdGridFileWrapper, sub)));
    ASSERT_TRUE(succeeded(sub->openBytes(grid.file)));
    const auto model = grid.model->geoidHeight(grid.worstLatitude, grid.worstLongitude);
    const auto interpolated = sub->geoidHeight(grid.worstLatitude, grid.worstLongitude);
    ASSERT_TRUE(model.ok() && interpolated.ok());
    EXPECT_NEAR(std::abs(model.value - interpolated.value), grid.largestError, 1e-9);

    // The subgrid's own picture (as Apply Geoid Grid shows it): its nodes on its extents.
    auto input = subgridPictureInput(factory, grid.file);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->rows, grid.rows);
    EXPECT_EQ(input->columns, grid.columns);
    // The bytes hold the subgrid but not its comparison with the model, so the error and its place
    // are copied in for the picture to mark.
    input->largestError = grid.largestError;
    input->worstLatitude = grid.worstLatitude;
    input->worstLongitude = grid.worstLongitude;
    const Picture picture = geoidSubgridPicture(*input);
    const PictureShape* nodes = picture.find("nodes");
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(nodes->points.size(), grid.rows * grid.columns);
    // Points are longitude first, then latitude. The nodes run from the south-west corner, 6 E 45
    // N, to the north-east corner, 10 E 47 N.
    EXPECT_EQ(nodes->points.front(), (PicturePoint{6.0, 45.0}));
    EXPECT_EQ(nodes->points.back(), (PicturePoint{10.0, 47.0}));
    ASSERT_NE(picture.find("largest error"), nullptr);
    EXPECT_EQ(picture.find("largest error")->points,
              (std::vector<PicturePoint>{{grid.worstLongitude, grid.worstLatitude}}));
    // Every cell's colour is a height within the scale; the heights are the subgrid's.
    ASSERT_TRUE(picture.heat);
    for (const auto& shape : picture.shapes)
        if (shape.kind == PictureShape::Kind::Cell) {
            EXPECT_GE(shape.value, picture.heat->low);
            EXPECT_LE(shape.value, picture.heat->high);
        }
    EXPECT_NEAR(picture.heat->low, 39.4, 0.5);
    EXPECT_NEAR(picture.heat->high, 53.3, 0.5);

    // Bytes that are no grid give no picture.
    EXPECT_FALSE(subgridPictureInput(factory, cs::Bytes(100, 0)));
}

// A GTX grid file: the big-endian header (origin 50 N 5 E, spacing 1 degree) and `heights` heights
// of 40 m, whatever rows and columns the header claims.
std::string gtxFile(const char* name, std::int32_t rows, std::int32_t columns, std::size_t heights)
{
    std::string bytes;
    // Writes the highest byte first: the value 3 in size 4 becomes 0, 0, 0, 3.
    auto putBig = [&bytes](std::uint64_t value, int size) {
        for (int i = size - 1; i >= 0; --i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    for (double v : {50.0, 5.0, 1.0, 1.0})
        putBig(std::bit_cast<std::uint64_t>(v), 8);
    putBig(static_cast<std::uint32_t>(rows), 4);
    putBig(static_cast<std::uint32_t>(columns), 4);
    // Written by its own count and not by rows times columns, which is how a file comes to hold
    // less than its header claims.
    for (std::size_t i = 0; i < heights; ++i)
        putBig(std::bit_cast<std::uint32_t>(40.0f), 4);
    const std::string path = (testFolder() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST_F(GeoidSubgridTest, ModelsWhoseHeaderClaimsMoreThanTheFileHoldsAreRefusedUnread)
{
    struct Case {
        const char* name;
        std::int32_t rows, columns;
        std::size_t heights;
        const char* error;  // empty: the model is read
    };
    // The header takes 32 + 8 = 40 bytes and each height 4, so 9 heights make a file of 76 bytes
    // and 8 make 72. A claim of 1 x 2147483647 needs 40 + 4 * 2147483647 = 8589934628 bytes, which
    // does not fit in 32 bits.
    const Case cases[] = {
        {"whole.gtx", 3, 3, 9, ""},
        {"wide.gtx", 1, 2147483647, 9, "claims 1 x 2147483647 heights (8589934628 bytes), more than the file's 76 bytes hold"},
        {"short.gtx", 3, 3, 8, "claims 3 x 3 heights (76 bytes), more than the file's 72 bytes hold"},
        {"negative.gtx", -1, 3, 9, "claims -1 x 3 heights"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = gtxFile(c.name, c.rows, c.columns, c.heights);
        // The area lies inside the 3 x 3 model, which spans 50 to 52 N and 5 to 7 E, so a truthful
        // header leads to a grid.
        GeoidSubgrid grid = makeGeoidSubgrid(factory, path, {50.5, 51.5, 5.5, 6.5}, "m");
        if (*c.error == '\0') {
            EXPECT_TRUE(grid.ok) << grid.error;
        } else {
            EXPECT_FALSE(grid.ok);
            EXPECT_NE(grid.error.find(c.error), std::string::npos) << grid.error;
            // rfind() from position 0 can match at the start alone, so this asks whether the
            // message begins with the path and this text.
            EXPECT_EQ(grid.error.rfind(path + ": not a usable geoid model: ", 0), 0u) << grid.error;
        }
    }

    // An uncompressed GeoTIFF of 100000 x 100000 heights in 50 bytes: its first directory's width,
    // height and compression (little-endian: tag, type long, count 1, value).
    std::string tiff("II*\0\x08\0\0\0\x03\0", 10);
    // The 10 bytes above and three entries of 12 make the 46 bytes named in the message. At 4
    // bytes a height, 100000 x 100000 heights need 40000000000.
    for (auto [tag, value] : {std::pair{256u, 100000u}, {257u, 100000u}, {259u, 1u}}) {
        // 100000 is 0x0186A0 and is stored as A0 86 01 00; the tags and values used here fit the
        // bytes written.
        const unsigned char entry[12] = {static_cast<unsigned char>(tag), static_cast<unsigned char>(tag >> 8), 4, 0, 1, 0, 0, 0,
                                         static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                         static_cast<unsigned char>(value >> 16), 0};
        tiff.append(reinterpret_cast<const char*>(entry), sizeof entry);
    }
    const std::string tif = (testFolder() / "huge.tif").string();
    std::ofstream(tif, std::ios::binary) << tiff;
    const GeoidSubgrid grid = makeGeoidSubgrid(factory, tif, {50.5, 51.5, 5.5, 6.5}, "m");
    EXPECT_NE(grid.error.find("claims 100000 x 100000 heights (40000000000 bytes), more than the file's 46 bytes hold"),
              std::string::npos)
        << grid.error;
}

TEST_F(GeoidSubgridTest, AreasAcrossTheAntimeridianOrAPoleAreRefused)
{
    const std::pair<SubgridArea, std::string> cases[] = {
        {{-20.0, -15.0, 175.0, -178.0}, "the area crosses the antimeridian"},
        {{-20.0, -15.0, 175.0, 182.0}, "the area crosses the antimeridian"},
        {{85.0, 95.0, 0.0, 10.0}, "the area crosses a pole"},
        {{10.0, 10.0, 0.0, 10.0}, "the area crosses a pole or is empty"},
    };
    for (const auto& [area, text] : cases) {
        GeoidSubgrid grid = makeGeoidSubgrid(factory, kEgm96, area, "x");
        EXPECT_FALSE(grid.ok);
        // The start of the message is compared, so "the area crosses a pole" would also accept the
        // longer text that mentions an empty area.
        EXPECT_EQ(grid.error.rfind(text, 0), 0u) << grid.error;
        EXPECT_TRUE(grid.file.empty());
    }
}

}  // namespace
}  // namespace rigwell::test
