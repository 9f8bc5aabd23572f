/*
 * Drives a coordinate system page through embedding, refusing, clearing and saving back geoid grid
 * files, with scripted dialogs and an in-memory file system in place of the user and the disk.
 * SetUp leaves the page filled and stored, so the tests start from an unmodified page. apply()
 * queues a path and runs the page's embedding; the tests then read the messages kept in the
 * dialogs, the page's block and its record. Reloading the block in a second page shows that the
 * grid, or its absence, is in the bytes and not just in the first page's memory.
 */
#include "CoordSysFixtures.h"
#include "coordsys/LoadedCoordinateSystem.h"
#include "cscomponents/ICoordinateSystem.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

using namespace rigwell::cs;

// A coordinate system page holding a zone under CSIB 10.50 with geoid grids.
struct GeoidGridTest : ::testing::Test {
    TestFactory factory;
    ScriptedDialogs dialogs;
    MemoryFileSystem files;
    // Built from the three members above, so it must be declared after them: members are
    // constructed in declaration order.
    LoadedCoordinateSystem page{factory, dialogs, files};
    CoordinateSettings settings;

    void SetUp() override
    {
        // Embedding needs this setting: the refusal test turns it off and gets an internal error
        // instead.
        settings.set(CoordinateSettings::kCsib1050, true);
        page.setDatabase(unopenedDatabase());
        CoordSys system(factory, dialogs);
        ASSERT_TRUE(system.attachRecord(page.database(), zone()));
        std::vector<std::uint8_t> block;
        ASSERT_TRUE(system.GetCSIBBlob(10.5, block));
        page.takeNewCsib(CsibSource::Selection, true, block, {}, false);
        ApplicationFile file([] { return kNow; });
        // Storing leaves the page unmodified, so a true isModified() after apply() can be put down
        // to the embedding.
        page.store(file, settings, false);
        ASSERT_FALSE(page.isModified());
    }

    void apply(const std::string& path)
    {
        // The path must be queued first, because the page asks the dialogs for a file while
        // applyGeoidGrid() runs.
        dialogs.paths.push_back(path);
        page.applyGeoidGrid(settings);
    }

    // Looks the record up afresh on each call, so it follows a record replaced by apply() or
    // clearGeoidGrid(). Null means that the coordinate system has no geoid.
    RecordPtr geoid() const { return page.record()->asCoordinateSystem()->geoid().value; }
};

TEST_F(GeoidGridTest, FileOf1026BytesIsEmbeddedAndSavedBackIdentical)
{
    // 1026 bytes are still accepted; the next test has 1027 refused.
    files.files["/grids/a.sgd"] = gridFile(1026);
    apply("/grids/a.sgd");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_TRUE(page.hasEmbeddedGrid());
    EXPECT_TRUE(page.isModified());
    EXPECT_EQ(page.recordType(), recordtype::kCoordinateSystem);
    EXPECT_EQ(page.csibVersion(), 10.5);
    ASSERT_NE(geoid(), nullptr);
    EXPECT_EQ(geoid()->name(), "Test Grid");
    EXPECT_EQ(geoid()->shortName(), "Test Grid");
    EXPECT_EQ(dialogs.fileDialogs.back().request.filter, "Geoid Subgrid Files (*.sgd)|*.sgd|All Files (*.*)|*.*||");

    // The CSIB carries the grid: a page that loads the block finds it again.
    LoadedCoordinateSystem reloaded(factory, dialogs, files);
    reloaded.setDatabase(unopenedDatabase());
    ASSERT_TRUE(succeeded(reloaded.load(page.block())));
    EXPECT_TRUE(reloaded.hasEmbeddedGrid());
    CoordSys system(factory, dialogs);
    ASSERT_TRUE(system.attachRecord(reloaded.database(), reloaded.record()));
    std::array<double, 4> extents{};
    ASSERT_TRUE(system.geoidGridExtents(extents));
    EXPECT_EQ(extents, (std::array{51.0, 53.0, 8.0, 10.0}));

    dialogs.paths.push_back("/grids/back.sgd");
    reloaded.saveGeoidGrid();
    // If nothing had been saved, operator[] would create an empty entry and the comparison would
    // still fail, as the original holds 1026 bytes.
    EXPECT_EQ(files.files["/grids/back.sgd"], files.files["/grids/a.sgd"]);
}

TEST_F(GeoidGridTest, RefusedFilesLeaveThePageAsItWas)
{
    auto badSignature = gridFile(200);
    badSignature[15] = 'X';
    files.files["/big.sgd"] = gridFile(1027);
    files.files["/bad.sgd"] = badSignature;
    auto cut = gridFile(200);
    cut.resize(70);  // the signature, but the file ends within its extents
    files.files["/cut.sgd"] = cut;
    files.files["/ok.sgd"] = gridFile(200);
    struct Case {
        std::string path;
        std::string text;
        std::string caption;
    } cases[] = {
        {"/big.sgd",
         "The selected geoid grid file is larger than 1 KB in size, and is therefore too large to be embedded in the "
         "coordinate system. \nPlease read the online help for this dialog for more infomation.",
         "Geoid file too large"},
        {"/bad.sgd",
         "The selected file is not in Veradyn Grid Format, and therefore cannot be embedded into the coordinate "
         "system.",
         "Selected file not in correct format"},
        {"/cut.sgd",
         "The selected file is not in Veradyn Grid Format, and therefore cannot be embedded into the coordinate "
         "system.",
         "Selected file not in correct format"},
        {"/missing.sgd",
         "Rigwell was unable to open the specified geoid grid file. \nPlease check that the file exists and try again.",
         "Rigwell"},
    };
    // A copy, not a reference, so the bytes from before the refusals remain for the comparison
    // further down.
    const auto block = page.block();
    for (const auto& c : cases) {
        dialogs.shown.clear();
        apply(c.path);
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.path;
        EXPECT_EQ(dialogs.shown[0].text, c.text);
        EXPECT_EQ(dialogs.shown[0].caption, c.caption);
    }
    // A failed embedding: both messages, and nothing changes.
    factory.replaced[kProgIdGridGeoidRecord] = nullptr;
    dialogs.shown.clear();
    apply("/ok.sgd");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].caption, "Geoid Grid Embedding Process Failed");
    EXPECT_EQ(dialogs.shown[1].text, "Rigwell was unable to embed the geoid grid data into the loaded coordinate system");
    // Checked once, after the four refused files and the failed embedding, so a change left behind
    // by one of them would show here.
    EXPECT_EQ(page.block(), block);
    EXPECT_FALSE(page.hasEmbeddedGrid());
    EXPECT_FALSE(page.isModified());
    EXPECT_EQ(geoid(), nullptr);

    // Without geoid grid support the action should not have been offered.
    settings.set(CoordinateSettings::kCsib1050, false);
    dialogs.shown.clear();
    apply("/ok.sgd");
    EXPECT_EQ(dialogs.lastText(),
              "Internal Error: This operation should not have been allowed. Please notify Veradyn Support");
}

TEST_F(GeoidGridTest, NameOf32CharactersWithoutZeroIsTakenWhole)
{
    // 26 letters and 6 digits make 32 characters and leave no terminating zero, so the reader has
    // to stop by length.
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    files.files["/long.sgd"] = gridFile(300, name);
    EXPECT_EQ(geoidGridName(files.files["/long.sgd"]), name);
    apply("/long.sgd");
    ASSERT_NE(geoid(), nullptr);
    EXPECT_EQ(geoid()->name(), name);
}

TEST_F(GeoidGridTest, ClearingRemovesTheWholeGeoid)
{
    files.files["/a.sgd"] = gridFile(300);
    apply("/a.sgd");
    ASSERT_TRUE(page.hasEmbeddedGrid());

    // The answer is queued before the call. No must leave the grid in place and make
    // clearGeoidGrid() return false.
    dialogs.answers.push_back(MessageAnswer::No);
    EXPECT_FALSE(page.clearGeoidGrid(true));
    EXPECT_TRUE(page.hasEmbeddedGrid());
    EXPECT_EQ(dialogs.shown.back().caption, "Remove Geoid?");

    dialogs.answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(page.clearGeoidGrid(true));
    EXPECT_FALSE(page.hasEmbeddedGrid());
    EXPECT_EQ(geoid(), nullptr);
    LoadedCoordinateSystem reloaded(factory, dialogs, files);
    reloaded.setDatabase(unopenedDatabase());
    ASSERT_TRUE(succeeded(reloaded.load(page.block())));
    EXPECT_EQ(reloaded.record()->asCoordinateSystem()->geoid().value, nullptr);

    // Nothing left to remove, and nothing to save: the page stays as it is.
    const auto block = page.block();
    dialogs.shown.clear();
    EXPECT_FALSE(page.clearGeoidGrid(false));
    // The list was cleared just before the call, so index 1 is the second message of this one
    // attempt.
    EXPECT_EQ(dialogs.shown[1].text,
              "Internal Error: Rigwell was unable to remove the geoid grid from the current coordinate system.");
    EXPECT_EQ(page.block(), block);
    dialogs.paths.push_back("/out.sgd");
    page.saveGeoidGrid();
    EXPECT_EQ(dialogs.shown.back().text,
              "Internal Error: Could not extract geoid grid information from the loaded coordinate system.");
    // count() looks without creating an entry, which operator[] would do.
    EXPECT_EQ(files.files.count("/out.sgd"), 0u);
}

}  // namespace
}  // namespace rigwell::test
