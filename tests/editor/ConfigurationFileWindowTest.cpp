/*
 * Drives the configuration file window as a user would, through list clicks, double clicks and
 * buttons, and compares its lists and labels with the record set behind it. Contents lists the
 * pages whose records are in the file, and Available those that can be added; adding or removing a
 * page also changes the presence of its record. A page's values reach the record set when the page
 * is left, saved or transmitted. Page factories and options have to be set before the window
 * opens, and dialog answers queued before the action that asks. Notifications to the main window
 * and label changes are posted, so they show only after posts.runPending().
 */
#include "base/HelpViewer.h"
#include "editor/GeneralPage.h"
#include "editor/WindowTransmitter.h"

#include "EditorTestSupport.h"
#include "RecordingHelp.h"

#include <gmock/gmock.h>

#include <ostream>
#include <string>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class WindowTest : public EditorFixture {};

// --- A new file per device type ------------------------------------------------------------------

struct NewFileCase {
    DeviceType type;
    // Expected titles in list order; the comparison fails on a different order as well as on a
    // missing page.
    std::vector<std::string> available;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NewFileCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const NewFileCase& c, std::ostream* os) { *os << "device type " << c.type; }

class NewFileTest : public EditorFixture, public ::testing::WithParamInterface<NewFileCase> {};

TEST_P(NewFileTest, ListsFileInContentsAndEveryAllowedPageInAvailable)
{
    registerStandIns();
    auto& w = openNew(GetParam().type);
    ASSERT_TRUE(w.isOpened());

    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File"));
    EXPECT_EQ(w.contentsList().selection(), 0);
    EXPECT_THAT(texts(w.availableList()), ElementsAreArray(GetParam().available));
    EXPECT_EQ(w.positionLabel().text(), "(1 of 1)");
    EXPECT_EQ(w.pageTitleLabel().text(), "File");
    EXPECT_FALSE(w.addButton().isEnabled());
    EXPECT_FALSE(w.removeButton().isEnabled());
    EXPECT_EQ(w.caption(), "Configuration File");

    FileControlImage control{};
    ASSERT_TRUE(file.readFileControl(control));
    // Element 1 of the file control record holds the device type.
    EXPECT_EQ(control[1], GetParam().type);
    EXPECT_FALSE(file.isPresent(rt::kFileStorage));
    EXPECT_EQ(file.storedName(), "untitled");

    // Choosing an Available page offers Add, not Remove.
    w.availableList().click(0);
    // The two lists share one selection: a click in Available clears the one in Contents, and the
    // position label then says that the page shown is not part of the file.
    EXPECT_EQ(w.positionLabel().text(), "(not in file)");
    EXPECT_TRUE(w.addButton().isEnabled());
    EXPECT_FALSE(w.removeButton().isEnabled());
    EXPECT_EQ(w.contentsList().selection(), -1);
    EXPECT_EQ(w.currentPage()->recordType(), rt::kGeneralControls);
}

// The generator turns the device type into the test's name, such as DeviceType6. GoogleTest
// requires these names to be unique, so a second case for the same type would need another naming
// scheme. Type 0 has separate GPS and GLONASS pages where the other two types have a single SV
// Enable page.
INSTANTIATE_TEST_SUITE_P(
    DeviceTypes, NewFileTest,
    ::testing::Values(
        NewFileCase{0, {"General", "Serial", "Reference", "Alarm", "Logging", "SV Enable - GPS", "SV Enable - GLONASS", "Output",
                        "Antenna", "Device", "Static", "Coordinate System", "RTCM Input", "CMR Input",
                        "Time Activation", "WAAS", "Shutdown", "Antenna Model", "Position Mode"}},
        NewFileCase{2, {"General", "Serial", "Logging", "SV Enable", "Output"}},
        NewFileCase{6, {"General", "Serial", "Reference", "SV Enable", "Output", "Antenna", "Device", "Static",
                        "Coordinate System", "RTCM Input", "CMR Input", "WAAS", "Antenna Model", "Display Mode",
                        "Position Mode"}}),
    [](const ::testing::TestParamInfo<NewFileCase>& param) { return "DeviceType" + std::to_string(param.param.type); });

TEST_F(WindowTest, PagesOptionKeepsOnlyTheNamedRecordTypes)
{
    registerStandIns();
    // The option narrows only what can be added; the File page stays in Contents although it is
    // not among the pages kept.
    options.pages = "bc";
    auto& w = openNew(0);
    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File"));
    EXPECT_THAT(texts(w.availableList()), ElementsAre("General", "Serial"));
}

TEST_F(WindowTest, OriginalCoordinateSystemPageNeedsItsRecordAndInternalOnly)
{
    registerStandIns();
    prepareFetchedFile(0);
    // Two conditions must hold for this page. The record is made present here, so the first open
    // fails only on the missing internalOnly option, and the second open changes nothing but that
    // option.
    file.setPresence(rt::kOriginalCoordinateSystem, 0, true);
    open(OpenMode::FromReceiver);
    EXPECT_EQ(find(window->contentsList(), "Orig. Coordinate System"), -1);

    options.internalOnly = true;
    open(OpenMode::FromReceiver);
    EXPECT_EQ(find(window->contentsList(), "Orig. Coordinate System"), 1);
    EXPECT_NE(find(window->availableList(), "Test Mode"), -1);
}

TEST_F(WindowTest, DoubleClicksAddAndRemoveSingleInstancePages)
{
    keepOnlyPagesOf({rt::kGeneralControls});
    auto& w = openNew(0);
    // Looking the index up by title keeps the test independent of the order of the Available list.
    w.availableList().doubleClick(find(w.availableList(), "General"));

    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File", "General"));
    // A page with a single instance moves from one list to the other, so it must be gone from
    // Available; multi-instance pages leave a template behind instead.
    EXPECT_EQ(find(w.availableList(), "General"), -1);
    EXPECT_TRUE(file.isPresent(rt::kGeneralControls));
    EXPECT_EQ(w.positionLabel().text(), "(2 of 2)");
    EXPECT_TRUE(w.removeButton().isEnabled());
    EXPECT_TRUE(w.currentPage()->panel().controlsEnabled());

    // The new page's defaults reach the record set when it is stored.
    w.contentsList().click(0);
    GeneralControlsImage general{};
    ASSERT_TRUE(file.readGeneralControls(general));
    // Element 2 is the elevation mask, and 13 is the default that the new page brought with it.
    // Nobody typed it, so this shows that defaults are stored too.
    EXPECT_EQ(general[2], 13);

    w.contentsList().doubleClick(1);
    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File"));
    EXPECT_THAT(texts(w.availableList()), ::testing::Contains("General"));
    EXPECT_FALSE(file.isPresent(rt::kGeneralControls));
    EXPECT_EQ(w.positionLabel().text(), "(1 of 1)");
    // After removal the page is back in Available with its controls disabled, since it has no
    // record to edit.
    EXPECT_FALSE(w.pageOf(w.availableList(), find(w.availableList(), "General"))->panel().controlsEnabled());

    // The File page is never removed, by button or double click.
    w.contentsList().doubleClick(0);
    w.remove();
    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File"));
}

TEST_F(WindowTest, DisplayModePageCannotBeRemoved)
{
    registerStandIns();
    auto& w = openNew(6);
    w.availableList().doubleClick(find(w.availableList(), "Display Mode"));
    ASSERT_EQ(w.currentPage()->recordType(), rt::kReceiverMode);
    EXPECT_FALSE(w.removeButton().isEnabled());
    // A double click on a Contents item normally removes it. Here it must do nothing, just as the
    // Remove button is disabled.
    w.contentsList().doubleClick(w.contentsList().selection());
    EXPECT_TRUE(file.isPresent(rt::kReceiverMode));
    EXPECT_EQ(find(w.contentsList(), "Display Mode"), 1);
}

// --- Multi-instance pages ------------------------------------------------------------------------

TEST_F(WindowTest, ThreeRecordsAreListedAFourthIsAddedAndAFifthRefused)
{
    // Walks a multi-instance kind up to its limit: three records from the file, a fourth added, a
    // fifth refused. The limit for serial ports is therefore four, in slots 0 to 3.
    keepOnlyPagesOf({rt::kGeneralControls, rt::kSerialPort});
    registerTestKind(rt::kSerialPort);
    prepareFetchedFile(0);
    for (int i = 0; i < 3; ++i) {
        // The last element supplies the number in the page title, so the three records are listed
        // as Serial - 0 to Serial - 2.
        SerialPortImage port{2, 6, static_cast<std::uint8_t>(i)};
        file.writePrimary(i, port);
        file.setPresence(rt::kSerialPort, i, true);
    }
    auto& w = open(OpenMode::FromReceiver);

    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File", "Serial - 0", "Serial - 1", "Serial - 2"));
    // Pages of other kinds follow in the Available list.
    EXPECT_THAT(texts(w.availableList()), ::testing::IsSupersetOf({"General", "Serial"}));
    EXPECT_EQ(texts(w.availableList())[1], "Serial");
    // The entry in Available is a template without a slot, hence index -1. Its instance count
    // includes itself: three records plus the template make 4.
    RecordPage* templatePage = w.pageOf(w.availableList(), 1);
    EXPECT_EQ(templatePage->instanceIndex(), -1);
    EXPECT_EQ(templatePage->instanceCount(), 4);

    w.availableList().click(1);
    EXPECT_TRUE(w.addButton().click());
    // The new page is titled Serial - 0 although it sits in slot 3: the title follows the page's
    // value, which starts at its default, and not the slot.
    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File", "Serial - 0", "Serial - 1", "Serial - 2", "Serial - 0"));
    EXPECT_EQ(w.currentPage()->instanceIndex(), 3);
    EXPECT_TRUE(file.isPresent(rt::kSerialPort, 3));
    EXPECT_EQ(w.positionLabel().text(), "(5 of 5)");
    EXPECT_TRUE(dialogs.shown.empty());

    w.availableList().click(1);
    w.addButton().click();
    EXPECT_EQ(dialogs.lastText(), "Database limit reached. No more records of this type can be added.");
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown.back().caption, "Rigwell");
    EXPECT_EQ(w.contentsList().count(), 5);
    // Four records and the template. The refused add has left the count as it was.
    EXPECT_EQ(templatePage->instanceCount(), 5);
}

TEST_F(WindowTest, RemoveRenumbersTheRemainingRecordsInListOrder)
{
    // Record slots have to stay without gaps, so removing the middle record moves the later ones
    // down.
    keepOnlyPagesOf({rt::kGeneralControls, rt::kOutputMessage});
    registerTestKind(rt::kOutputMessage);
    prepareFetchedFile(0);
    addOutputRecord(0, 10);
    addOutputRecord(1, 11);
    addOutputRecord(2, 12);
    auto& w = open(OpenMode::FromReceiver);
    ASSERT_THAT(texts(w.contentsList()), ElementsAre("File", "Output - 10", "Output - 11", "Output - 12"));

    w.contentsList().click(2);
    EXPECT_TRUE(w.removeButton().click());

    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File", "Output - 10", "Output - 12"));
    // The selection keeps its position, which now belongs to the page that moved up, so the user
    // is not thrown back to the File page.
    EXPECT_EQ(w.contentsList().selection(), 2);
    OutputMessageImage image{};
    ASSERT_TRUE(file.readOutputMessage(0, image));
    EXPECT_EQ(image[2], 10);
    ASSERT_TRUE(file.readOutputMessage(1, image));
    // Output 12 has moved from slot 2 to slot 1. Its old slot must then be marked absent, or the
    // record would be in the file twice.
    EXPECT_EQ(image[2], 12);
    EXPECT_TRUE(file.isPresent(rt::kOutputMessage, 1));
    EXPECT_FALSE(file.isPresent(rt::kOutputMessage, 2));
    EXPECT_EQ(w.pageOf(w.contentsList(), 2)->instanceIndex(), 1);
    // Two remaining records plus the template.
    EXPECT_EQ(w.pageOf(w.availableList(), find(w.availableList(), "Output"))->instanceCount(), 3);
}

TEST_F(WindowTest, OutputPagesOfInternalMessagesAreHiddenAndSurviveARenumbering)
{
    registerTestKind(rt::kOutputMessage);
    prepareFetchedFile(0);
    addOutputRecord(0, 10);
    addOutputRecord(1, 50);  // 47 or more: always hidden
    addOutputRecord(2, 30);  // CONTROLS: hidden without /internalonly
    addOutputRecord(3, 36);  // CAN: hidden without /internalonly
    addOutputRecord(4, 11);
    auto& w = open(OpenMode::FromReceiver);
    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File", "Output - 10", "Output - 11"));
    ASSERT_EQ(w.hiddenPages().size(), 3U);

    // Removes Output - 10, the record in slot 0, which forces the four others to be renumbered.
    w.contentsList().click(1);
    w.remove();

    // The listed record comes first, the hidden ones follow it in the next slots: nothing of the
    // file is lost, and each hidden page names the slot its record now has.
    std::vector<int> types;
    for (int i = 0; i < 5; ++i) {
        OutputMessageImage image{};
        // Presence is tested before reading, and -1 marks a slot without a record. Five records
        // less one leaves slot 4 empty.
        types.push_back(file.isPresent(rt::kOutputMessage, i) && file.readOutputMessage(i, image) ? image[2] : -1);
    }
    EXPECT_THAT(types, ElementsAre(11, 50, 30, 36, -1));
    std::vector<int> hiddenSlots;
    for (const RecordPage* page : w.hiddenPages())
        hiddenSlots.push_back(page->instanceIndex());
    // The hidden records 50, 30 and 36 came from slots 1, 2 and 3 and end there again, because the
    // one listed record, 11, takes slot 0.
    EXPECT_THAT(hiddenSlots, ElementsAre(1, 2, 3));
}

TEST_F(WindowTest, InternalOnlyListsControlsOutputPages)
{
    registerTestKind(rt::kOutputMessage);
    options.internalOnly = true;
    prepareFetchedFile(0);
    addOutputRecord(0, 30);
    addOutputRecord(1, 36);
    // 47 is the lowest number that stays hidden even with internalOnly, so this checks the edge of
    // that rule.
    addOutputRecord(2, 47);
    auto& w = open(OpenMode::FromReceiver);
    EXPECT_THAT(texts(w.contentsList()), ElementsAre("File", "Output - 30", "Output - 36"));
    EXPECT_EQ(w.hiddenPages().size(), 1U);
}

TEST_F(WindowTest, RelabelNotificationRenamesTheContentsItemsAfterTheEvent)
{
    registerTestKind(rt::kOutputMessage);
    prepareFetchedFile(0);
    addOutputRecord(0, 10);
    auto& w = open(OpenMode::FromReceiver);
    w.contentsList().click(1);
    // The cast is valid only because registerTestKind makes this kind's pages TestMultiPage
    // objects.
    auto* page = static_cast<TestMultiPage*>(w.currentPage());

    page->valueList().choose(4);
    EXPECT_EQ(w.contentsList().items()[1].text, "Output - 10");  // posted, not yet handled
    posts.runPending();
    // The item is renamed in place: selection and current page stay, and the title above the page
    // follows the new label.
    EXPECT_EQ(w.contentsList().items()[1].text, "Output - 4");
    EXPECT_EQ(w.contentsList().selection(), 1);
    EXPECT_EQ(w.pageTitleLabel().text(), "Output - 4");
}

// --- The Reference page and the Display Mode follow-up -------------------------------------------

class DisplayModeFollowUpTest : public EditorFixture {
protected:
    void SetUp() override
    {
        registerStandIns();
        // A Reference stand-in that stores the Receiver Mode record with autobase on, as the real
        // page does with "Enable Autobase" checked.
        registry.setFactory(rt::kReferenceNode, [](PageHost& host, const PageKind& kind) {
            auto page = std::make_unique<TestSinglePage>(host, kind);
            // The callback receives the page as an argument, so it need not capture the pointer
            // that is about to be handed over. Writing the image and marking it present are
            // separate calls, and the presence is what makes Display Mode part of the file.
            page->onStore = [](TestSinglePage& self) {
                ReceiverModeImage mode{38, 10, 0, 1};
                self.records().writeReceiverMode(mode);
                self.records().setPresence(rt::kReceiverMode, 0, true);
            };
            return page;
        });
    }
};

TEST_F(DisplayModeFollowUpTest, LeavingTheReferencePageForContentsMovesDisplayModeIntoTheFile)
{
    auto& w = openNew(6);
    w.availableList().doubleClick(find(w.availableList(), "Reference"));
    ASSERT_EQ(w.currentPage()->recordType(), rt::kReferenceNode);
    EXPECT_GE(static_cast<TestSinglePage*>(w.currentPage())->reloads, 1);

    // Leaving the Reference page stores it, which makes the Receiver Mode record present. The
    // window must then move Display Mode from Available to Contents, after File and Reference, and
    // still end on the File page that was clicked.
    w.contentsList().click(0);  // back to File

    EXPECT_EQ(find(w.availableList(), "Display Mode"), -1);
    EXPECT_EQ(find(w.contentsList(), "Display Mode"), 2);
    EXPECT_EQ(w.currentPage()->recordType(), rt::kFileControl);
    EXPECT_EQ(w.contentsList().selection(), 0);
    EXPECT_FALSE(w.addButton().isEnabled());
    // Moving the page must not show it: its panel would otherwise lie over the page the user
    // chose.
    EXPECT_FALSE(w.pageOf(w.contentsList(), 2)->panel().isShown());
}

TEST_F(DisplayModeFollowUpTest, LeavingTheReferencePageForAvailableKeepsTheUsersChoice)
{
    auto& w = openNew(6);
    w.availableList().doubleClick(find(w.availableList(), "Reference"));
    // The same move now happens while a click in Available is being handled, so that list loses an
    // item in the middle of the selection. The clicked page, Static, has to remain the current
    // one.
    w.availableList().click(find(w.availableList(), "Static"));

    EXPECT_NE(find(w.contentsList(), "Display Mode"), -1);
    ASSERT_NE(w.currentPage(), nullptr);
    EXPECT_EQ(w.currentPage()->fixedTitle(), "Static");
    EXPECT_EQ(w.availableList().selection(), find(w.availableList(), "Static"));
    EXPECT_EQ(w.positionLabel().text(), "(not in file)");
    RecordPage* displayMode = w.pageOf(w.contentsList(), find(w.contentsList(), "Display Mode"));
    EXPECT_FALSE(displayMode->panel().isShown());
}

TEST_F(DisplayModeFollowUpTest, ChoosingDisplayModeItselfShowsItInTheFile)
{
    auto& w = openNew(6);
    w.availableList().doubleClick(find(w.availableList(), "Reference"));
    // The hardest order: the clicked item itself leaves the list as the Reference page is stored.
    w.availableList().click(find(w.availableList(), "Display Mode"));

    // The follow-up moved the chosen page into the file: it is shown there, not lost from view.
    ASSERT_NE(w.currentPage(), nullptr);
    EXPECT_EQ(w.currentPage()->recordType(), rt::kReceiverMode);
    EXPECT_TRUE(w.currentPage()->panel().isShown());
    EXPECT_EQ(w.contentsList().selection(), find(w.contentsList(), "Display Mode"));
    EXPECT_EQ(w.availableList().selection(), -1);
    // File, Reference and Display Mode are in the file, so the page is the third of three. Remove
    // stays disabled, as for any Display Mode page in the file.
    EXPECT_EQ(w.positionLabel().text(), "(3 of 3)");
    EXPECT_FALSE(w.removeButton().isEnabled());
}

// --- Construction, caption, names ----------------------------------------------------------------

TEST_F(WindowTest, UnknownDeviceTypeOpensAsAnyReceiver)
{
    prepareFetchedFile(99);
    auto& w = open(OpenMode::FromReceiver);
    ASSERT_TRUE(w.isOpened());
    EXPECT_EQ(dialogs.lastText(), "This receiver this file is intended for is not recognized.\n"
                                  "The file will be opened as a general \"Any Receiver\" file, and may offer\n"
                                  "some configuration settings not available on the receiver.");
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Information);
    // The type is changed in the record set as well as in the window, so 99 is replaced by 0 and a
    // later save would write the general type.
    FileControlImage control{};
    file.readFileControl(control);
    EXPECT_EQ(control[1], 0);
    EXPECT_EQ(w.capabilities().code(), 0);
}

TEST_F(WindowTest, FetchedFileTakesItsStoredNameInLowerCase)
{
    prepareFetchedFile(0, "SiteA");
    auto& w = open(OpenMode::FromReceiver);
    // The stored name gets the .cfg extension. The caption still shows no path, since a fetched
    // file has no place on disk yet.
    EXPECT_EQ(w.location().fileName, "sitea.cfg");
    EXPECT_EQ(w.caption(), "Configuration File");
}

TEST_F(WindowTest, StartFolderComesFromSettingsOrBesideTheProgramFolder)
{
    openNew(0);
    EXPECT_EQ(window->location().directory, "/opt/rigwell/appfiles/");
    // Destroying the window writes its folder to the settings, which the next line checks. It also
    // has to happen before the setting is changed below, or it would overwrite the new value.
    window.reset();
    EXPECT_EQ(settings.string("Dirs", "App Files"), "/opt/rigwell/appfiles/");

    settings.writeString("Dirs", "App Files", "/data/cfg/");
    openNew(0);
    EXPECT_EQ(window->location().directory, "/data/cfg/");

    // An empty setting counts as not set, so the folder is worked out from the program's path
    // again.
    settings.writeString("Dirs", "App Files", "");
    auto s = services();
    // This path has no parent folder above the program's own, so there is nothing to derive from
    // and the result is empty.
    s.executablePath = "/rigwell";
    ConfigurationFileWindow shortPath(s, OpenMode::New);
    EXPECT_EQ(shortPath.location().directory, "");

    s.executablePath = "/opt/rigwell/bin/rigwell";
    s.homeFolder = "/home/user";
    // The derived folder does not exist here, so the home folder is used instead, with a closing
    // slash added.
    s.folderExists = [](const std::string&) { return false; };
    ConfigurationFileWindow noFolder(s, OpenMode::New);
    EXPECT_EQ(noFolder.location().directory, "/home/user/");
}

TEST(WindowNames, CaptionIsShortenedFrom41Characters)
{
    const std::string forty = "/home/user/configurations/site/a123.cfg";  // 39
    // The path itself has 39 characters, so adding one gives the longest caption path that is
    // still shown whole.
    ASSERT_EQ(forty.size() + 1, 40U);
    EXPECT_EQ(ConfigurationFileWindow::captionFor(forty + "x"), "Configuration File: " + forty + "x");
    // With 41 characters the search starts at position 4 and finds the slash at 5, so the tail is
    // /user/configurations and the rest. The head is the first three characters. The next path has
    // 58 characters: the search starts at 21 and finds the slash before 2024 at 23.
    const std::string fortyOne = forty + "xy";
    // The tail starts at the first "/" at or after position length - 37.
    EXPECT_EQ(ConfigurationFileWindow::captionFor(fortyOne), "Configuration File: /ho.../user/configurations/site/a123.cfgxy");
    EXPECT_EQ(ConfigurationFileWindow::captionFor("/home/surveyor/projects/2024/harbour/base-station/east.cfg"),
              "Configuration File: /ho.../2024/harbour/base-station/east.cfg");
    // With 46 characters the search starts at 9 and finds no slash, so the whole path follows the
    // dots and the caption ends up longer than the path.
    const std::string noSlash = "/" + std::string(45, 'a');
    EXPECT_EQ(ConfigurationFileWindow::captionFor(noSlash), "Configuration File: /aa..." + noSlash);
}

TEST(WindowNames, FileNameRule)
{
    struct Case {
        const char* name;
        const char* current;
        const char* expected;
    };
    // Whatever follows the last dot of the name gives way to the extension of the current name, in
    // its own case, or to .cfg if that has none. The last case shows that the dot is looked for in
    // the whole current name, folders included, so everything after dir is taken over.
    for (const Case& c : {Case{"untitled", "", "untitled.cfg"}, Case{"base", "old.txt", "base.txt"},
                          Case{"a.b.c", "x.cfg", "a.b.cfg"}, Case{"site.", "x.CFG", "site.CFG"},
                          Case{"power_up", "dir.v2/x", "power_up.v2/x"}})
        EXPECT_EQ(ConfigurationFileWindow::fileNameRule(c.name, c.current), c.expected) << c.name << " " << c.current;
}

// --- Save, Close, Transmit, Help -----------------------------------------------------------------

class SavedFileTest : public EditorFixture {
protected:
    // Writes the prepared records to the scripted disk and names that file as the input, so
    // opening from file reads it without a dialog.
    void SetUp() override
    {
        prepareFetchedFile(0, "base");
        writeDiskFile("/data/cfg/base.cfg");
        openOptions.inputFile = "/data/cfg/base.cfg";
    }

    GeneralPage& addGeneral(ConfigurationFileWindow& w)
    {
        w.availableList().doubleClick(find(w.availableList(), "General"));
        return *static_cast<GeneralPage*>(w.currentPage());
    }
};

TEST_F(SavedFileTest, SaveAsksBeforeOverwritingAndStampsTheTime)
{
    auto& w = open(OpenMode::FromFile);
    ASSERT_TRUE(w.isOpened());
    EXPECT_EQ(w.caption(), "Configuration File: /data/cfg/base.cfg");
    EXPECT_EQ(w.location().fileName, "base.cfg");
    addGeneral(w).control<ChoiceList>("elevationMask").choose(20);
    const auto before = disk.files["/data/cfg/base.cfg"];

    // Answers are queued before the call that asks for them. No makes save() return false and
    // leaves the file on disk as it was.
    dialogs.answers.push_back(MessageAnswer::No);
    EXPECT_FALSE(w.save());
    EXPECT_EQ(dialogs.lastText(), "Application file \"base.cfg\" exists.\n\nDo you want to overwrite it?");
    EXPECT_EQ(dialogs.shown.back().buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Question);
    EXPECT_EQ(disk.files["/data/cfg/base.cfg"], before);

    dialogs.answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(w.save());
    // The window already knows its file, so overwriting it needs no Save dialog.
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    EXPECT_FALSE(file.isModified());
    EXPECT_NE(disk.files["/data/cfg/base.cfg"], before);

    // What is on disk now: the new elevation mask and the save's time stamp.
    ApplicationFile reread{[] { return LocalDateTime{}; }};
    Container reader(reread, dialogs);
    ASSERT_TRUE(reader.readImage(disk.files["/data/cfg/base.cfg"]));
    GeneralControlsImage general{};
    ASSERT_TRUE(reread.readGeneralControls(general));
    EXPECT_EQ(general[2], 20);
    FileStorageImage storage{};
    ASSERT_TRUE(reread.readFileStorage(storage));
    // The year is stored as its distance from 1900, so 2024 would be stored as 124.
    EXPECT_EQ(storage[10], kNow.year - 1900);
    EXPECT_EQ(storage[13], kNow.hour);
    EXPECT_EQ(storage[14], kNow.minute);

    // Unmodified: saved again without a question.
    const auto questions = dialogs.shown.size();
    EXPECT_TRUE(w.save());
    EXPECT_EQ(dialogs.shown.size(), questions);
}

// A page whose values cannot reach the record set (it is busy) says so, and nothing is saved.
TEST_F(SavedFileTest, APageThatCannotBeStoredStopsTheSave)
{
    auto& w = open(OpenMode::FromFile);
    addGeneral(w).control<ChoiceList>("elevationMask").choose(20);
    const auto before = disk.files["/data/cfg/base.cfg"];
    // While the record set is busy it takes no values, so storing the page fails. The save has to
    // stop there, before it asks for a path, or it would write the old values as if they were the
    // new ones.
    file.setBusy(true);
    EXPECT_FALSE(w.save(true));
    file.setBusy(false);
    EXPECT_EQ(dialogs.lastText(), RecordPage::kNotStoredText);
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    EXPECT_EQ(disk.files["/data/cfg/base.cfg"], before);
}

TEST_F(SavedFileTest, SavingANewFileAsksForANameAndMakesItAFileFromDisk)
{
    auto& w = openNew(0);
    // The path is entered without an extension, and .cfg is added before the file is written. From
    // then on the window behaves as if it had opened that file from disk.
    dialogs.paths.push_back("/data/cfg/newsite");
    ASSERT_TRUE(w.save());
    ASSERT_EQ(dialogs.fileDialogs.size(), 1U);
    EXPECT_TRUE(dialogs.fileDialogs[0].save);
    EXPECT_EQ(dialogs.fileDialogs[0].request.directory, "/opt/rigwell/appfiles/");
    EXPECT_EQ(w.openMode(), OpenMode::FromFile);
    EXPECT_EQ(w.location().fileName, "newsite.cfg");
    EXPECT_EQ(w.caption(), "Configuration File: /data/cfg/newsite.cfg");
    EXPECT_TRUE(disk.files.count("/data/cfg/newsite.cfg"));
    EXPECT_FALSE(file.isModified());
}

TEST_F(SavedFileTest, CloseWithYesSavesAndNotifiesTheMainWindow)
{
    auto& w = open(OpenMode::FromFile);
    addGeneral(w).control<ChoiceList>("pdopMask").choose(9);
    // One answer is enough: Yes to the question about changes also covers overwriting, and no
    // second question follows.
    dialogs.answers.push_back(MessageAnswer::Yes);

    EXPECT_TRUE(w.closeButton().click());
    EXPECT_TRUE(w.isClosed());
    EXPECT_EQ(dialogs.lastText(), "Application file \"base.cfg\" has been modified.\n\nDo you want to save the changes?");
    EXPECT_EQ(dialogs.shown.back().buttons, MessageButtons::YesNoCancel);
    // Closing empties both lists and drops the current page, so page pointers taken earlier are no
    // longer usable.
    EXPECT_EQ(w.contentsList().count(), 0);
    EXPECT_EQ(w.availableList().count(), 0);
    EXPECT_EQ(w.currentPage(), nullptr);
    EXPECT_TRUE(closedFlags.empty());  // posted
    posts.runPending();
    EXPECT_THAT(closedFlags, ElementsAre(false));

    ApplicationFile reread{[] { return LocalDateTime{}; }};
    Container reader(reread, dialogs);
    ASSERT_TRUE(reader.readImage(disk.files["/data/cfg/base.cfg"]));
    GeneralControlsImage general{};
    ASSERT_TRUE(reread.readGeneralControls(general));
    EXPECT_EQ(general[4], 9);
}

TEST_F(SavedFileTest, CloseWithNoLosesTheChangesAndCancelKeepsTheWindow)
{
    auto& w = open(OpenMode::FromFile);
    addGeneral(w).control<ChoiceList>("pdopMask").choose(9);
    const auto before = disk.files["/data/cfg/base.cfg"];

    // Cancel leaves the window open with both of its pages and posts no notification, even after
    // the queue is run.
    dialogs.answers.push_back(MessageAnswer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isClosed());
    EXPECT_EQ(w.contentsList().count(), 2);
    posts.runPending();
    EXPECT_TRUE(closedFlags.empty());

    // No closes without writing, yet the main window is still told.
    dialogs.answers.push_back(MessageAnswer::No);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(disk.files["/data/cfg/base.cfg"], before);
    posts.runPending();
    EXPECT_THAT(closedFlags, ElementsAre(false));
}

TEST_F(SavedFileTest, NewFileQuestionHasNoName)
{
    auto& w = openNew(0);
    dialogs.answers.push_back(MessageAnswer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(dialogs.lastText(), "Would you like to save this application file?");
}

// The main window's file flows serve one window after another: the file opened before must never be
// the target of a new or fetched file that comes after it.
TEST_F(SavedFileTest, NewOrFetchedFileAfterAnOpenedOneAsksWhereToSaveAndLeavesTheOtherFile)
{
    const std::vector<std::pair<const char*, bool>> cases = {{"new file", false}, {"fetched file", true}};
    for (const auto& [what, fetched] : cases) {
        SCOPED_TRACE(what);
        // The command line's file first, then through the Open dialog.
        dialogs.paths.push_back("/data/cfg/base.cfg");
        ASSERT_TRUE(open(OpenMode::FromFile).isOpened());
        ASSERT_TRUE(window->close());
        window.reset();  // writes its folder, /data/cfg/, as the next window's start folder
        // The first round takes its file from the command line and leaves the queued path unused.
        // Clearing the dialogs keeps that path from answering the Save dialog below, which is
        // meant to be cancelled.
        dialogs = ScriptedDialogs{};
        const auto before = disk.files["/data/cfg/base.cfg"];

        if (fetched)
            prepareFetchedFile(20, "Rover");
        auto& w = fetched ? open(OpenMode::FromReceiver) : openNew(20);
        ASSERT_TRUE(w.isOpened());
        EXPECT_FALSE(w.location().hasFileName);
        addGeneral(w);

        // Yes with the Save dialog cancelled: nothing is written and the window stays.
        dialogs.answers.push_back(MessageAnswer::Yes);
        // No path is queued, which the scripted dialog treats as a cancel. Close then has to fail,
        // or the changes would be lost after the user asked to save them.
        EXPECT_FALSE(w.close());
        EXPECT_EQ(dialogs.lastText(), "Would you like to save this application file?");
        ASSERT_EQ(dialogs.fileDialogs.size(), 1U);
        EXPECT_TRUE(dialogs.fileDialogs[0].save);
        EXPECT_EQ(dialogs.fileDialogs[0].request.directory, "/data/cfg/");
        // The suggestion is the stored name in its own case, without an extension.
        EXPECT_EQ(dialogs.fileDialogs[0].request.fileName, fetched ? "Rover" : "untitled");
        EXPECT_EQ(disk.files.size(), 1U);

        // Yes with a name chosen: that file is written, the other one stays byte for byte.
        dialogs.answers.push_back(MessageAnswer::Yes);
        dialogs.paths.push_back("/data/cfg/second.cfg");
        EXPECT_TRUE(w.close());
        EXPECT_EQ(disk.files["/data/cfg/base.cfg"], before);
        EXPECT_TRUE(disk.files.count("/data/cfg/second.cfg"));
        window.reset();
        // Puts the disk back to one file, which the size check in the next round relies on.
        disk.files.erase("/data/cfg/second.cfg");
    }
}

TEST_F(WindowTest, WindowDestroyedWithoutCloseStillNotifies)
{
    openNew(0);
    // The main window counts on hearing of each window's end, so the destructor has to post the
    // notification when close() was never called.
    window.reset();
    posts.runPending();
    EXPECT_THAT(closedFlags, ElementsAre(false));
}

// Keeps the completion callback instead of calling it, so that a test decides when the
// transmission ends and can look at the window while it is still running.
class RecordingTransmitter : public WindowTransmitter {
public:
    std::function<void()> finished;
    int starts = 0;
    bool startTransmission(std::function<void()> done) override
    {
        ++starts;
        finished = std::move(done);
        return true;
    }
};

TEST_F(WindowTest, TransmitStoresThePageAndRunsTheFlowOnceAtATime)
{
    RecordingTransmitter transmitter;
    auto s = services();
    s.transmitter = &transmitter;
    window = std::make_unique<ConfigurationFileWindow>(s, OpenMode::New);
    window->show();
    window->availableList().doubleClick(0);
    window->currentPage()->control<ChoiceList>("pdopMask").choose(3);

    // The page is still being edited when Transmit is clicked. Its value must be in the record set
    // before the transmission starts, or the old one would be sent.
    window->transmitButton().click();
    EXPECT_EQ(transmitter.starts, 1);
    EXPECT_TRUE(window->isTransmitting());
    GeneralControlsImage general{};
    ASSERT_TRUE(file.readGeneralControls(general));
    EXPECT_EQ(general[4], 3);

    // A second request during a transmission is ignored. Only the callback ends the busy state.
    window->transmit();
    EXPECT_EQ(transmitter.starts, 1);
    transmitter.finished();
    EXPECT_FALSE(window->isTransmitting());
}

TEST_F(WindowTest, EditOnlyHidesAndIgnoresTransmit)
{
    RecordingTransmitter transmitter;
    options.editOnly = true;
    auto s = services();
    s.transmitter = &transmitter;
    window = std::make_unique<ConfigurationFileWindow>(s, OpenMode::New);
    window->show();
    EXPECT_FALSE(window->transmitButton().isVisible());
    // Hiding the button is not enough, since the method can be called directly; it has to check
    // the option itself.
    window->transmit();
    EXPECT_EQ(transmitter.starts, 0);
}

TEST_F(WindowTest, HelpOpensThePageTopic)
{
    RecordingHelp help;
    auto s = services();
    s.help = &help;
    window = std::make_unique<ConfigurationFileWindow>(s, OpenMode::New);
    window->show();
    window->helpButton().click();
    window->availableList().click(0);
    window->help();
    // The topic follows the page on display: first the File page, then the first Available page,
    // which needs no record in the file to have help.
    EXPECT_THAT(help.topics, ElementsAre(0x20000u + 89, 0x20000u + 90));
    EXPECT_EQ(window->helpContext(), 0x20000u + 90);
}

}  // namespace
}  // namespace rigwell::test
