/*
 * Checks the choice of CSIB version and geoid grid support in three places: the settings value,
 * the dialog that edits it, and a page that has to bring its loaded coordinate system into line
 * with a new choice. The dialog tests act on lists and boxes directly and read the result back.
 * The page tests first call load, which fills page and file, then run editSettings with a script
 * that plays the user; it updates the settings passed to it, the page and the file together.
 */
#include "CoordSysFixtures.h"
#include "RecordingHelp.h"
#include "coordsys/CoordinateSettings.h"
#include "coordsys/CoordinateSettingsDialog.h"
#include "coordsys/LoadedCoordinateSystem.h"
#include "base/HelpViewer.h"
#include "cscomponents/ICoordinateSystem.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

using namespace rigwell::cs;

TEST(CoordinateSettings, FromCapabilitiesAndCommandLine)
{
    struct Case {
        float highest;
        std::int32_t code;
        bool grids;
    } ranges[] = {{10.5F, 2, true}, {11.0F, 2, true}, {10.4F, 0, false}, {1.0F, 0, false}};
    // 10.5 as the highest version is the threshold: from there on the result is code 2 with grids,
    // while 10.4 falls back to code 0 without them.
    for (const auto& c : ranges) {
        CoordinateSettings s;
        s.fromVersionRange({1.0F, c.highest});
        EXPECT_EQ(s.versionCode(), c.code) << c.highest;
        EXPECT_EQ(s.geoidGridsSupported(), c.grids) << c.highest;
    }
    // Grids need both switches. The second one alone changes nothing: the version stays 1.0 and
    // grids stay off.
    const std::tuple<bool, bool, double, bool> lines[] = {
        {true, true, 10.5, true}, {true, false, 10.5, false}, {false, true, 1.0, false}};
    for (auto [csib1050, subgrid, version, grids] : lines) {
        CoordinateSettings s;
        s.fromCommandLine(csib1050, subgrid);
        EXPECT_EQ(s.csibVersion(), version);
        EXPECT_EQ(s.geoidGridsSupported(), grids);
    }
    CoordinateSettings s;
    // Grids are asked for but not kept, because the flag is dropped for this version.
    s.set(CoordinateSettings::kCsib110, true);
    EXPECT_EQ(s.csibVersion(), 1.1);
    EXPECT_FALSE(s.geoidGridsFlag());
}

// In these tests code 0 stands for v1.00 and code 2 for v10.50.
CoordinateSettings settings(std::int32_t code, bool grids)
{
    CoordinateSettings s;
    s.set(code, grids);
    return s;
}

std::vector<std::string> texts(const ChoiceList& list)
{
    std::vector<std::string> out;
    for (const auto& item : list.items())
        out.push_back(item.text);
    return out;
}

// For a known device the receiver type is fixed and the firmware is worked out backwards from the
// settings: code 2 with grids selects the newest range. Choosing a firmware works forwards and
// sets version and grid flag. The version list stays locked as long as the details box is
// unchecked.
TEST(CoordinateSettingsDialog, DeviceTypeTenOpensOnQ40WithTheGridRange)
{
    ScriptedDialogs dialogs;
    CoordinateSettingsDialog dialog(&dialogs, nullptr, 10, settings(2, true));
    EXPECT_EQ(dialog.receiverTypeList().selectedItem()->text, "Q40");
    EXPECT_FALSE(dialog.receiverTypeList().isEnabled());
    EXPECT_EQ(texts(dialog.firmwareList()), (std::vector<std::string>{"1.4x or older", "1.5x", "1.6x or newer"}));
    EXPECT_EQ(dialog.firmwareList().selectedItem()->text, "1.6x or newer");
    EXPECT_TRUE(dialog.firmwareList().isEnabled());
    EXPECT_FALSE(dialog.editDetailsBox().isChecked());
    EXPECT_TRUE(dialog.editDetailsBox().isEnabled());
    EXPECT_FALSE(dialog.versionList().isEnabled());
    EXPECT_EQ(dialog.versionList().selectedItem()->text, "v10.50");
    EXPECT_TRUE(dialog.geoidGridsBox().isChecked());
    EXPECT_TRUE(dialogs.shown.empty());

    // The user picks an older firmware: CSIB 1.00.
    dialog.firmwareList().chooseText("1.4x or older");
    EXPECT_EQ(dialog.code(), 0);
    EXPECT_FALSE(dialog.geoidFlag());
    EXPECT_EQ(dialog.versionList().selectedItem()->text, "v1.00");
}

// Without a known receiver there is no firmware to derive the settings from, so the details are
// open for editing and cannot be closed. Once a receiver type is chosen, the firmware range takes
// over again.
TEST(CoordinateSettingsDialog, AnyReceiverEditsTheDetailsAndPicksFirmwareRanges)
{
    ScriptedDialogs dialogs;
    CoordinateSettingsDialog dialog(&dialogs, nullptr, kAnyReceiver, settings(0, false));
    EXPECT_TRUE(dialog.receiverTypeList().isEnabled());
    EXPECT_TRUE(dialog.editDetailsBox().isChecked());
    EXPECT_FALSE(dialog.editDetailsBox().isEnabled());
    EXPECT_FALSE(dialog.firmwareList().isEnabled());
    EXPECT_EQ(texts(dialog.firmwareList()), (std::vector<std::string>{"Not Applicable"}));
    // The box follows the version: disabled for code 0 here, enabled for code 2 in the second
    // dialog.
    EXPECT_FALSE(dialog.geoidGridsBox().isEnabled());
    CoordinateSettingsDialog withGrids(&dialogs, nullptr, kAnyReceiver, settings(2, true));
    EXPECT_TRUE(withGrids.geoidGridsBox().isEnabled());
    EXPECT_TRUE(withGrids.geoidGridsBox().isChecked());

    ASSERT_TRUE(dialog.receiverTypeList().chooseText("Z3x-Z7x (Z3x/Z4x/Z5x/Z6x/Z71/Z72)"));
    EXPECT_FALSE(dialog.editDetailsBox().isChecked());
    ASSERT_TRUE(dialog.firmwareList().chooseText("4.05 - 4.11"));
    // The middle range shows that version and grids are separate: it has CSIB 10.50 but no grid
    // support.
    EXPECT_EQ(dialog.result().csibVersion(), 10.5);
    EXPECT_FALSE(dialog.result().geoidGridsSupported());
    EXPECT_FALSE(dialog.geoidGridsBox().isChecked());

    // Editing the details warns first; v1.00 then clears the geoid box for good.
    dialog.firmwareList().chooseText("4.12 and newer");
    EXPECT_TRUE(dialog.geoidGridsBox().isChecked());
    dialog.editDetailsBox().click();
    EXPECT_EQ(dialogs.shown.back().caption, "Please read carefully!");
    EXPECT_TRUE(dialog.versionList().isEnabled());
    dialog.versionList().chooseText("v1.00");
    EXPECT_FALSE(dialog.geoidGridsBox().isChecked());
    dialog.versionList().chooseText("v10.50");
    // Going back to v10.50 enables the box but does not restore the tick; the user has to click it
    // again.
    EXPECT_TRUE(dialog.geoidGridsBox().isEnabled());
    EXPECT_FALSE(dialog.result().geoidGridsSupported());
    dialog.geoidGridsBox().click();
    EXPECT_TRUE(dialog.result().geoidGridsSupported());
}

TEST(CoordinateSettingsDialog, HelpOpensTheDialogsTopic)
{
    RecordingHelp help;
    ScriptedDialogs dialogs;
    CoordinateSettingsDialog dialog(&dialogs, &help, 10, settings(0, false));
    dialog.helpButton().click();
    // Help opens one topic and leaves the dialog running.
    EXPECT_EQ(help.topics, std::vector<std::uint32_t>{199610});
    EXPECT_FALSE(dialog.hasEnded());
}

TEST(CoordinateSettingsDialog, UnknownDeviceTypeIsTreatedAsAnyReceiver)
{
    ScriptedDialogs dialogs;
    CoordinateSettingsDialog dialog(&dialogs, nullptr, 99, settings(2, false));
    // An unknown type is reported once, then the dialog carries on with the first entry and an
    // open receiver list.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Internal Error: Unidentified Receiver type!");
    EXPECT_EQ(dialogs.shown[0].caption, "Internal Error");
    EXPECT_EQ(dialog.receiverTypeList().selection(), 0);
    EXPECT_TRUE(dialog.receiverTypeList().isEnabled());
}

// The "Coord Sys Settings" action on a page holding a coordinate system.
struct SettingsChangeTest : ::testing::Test {
    TestFactory factory;
    ScriptedDialogs dialogs;
    MemoryFileSystem files;
    ScriptedModalDialogs modal;
    ApplicationFile file{[] { return kNow; }};
    // Declared after the three members it is constructed from.
    LoadedCoordinateSystem page{factory, dialogs, files};
    // Starts at CSIB 10.50 with grids, so a change to v1.00 takes both away.
    CoordinateSettings current = settings(2, true);

    // Takes the record along the whole path: check, write as 10.50, hand to the page, store in the
    // file. The database goes in first because the record is attached with the page's own. The
    // check has to run before flags() is read. A failing ASSERT leaves this helper but not the
    // test that called it.
    void load(const RecordPtr& record)
    {
        page.setDatabase(unopenedDatabase());
        CoordSys system(factory, dialogs);
        ASSERT_TRUE(system.attachRecord(page.database(), record));
        ASSERT_TRUE(system.checkReceiverSupport(true, true)) << system.errorText();
        std::vector<std::uint8_t> block;
        ASSERT_TRUE(system.GetCSIBBlob(10.5, block));
        page.takeNewCsib(CsibSource::Selection, true, block, system.flags(), false);
        page.store(file, current, false);
    }

    // Runs the action for an "Any Receiver" file, choosing a CSIB version in the dialog.
    bool changeTo(const char* version)
    {
        // The script runs inside editSettings, while the dialog is open. The cast relies on that
        // dialog being a CoordinateSettingsDialog, and kAnyReceiver makes its version list
        // editable from the start.
        modal.script = [version](PageDialog& d) {
            static_cast<CoordinateSettingsDialog&>(d).versionList().chooseText(version);
            d.ok();
        };
        return page.editSettings(current, kAnyReceiver, modal, nullptr, file, false);
    }
};

TEST_F(SettingsChangeTest, OkWithoutChangeLeavesThePageUntouched)
{
    load(zone());
    // Clears any mark left by load, so that a mark found afterwards must come from editSettings.
    file.setModified(false);
    modal.script = [](PageDialog& d) { d.ok(); };
    EXPECT_FALSE(page.editSettings(current, kAnyReceiver, modal, nullptr, file, false));
    EXPECT_EQ(modal.runs, 1);
    EXPECT_FALSE(page.isModified());
    EXPECT_FALSE(file.isModified());
    EXPECT_EQ(dialogs.shown.size(), 1u);  // only the question before the dialog
}

TEST_F(SettingsChangeTest, SwitchingToCsib100RemovesTheGridThenRewritesTheCsib)
{
    load(zone());
    files.files["/g.sgd"] = gridFile(300);
    // Queued as the answer to the file question that applyGeoidGrid asks; the page then reads this
    // path from the memory file system.
    dialogs.paths.push_back("/g.sgd");
    page.applyGeoidGrid(current);
    ASSERT_TRUE(page.hasEmbeddedGrid());

    // From here the list holds just the messages of the change, so their order can be checked by
    // index: the question, then the note about the grid.
    dialogs.shown.clear();
    EXPECT_TRUE(changeTo("v1.00"));
    EXPECT_EQ(current.csibVersion(), 1.0);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].caption, "Edit CSIB Settings with Coordinate System already loaded?");
    EXPECT_EQ(dialogs.shown[1].caption, "Geoid Grid removed.");
    EXPECT_FALSE(page.hasEmbeddedGrid());
    EXPECT_FALSE(page.isModified());  // stored at once
    CoordinateSystemHeader header;
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(file.isPresent(recordtype::kCoordinateSystem));
    // Read back from the file, not from the page, to show that the stored block itself was
    // rewritten as version 1.00.
    ASSERT_TRUE(file.readCoordinateSystem(recordtype::kCoordinateSystem, header, block));
    EXPECT_EQ(readCsibVersionField(block).version, 1.0);
    EXPECT_EQ(page.record()->asCoordinateSystem()->geoid().value, nullptr);
}

// A constant separation passes under 10.50, so load succeeds, but 1.00 cannot hold it. The change
// still counts as made and returns true; the coordinate system is removed from both page and file,
// so the two stay in step.
TEST_F(SettingsChangeTest, ACoordinateSystemTheNewVersionCannotHoldIsRemoved)
{
    auto z = zone();
    z->setGeoid(constantSeparation());
    load(z);
    EXPECT_TRUE(changeTo("v1.00"));
    EXPECT_EQ(dialogs.shown.back().caption, "Coordinate system being cleared");
    EXPECT_EQ(page.record(), nullptr);
    EXPECT_FALSE(file.isPresent(recordtype::kCoordinateSystem));
}

}  // namespace
}  // namespace rigwell::test
