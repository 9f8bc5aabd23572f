/*
 * Runs the batch conversions through runBatchMode on real files and checks the exit status, 0 for
 * success and 1 for failure. The fixture gives each test a folder and a coordinate system database
 * of its own. After a successful run the written files are read back through Container, and their
 * records are compared byte for byte with the CSIB files. The blobs-in tests first convert a DC
 * file, because the CSIB file it leaves is their input. Message boxes are recorded, so a failure
 * is checked by its text as well as by the files that must not remain.
 */
#include "../coordsys/PageFixtures.h"
#include "appfile/Container.h"
#include "platform/PosixFileSystem.h"
#include "shell/BatchModes.h"
#include "shell/CommandLineOptions.h"
#include "base/SettingsEntries.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
namespace fs = std::filesystem;

// The batch conversions on real files in a folder of their own, with the real components.
class BatchModesTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, and the static counter survives
    // between them. The first test of a process uses batch1 and batch1.db, the second batch2 and
    // batch2.db, so no test meets the files of another from the same run.
    BatchModesTest()
    {
        static int made = 0;
        folder = pageTestFolder() / ("batch" + std::to_string(++made));
        fs::create_directories(folder);
        // The database path goes into the settings owned by the components, which are a different
        // store from the settings member that run() hands to the batch mode.
        setting::kCoordinateSystemDatabase.setValue(components.settings, smallDatabase("batch" + std::to_string(made) + ".db"));
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Forgets the messages of the previous run, so that a test with several runs checks only the
    // latest one.
    int run(CommandLineOptions options)
    {
        dialogs.shown.clear();
        return runBatchMode(options, {dialogs, settings, files, components});
    }

    // DC in with the default names of the DC file's folder.
    CommandLineOptions dcIn(const std::string& dc, const std::string& name)
    {
        // The name is a stem: "Lyon" gives Lyon.cfg, Lyon_Original.blb and Lyon_Adjusted.blb in
        // the test's folder, while dc is a full path. Tests that provoke a failure start from
        // these options and spoil a single path.
        CommandLineOptions o;
        o.dcIn = true;
        o.dcFile = dc;
        o.cfgFile = path(name + ".cfg");
        o.blob1File = path(name + "_Original.blb");
        o.blob2File = path(name + "_Adjusted.blb");
        return o;
    }

    // The records of an application file on disk.
    std::unique_ptr<ApplicationFile> read(const std::string& cfg)
    {
        // The result is never null. When the file cannot be read the failure is recorded, but the
        // caller goes on with whatever records the object then holds.
        auto read = std::make_unique<ApplicationFile>([] { return kNow; });
        Container container(*read, dialogs, [] { return false; });
        // At most 1 MiB (1 << 20 bytes) is read, far more than these tests are meant to write; a
        // longer file would be cut off.
        auto bytes = files.readPrefix(cfg, 1 << 20);
        EXPECT_TRUE(bytes && container.readImage(*bytes)) << cfg;
        return read;
    }

    // Returns the stored block without its header. For an absent record the failure is noted and
    // the result is empty, so a comparison with a CSIB file that has contents fails too.
    std::vector<std::uint8_t> block(const ApplicationFile& file, RecordType type)
    {
        CoordinateSystemHeader header{};
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(file.isPresent(type) && file.readCoordinateSystem(type, header, bytes)) << int{type};
        return bytes;
    }

    // value() throws when the file cannot be read, which ends the test as failed instead of
    // comparing with nothing.
    std::vector<std::uint8_t> contents(const std::string& name) { return files.readPrefix(path(name), 1 << 20).value(); }

    fs::path folder;
    TestFactory components;
    ScriptedDialogs dialogs;
    InMemorySettingsStore settings;
    PosixFileSystem files;
};

TEST_F(BatchModesTest, DcInOnAScaledSiteWritesBothCsibsAndTheFile)
{
    // With a ground scale the ordinary coordinate system record holds the adjusted block, and the
    // original moves to a record of its own. The next test shows the other case, where the
    // original is the only block and sits in the ordinary record.
    ASSERT_EQ(run(dcIn(exampleDc("lambert_ground_scale.dc"), "Lyon")), 0) << dialogs.lastText();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    auto file = read(path("Lyon.cfg"));
    EXPECT_EQ(contents("Lyon_Original.blb"), block(*file, rt::kOriginalCoordinateSystem));
    EXPECT_EQ(contents("Lyon_Adjusted.blb"), block(*file, rt::kCoordinateSystem));
    EXPECT_EQ(readCsibVersionField(contents("Lyon_Original.blb")).version, 1.4);
    // The adjusted CSIB of the DC mode is version 1.1.
    EXPECT_EQ(readCsibVersionField(contents("Lyon_Adjusted.blb")).version, 1.1);

    // CFG in on that file takes the original.
    CommandLineOptions cfgIn;
    cfgIn.cfgIn = true;
    cfgIn.cfgFile = path("Lyon.cfg");
    cfgIn.blob1File = path("Out.blb");
    ASSERT_EQ(run(cfgIn), 0) << dialogs.lastText();
    EXPECT_EQ(contents("Out.blb"), contents("Lyon_Original.blb"));
}

TEST_F(BatchModesTest, DcInWithoutAdjustmentWritesOneCsib)
{
    ASSERT_EQ(run(dcIn(exampleDc("utm_site.dc"), "Utm")), 0) << dialogs.lastText();
    auto file = read(path("Utm.cfg"));
    EXPECT_EQ(contents("Utm_Original.blb"), block(*file, rt::kCoordinateSystem));
    EXPECT_FALSE(file->isPresent(rt::kOriginalCoordinateSystem));
    // The options did name an adjusted file; it must not appear when there is nothing to put in
    // it.
    EXPECT_FALSE(fs::exists(path("Utm_Adjusted.blb")));

    // The same DC file by way of getConfig, with no CSIB files named, has to give the same
    // coordinate system record.
    CommandLineOptions getConfig;
    getConfig.getConfig = true;
    getConfig.dcFile = exampleDc("utm_site.dc");
    getConfig.cfgFile = path("Got.cfg");
    ASSERT_EQ(run(getConfig), 0) << dialogs.lastText();
    EXPECT_EQ(block(*read(path("Got.cfg")), rt::kCoordinateSystem), block(*file, rt::kCoordinateSystem));
}

TEST_F(BatchModesTest, DcInFailuresRemoveTheCsibFiles)
{
    auto options = dcIn(exampleDc("lambert_ground_scale.dc"), "Lyon");
    // The folder does not exist, so the configuration file cannot be written, and neither CSIB
    // file may be left behind.
    options.cfgFile = path("no-such-folder/Lyon.cfg");
    EXPECT_EQ(run(options), 1);
    EXPECT_FALSE(fs::exists(path("Lyon_Original.blb")));
    EXPECT_FALSE(fs::exists(path("Lyon_Adjusted.blb")));

    // A CSIB file that cannot be written says which and why; the files before it are removed.
    options = dcIn(exampleDc("lambert_ground_scale.dc"), "Lyon");
    options.blob2File = path("no-such-folder/Lyon_Adjusted.blb");
    EXPECT_EQ(run(options), 1);
    // Comparing the whole list also proves that this was the only box. The end of the message is
    // the system's text for a missing directory.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Unable to write the CSIB file \"" + options.blob2File +
                                                        "\": No such file or directory."});
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(fs::exists(path("Lyon_Original.blb")));
    EXPECT_FALSE(fs::exists(path("Lyon.cfg")));

    // A DC file without a coordinate system ends silently, a refused one with its message.
    EXPECT_EQ(run(dcIn(path("missing.dc"), "Missing")), 1);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    auto constant = dcIn(exampleDc("utm_site.dc"), "Refused");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the run opens it.
    std::ofstream(path("constant.dc")) << "RIGWELL DC 1\n[Site]\nName=C\n[Projection]\nType=TransverseMercator\n"
                                          "Zone=UTM 33 North\nCentral Latitude=0\nCentral Longitude=15\nScale "
                                          "Factor=0.9996\nFalse Easting=500000\nFalse Northing=0\n[Datum]\nType=WGS84\n"
                                          "Name=WGS 84\nEllipsoid=WGS 84\nSemi-major Axis=6378137\nInverse "
                                          "Flattening=298.257223563\n[Geoid]\nType=ConstantSeparation\nName=Flat\n"
                                          "Separation=40\n";
    constant.dcFile = path("constant.dc");
    EXPECT_EQ(run(constant), 1);
    ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.lastText();
    EXPECT_EQ(dialogs.shown[0].caption, "DC file error");
    EXPECT_FALSE(fs::exists(path("Refused.cfg")));
}

TEST_F(BatchModesTest, CfgInWithoutACoordinateSystemSaysSo)
{
    // The example file holds no coordinate system, so the run must fail, name the file in its
    // message and create no CSIB file.
    CommandLineOptions options;
    options.cfgIn = true;
    options.cfgFile = std::string(RIGWELL_SOURCE_DIR) + "/examples/rover-z6x.cfg";
    options.blob1File = path("rover.blb");
    EXPECT_EQ(run(options), 1);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Unable to extract a Coordinate System from the supplied "
                                                        "Appfile " + options.cfgFile});
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].caption, "");
    EXPECT_FALSE(fs::exists(options.blob1File));
}

TEST_F(BatchModesTest, BlobsInMergesTheFilesAndTakesTheCsib)
{
    ASSERT_EQ(run(dcIn(exampleDc("utm_site.dc"), "Utm")), 0) << dialogs.lastText();
    CommandLineOptions options;
    options.blobsIn = true;
    options.blob1File = path("Utm_Original.blb");
    options.cfg3File = std::string(RIGWELL_SOURCE_DIR) + "/examples/rover-z6x.cfg";
    options.cfg2File = std::string(RIGWELL_SOURCE_DIR) + "/examples/base-station-z5x.cfg";
    options.cfgFile = path("Merged.cfg");
    ASSERT_EQ(run(options), 0) << dialogs.lastText();
    auto merged = read(options.cfgFile);
    auto rover = read(options.cfg3File);
    auto base = read(options.cfg2File);
    // Collects the output messages in the order the merge must keep: those of cfg3File first, then
    // those of cfg2File, each by rising index with absent ones passed over.
    std::vector<OutputMessageImage> expected;
    for (auto* source : {rover.get(), base.get()})
        for (int i = 0; i < 40; ++i) {
            OutputMessageImage image{};
            if (source->isPresent(rt::kOutputMessage, i) && source->readOutputMessage(i, image))
                expected.push_back(image);
        }
    // The loop below relies on this count; it also shows that the example files still hold
    // messages to merge.
    ASSERT_EQ(expected.size(), 8u);
    // The merged messages must be packed from index 0 without gaps, whatever indexes they had in
    // their own files.
    for (int i = 0; i < 8; ++i) {
        OutputMessageImage image{};
        ASSERT_TRUE(merged->isPresent(rt::kOutputMessage, i) && merged->readOutputMessage(i, image)) << i;
        EXPECT_EQ(image, expected[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(block(*merged, rt::kCoordinateSystem), contents("Utm_Original.blb"));
}

// The merged files are opened as the open flow opens a file: a file without a File Storage record is
// named after its file, an older version is brought up to date, and /applyonly marks the result for
// applying only.
TEST_F(BatchModesTest, BlobsInOpensTheMergedFilesAsTheOpenFlowDoes)
{
    ASSERT_EQ(run(dcIn(exampleDc("utm_site.dc"), "Utm")), 0) << dialogs.lastText();
    auto base = read(std::string(RIGWELL_SOURCE_DIR) + "/examples/base-station-z5x.cfg");
    base->setPresence(rt::kFileStorage, 0, false);
    FileControlImage control{};
    ASSERT_TRUE(base->readFileControl(control));
    // Byte 0 is the version, which must come out as 3 below, and byte 2 is the mark for applying
    // only, which must stay 0 until applyOnly is set.
    control[0] = 2;
    control[2] = 0;
    ASSERT_TRUE(base->writeFileControl(control));
    Container writer(*base, dialogs);
    ASSERT_TRUE(files.replaceFile(path("BaseStationOld.cfg"), writer.writeFileImage().value()));

    CommandLineOptions options;
    options.blobsIn = true;
    options.blob1File = path("Utm_Original.blb");
    options.cfg3File = std::string(RIGWELL_SOURCE_DIR) + "/examples/rover-z6x.cfg";
    options.cfg2File = path("BaseStationOld.cfg");
    options.cfgFile = path("Merged.cfg");
    // The rover file has a File Storage record and the altered base file has none, so the name
    // found below can only have come from the base file's path: "BaseStationOld" cut to its first
    // eight characters, "BaseStat".
    ASSERT_TRUE(read(options.cfg3File)->isPresent(rt::kFileStorage));
    ASSERT_EQ(run(options), 0) << dialogs.lastText();
    auto merged = read(options.cfgFile);
    EXPECT_TRUE(merged->isPresent(rt::kFileStorage));
    EXPECT_EQ(merged->storedName(), "BaseStat");
    ASSERT_TRUE(merged->readFileControl(control));
    EXPECT_EQ(control[0], 3);
    EXPECT_EQ(control[2], 0);

    // The same merge again, over the earlier result: the File Storage record must now be gone and
    // the mark in byte 2 set.
    options.applyOnly = true;
    ASSERT_EQ(run(options), 0) << dialogs.lastText();
    merged = read(options.cfgFile);
    EXPECT_FALSE(merged->isPresent(rt::kFileStorage));
    ASSERT_TRUE(merged->readFileControl(control));
    EXPECT_EQ(control[0], 3);
    EXPECT_EQ(control[2], 1);
}

TEST_F(BatchModesTest, BlobsInRefusals)
{
    ASSERT_EQ(run(dcIn(exampleDc("utm_site.dc"), "Utm")), 0) << dialogs.lastText();
    auto version2 = contents("Utm_Original.blb");
    // The version is a little-endian double at offset 8 of the block. The bits of 2.0 are
    // 0x4000000000000000, so the loop puts 0 into bytes 8 to 14 and 0x40 into byte 15.
    const auto two = std::bit_cast<std::uint64_t>(2.0);
    for (std::size_t i = 0; i < 8; ++i)
        version2[8 + i] = static_cast<std::uint8_t>(two >> (8 * i));
    ASSERT_TRUE(files.replaceFile(path("v2.blb"), version2));
    // One byte more than the grid of 1026 bytes that the next test embeds successfully.
    files.replaceFile(path("big.sgd"), gridFile(1027));

    const std::string firstRefused = "The selected Coordinate System (from PelmoraOffice 1st CSIB) is not supported on "
                                     "receivers. Please see \"Unsupported Coordinate System\" section in help file.";
    struct Case {
        const char* what;
        std::string blob1;
        bool newCsib;
        std::string subgrid;
        std::vector<std::string> messages;
    };
    // A first CSIB that does not exist is answered with the same message as one of an unsupported
    // version. The subgrid case expects two boxes, and their order counts.
    const Case cases[] = {
        {"version 2.0 without /1050CSIB", path("v2.blb"), false, "", {firstRefused}},
        {"a missing first CSIB", path("none.blb"), false, "", {firstRefused}},
        {"a subgrid of 1027 bytes",
         path("Utm_Original.blb"),
         true,
         path("big.sgd"),
         {"The specified geoid grid file is larger than the allowable size of 1 KB. Process failed",
          "Unable to load subgrided geoid grid into coordinate system."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CommandLineOptions options;
        options.blobsIn = true;
        options.blob1File = c.blob1;
        options.newCsib = c.newCsib;
        options.geoidSubgridFile = c.subgrid;
        // The path and the flag that it was given are separate options, so the cases without a
        // subgrid must leave the flag false.
        options.geoidSubgridGiven = !c.subgrid.empty();
        options.cfgFile = path("Refused.cfg");
        EXPECT_EQ(run(options), 1);
        EXPECT_EQ(dialogs.texts(), c.messages);
        EXPECT_FALSE(fs::exists(options.cfgFile));
    }
}

TEST_F(BatchModesTest, BlobsInEmbedsASubgridUnder1050)
{
    ASSERT_EQ(run(dcIn(exampleDc("utm_site.dc"), "Utm")), 0) << dialogs.lastText();
    files.replaceFile(path("grid.sgd"), gridFile(1026, "Batch Grid", {52.0, 53.0, 13.0, 14.0}));
    CommandLineOptions options;
    options.blobsIn = true;
    options.newCsib = true;
    options.blob1File = path("Utm_Original.blb");
    options.geoidSubgridFile = path("grid.sgd");
    options.geoidSubgridGiven = true;
    options.cfgFile = path("Grid.cfg");
    ASSERT_EQ(run(options), 0) << dialogs.lastText();
    auto csib = block(*read(options.cfgFile), rt::kCoordinateSystem);
    EXPECT_EQ(readCsibVersionField(csib).version, 10.5);
    // The grid is checked by way of the library: the block from the merged file is attached to a
    // fresh CoordSys, and the grid it gives back must equal the input file byte for byte.
    CoordSys system(components, dialogs);
    ASSERT_EQ(system.attachBlob(unopenedDatabase(), csib), cs::kOk);
    cs::Bytes grid;
    ASSERT_TRUE(system.ReturnEmbeddedGeoidGridData(grid));
    EXPECT_EQ(grid, contents("grid.sgd"));
}

}  // namespace
}  // namespace rigwell::test
