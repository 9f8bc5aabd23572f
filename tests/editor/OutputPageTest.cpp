/*
 * Tests the Output page, which edits an Output Message record, and the dialogs behind its settings
 * button. The message type and the device type's rule set decide which rows show and what the
 * port, rate and subtype lists offer, so many tests choose a message type first and then check
 * what followed. A test starts either from a new file with the page added or from a prepared file
 * with one record, and storedAfterLeaving() moves to another page to have the record stored. The
 * page's copy may differ from the file's, as with NMEA sentences, so both are checked. Page
 * references are valid only while their window exists.
 */
#include "EditorTestSupport.h"

#include "editor/HeadingAdjustmentDialog.h"
#include "editor/OutputPage.h"
#include "editor/RtcmCorrectionsDialog.h"
#include "editor/Rt17FlagsDialog.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Two ways to reach the page and short accessors for its controls. The returned page belongs to
// the window, so it must not be used once the window is reset or replaced.
class OutputPageTest : public EditorFixture {
protected:
    // A new file of the device type with a new Output page added and shown.
    OutputPage& addOutputPage(DeviceType type)
    {
        auto& w = openNew(type);
        w.availableList().click(find(w.availableList(), "Output"));
        w.add();
        // Relies on add() making the new page the current one; the cast itself checks nothing.
        return *static_cast<OutputPage*>(w.currentPage());
    }

    // A fetched file of the device type holding one Output Message record, its page shown.
    OutputPage& openOutput(DeviceType type, const OutputMessageImage& record)
    {
        // The file is filled before the window is created, so that the window finds the record
        // when it builds its contents list. Presence is set apart from the bytes, and the modified
        // flag is cleared last so that a test can tell its own changes from this setup.
        prepareFetchedFile(type);
        file.writeRecord(recordtype::kOutputMessage, 0, record);
        file.setPresence(rt::kOutputMessage, 0, true);
        file.setModified(false);
        ConfigurationWindowServices s = services();
        window = std::make_unique<ConfigurationFileWindow>(s, OpenMode::FromReceiver);
        window->show();
        // The record's page is the second in the contents list. Its title depends on the message
        // type, so the title is read from the page and then used to find the row to click.
        window->contentsList().click(find(window->contentsList(), window->pagesOf(window->contentsList())[1]->title()));
        return *static_cast<OutputPage*>(window->currentPage());
    }

    // Leaves the page, which stores it, and reads the record back.
    OutputMessageImage storedAfterLeaving(int index = 0)
    {
        window->contentsList().click(0);
        OutputMessageImage image{};
        EXPECT_TRUE(file.readOutputMessage(index, image));
        return image;
    }

    static ChoiceList& list(OutputPage& page, const std::string& id) { return page.control<ChoiceList>(id); }
    // Returns "(none)" for a list without a selection, which lets a test compare that state like
    // any other text.
    static std::string selected(OutputPage& page, const std::string& id)
    {
        const ChoiceItem* item = list(page, id).selectedItem();
        return item != nullptr ? item->text : std::string("(none)");
    }
    // Keeps the list's order, which the tests check along with the contents.
    static std::vector<std::string> itemTexts(const ChoiceList& list)
    {
        std::vector<std::string> out;
        for (const ChoiceItem& item : list.items())
            out.push_back(item.text);
        return out;
    }
    // Pairs each text with its stored value, needed for ports because the value is not always the
    // position in the list.
    static std::vector<std::pair<std::string, int>> items(const ChoiceList& list)
    {
        std::vector<std::pair<std::string, int>> out;
        for (const ChoiceItem& item : list.items())
            out.emplace_back(item.text, item.value);
        return out;
    }
    // A row counts as shown only if the control is visible and so is its label, when it has one.
    static bool rowShown(OutputPage& page, const std::string& id)
    {
        Control& control = *page.panel().find(id);
        return control.isVisible() && (control.labelledBy() == nullptr || control.labelledBy()->isVisible());
    }
};

TEST_F(OutputPageTest, NewPageIsAllPortsOffWithItsRowsHidden)
{
    OutputPage& page = addOutputPage(0);
    EXPECT_EQ(selected(page, "messageType"), "All Ports Off");
    for (const char* id : {"port", "frequency", "offset", "subtype", "version", "settings", "limitBandwidth", "bandwidth"})
        EXPECT_FALSE(rowShown(page, id)) << id;
    EXPECT_EQ(page.title(), "Output - All Off");
    // Without /internalonly the machine-control messages are not offered.
    EXPECT_THAT(itemTexts(list(page, "messageType")),
                ElementsAre("All Ports Off", "Port Off", "CMR", "GSOF", "NMEA", "RT17", "RTCM", "1 PPS"));
}

TEST_F(OutputPageTest, NmeaSentenceOpensAsNmeaWithItsSubtypeAndIsStoredAsItsType)
{
    // Byte 2 is the message type, here 7 for GGK; byte 3 = 1 is "Port 2", as ports count from 0.
    OutputPage& page = openOutput(0, OutputMessageImage{7, 8, 7, 1, 5, 0, 0, 0, 0, 0});
    EXPECT_EQ(selected(page, "messageType"), "NMEA");
    EXPECT_EQ(selected(page, "subtype"), "GGK");
    EXPECT_EQ(selected(page, "port"), "Port 2");
    EXPECT_EQ(page.title(), "Output - NMEA");
    EXPECT_FALSE(page.isModified());
    // Rule set 0 offers every sentence but PRC, REF, TSN and TSS, in the page's order.
    EXPECT_THAT(itemTexts(list(page, "subtype")),
                ElementsAre("ADV", "AVR", "BETA", "GGA", "GGK", "GGK Sync", "GSA", "GST", "GSV", "HDT", "PIO", "PJK",
                            "PJT", "ROT", "VGK", "VHD", "VTG", "ZDA"));

    // Any edit would do; it makes the page store its record, which shows the way back from the
    // page's form to the file's.
    list(page, "offset").choose(4);
    OutputMessageImage stored = storedAfterLeaving();
    EXPECT_EQ(stored[2], 7);
    EXPECT_EQ(stored[5], 4);
    // In the page, NMEA is a single message type and the sentence code 7 sits in the option byte.
    // In the file the code goes back to byte 2 and the option byte is 0, so the 7 must not be left
    // there.
    EXPECT_EQ(stored[6], 0);
    // The page keeps its own form.
    EXPECT_EQ(page.record()[2], messagetype::kNmea);
    EXPECT_EQ(page.optionByte(), 7);
}

TEST_F(OutputPageTest, CmrTakesSubtypeCmrAndFastUpdateRunsAtFiveHertz)
{
    OutputPage& page = addOutputPage(0);
    list(page, "messageType").chooseText("CMR");
    EXPECT_EQ(selected(page, "subtype"), "CMR");
    EXPECT_EQ(page.title(), "Output - CMR");
    EXPECT_THAT(itemTexts(list(page, "frequency")), ElementsAre("Off", "1 Hz"));
    // With the rate off the subtype cannot be chosen.
    EXPECT_FALSE(list(page, "subtype").isEnabled());
    // The rate has to come first, because the subtype list is disabled while the rate is "Off".
    list(page, "frequency").chooseText("1 Hz");
    // Fast Update replaces the rate list. "1 Hz" is no longer in it, so the page moves the
    // selection to "5 Hz" itself.
    ASSERT_TRUE(list(page, "subtype").chooseText("CMR Fast Update"));
    EXPECT_EQ(selected(page, "frequency"), "5 Hz");
    EXPECT_THAT(itemTexts(list(page, "frequency")), ElementsAre("Off", "10 Hz", "5 Hz"));
    EXPECT_FALSE(rowShown(page, "offset"));  // no rate at which the offset counts

    OutputMessageImage stored = storedAfterLeaving(0);
    // Type 2 is CMR, rate code 2 is the 5 Hz set by the page, and option byte 1 is the Fast Update
    // subtype.
    EXPECT_EQ(stored[2], 2);
    EXPECT_EQ(stored[4], 2);
    EXPECT_EQ(stored[6], 1);
}

// The box and the field mirror each other: ticking fills in a default, and entering 0 unticks the
// box. Zero in the record means no limit.
TEST_F(OutputPageTest, LimitBandwidthFillsInTwoHundredAndZeroClearsIt)
{
    OutputPage& page = addOutputPage(0);
    list(page, "messageType").chooseText("CMR");
    // A rate is needed before the subtype can be chosen, and the subtype here is one for which the
    // limit row is shown.
    list(page, "frequency").chooseText("1 Hz");
    list(page, "subtype").chooseText("CMR+");
    auto& box = page.control<CheckBox>("limitBandwidth");
    auto& field = page.control<TextField>("bandwidth");
    ASSERT_TRUE(box.isVisible());
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(field.isEnabled());
    EXPECT_EQ(field.text(), "");

    box.click();
    EXPECT_EQ(field.text(), "200");
    EXPECT_TRUE(field.isEnabled());
    OutputMessageImage stored = storedAfterLeaving();
    // The limit takes two bytes, high byte first: 200 is 0x00C8.
    EXPECT_EQ(stored[8], 0x00);
    EXPECT_EQ(stored[9], 0xC8);

    // Returns to the same page, so the box and field references taken above still hold.
    window->contentsList().click(1);
    field.type("0");
    EXPECT_TRUE(field.leave());
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(field.isEnabled());
    stored = storedAfterLeaving();
    EXPECT_EQ(stored[8], 0);
    EXPECT_EQ(stored[9], 0);
}

// 0x01F4 is 1 * 256 + 244 = 500. A non-zero limit opens with the box ticked, and refused text
// leaves the limit as it was.
TEST_F(OutputPageTest, BandwidthLimitOfARecordOpensTickedAndRefusesLetters)
{
    OutputPage& page = openOutput(0, OutputMessageImage{7, 8, 2, 0, 3, 0, 0, 0, 0x01, 0xF4});
    EXPECT_TRUE(page.control<CheckBox>("limitBandwidth").isChecked());
    EXPECT_EQ(page.control<TextField>("bandwidth").text(), "500");
    EXPECT_EQ(page.bandwidth(), 500);

    auto& field = page.control<TextField>("bandwidth");
    field.type("12a");
    EXPECT_FALSE(field.leave());
    EXPECT_EQ(dialogs.lastText(), "Field must contain only the following characters: 0123456789");
    EXPECT_EQ(dialogs.shown.back().caption, "Data Error");
    EXPECT_EQ(page.bandwidth(), 500);
}

// Ticking the box has two outcomes: after a 0 there is no limit to return to and the default 200
// is filled in, while a value still in the field is taken again.
TEST_F(OutputPageTest, TickingLimitBandwidthAgainTakesWhatTheFieldShows)
{
    OutputPage& page = openOutput(0, OutputMessageImage{7, 8, 2, 0, 3, 0, 0, 0, 0x01, 0xF4});
    auto& box = page.control<CheckBox>("limitBandwidth");
    auto& field = page.control<TextField>("bandwidth");
    field.type("0");
    EXPECT_TRUE(field.leave());
    EXPECT_FALSE(box.isChecked());
    OutputMessageImage stored = storedAfterLeaving();
    EXPECT_EQ(stored[8] * 256 + stored[9], 0);

    window->contentsList().click(1);
    box.click();
    EXPECT_EQ(field.text(), "200");
    EXPECT_EQ(page.bandwidth(), 200);
    stored = storedAfterLeaving();
    EXPECT_EQ(stored[8] * 256 + stored[9], 200);

    // Unticked and ticked again without a change, the field's own value comes back.
    window->contentsList().click(1);
    field.type("750");
    EXPECT_TRUE(field.leave());
    // The first click unticks the box and the second ticks it. 750 must come back rather than the
    // default 200.
    box.click();
    box.click();
    EXPECT_EQ(field.text(), "750");
    stored = storedAfterLeaving();
    EXPECT_EQ(stored[8] * 256 + stored[9], 750);
}

// Port 9 is past everything the list offers. The page neither reports nor corrects it, unlike the
// illegal port in the next test; a silent change to the first port would redirect the output.
TEST_F(OutputPageTest, StoredPortBeyondTheListLeavesNoSelectionAndIsKept)
{
    OutputPage& page = openOutput(0, OutputMessageImage{7, 8, 10, 9, 3, 0, 1, 0, 0, 0});
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(selected(page, "port"), "(none)");
    EXPECT_EQ(page.record()[3], 9);
    // Stored for another reason: the port stays as it was.
    list(page, "frequency").chooseText("5 Hz");
    EXPECT_EQ(storedAfterLeaving()[3], 9);
    // A port the user chooses is taken.
    window->contentsList().click(1);
    list(page, "port").chooseText("Port 2");
    EXPECT_EQ(storedAfterLeaving()[3], 1);
}

// The message quotes the stored value, so the fourth port appears as 3. The page switches to the
// first port but does not count that as an edit, which is why the text asks the user to save.
TEST_F(OutputPageTest, IllegalPortMovesToTheFirstPortWithTheMessage)
{
    // Rule set 8 has no fourth port for GSOF.
    const OutputMessageImage gsofOnPort4{7, 8, 10, 3, 3, 0, 1, 0, 0, 0};
    {
        OutputPage& page = openOutput(8, gsofOnPort4);
        ASSERT_EQ(dialogs.shown.size(), 1U);
        EXPECT_EQ(dialogs.lastText(), "This file contains an Output record with an illegal port number: 3 for the "
                                      "message type. See report for details. Please re-select port and save file.");
        EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);
        EXPECT_EQ(dialogs.shown.back().caption, "Rigwell");
        EXPECT_EQ(selected(page, "port"), "Port 1");
        EXPECT_EQ(page.record()[3], 0);
        EXPECT_FALSE(page.isModified());
    }
}

// The same port has different values depending on the message: "CAN1" is 1 for this message but 4
// for CMR and GSOF on this device type, as the table further down shows.
TEST_F(OutputPageTest, CanMessagesOfRuleSet15GoToTheFirstCanPortAsPortOne)
{
    // Set before the page is added, since the option decides which message types are offered.
    options.internalOnly = true;
    OutputPage& page = addOutputPage(15);
    list(page, "messageType").chooseText("Pelmora CAN");
    EXPECT_THAT(items(list(page, "port")), ElementsAre(std::pair<std::string, int>{"CAN1", 1}));
    EXPECT_EQ(selected(page, "port"), "CAN1");
    EXPECT_EQ(page.record()[3], 1);
    EXPECT_EQ(selected(page, "subtype"), "All Pelmora CAN Messages Off");
    EXPECT_EQ(list(page, "subtype").count(), 8);
    EXPECT_TRUE(dialogs.shown.empty());
}

// Port and rate lists of a few receiver families, written out from the rules by hand.
struct ListCase {
    DeviceType deviceType;
    const char* message;
    bool internalOnly;
    std::vector<std::pair<std::string, int>> ports;
    std::vector<std::string> frequencies;
};

// The common tail of the rate lists, from 1 Hz down; rates() puts the faster ones in front.
const std::vector<std::string> kSlowRates = {"1 Hz",       "2 seconds",  "5 seconds", "10 seconds", "15 seconds",
                                             "30 seconds", "60 seconds", "5 minutes", "10 minutes"};

// Builds an expected rate list: "Off", the given fast rates, the nine slow ones and, on request,
// "Once only" at the end. For example, rates({"5 Hz"}) gives 11 entries. The vector is taken by
// value because it is extended in place.
std::vector<std::string> rates(std::vector<std::string> fast, bool onceOnly = false)
{
    fast.insert(fast.begin(), "Off");
    fast.insert(fast.end(), kSlowRates.begin(), kSlowRates.end());
    if (onceOnly)
        fast.push_back("Once only");
    return fast;
}

TEST_F(OutputPageTest, PortAndFrequencyListsFollowTheRuleSet)
{
    // The values matter as much as the texts. For device type 15, GSOF drops "Radio" but "CAN1"
    // keeps the value 4, so a list numbered by position would fail. Messages with only "Off" and
    // "1 Hz", or without the slow rates, are written out instead of using rates().
    const ListCase cases[] = {
        {0, "RT17", false, {{"Port 1", 0}, {"Port 2", 1}, {"Port 3", 2}, {"Port 4", 3}, {"CAN-A", 4}, {"CAN-B", 5}},
         rates({"20 Hz", "10 Hz", "5 Hz", "2 Hz"}, true)},
        {6, "GSOF", false, {{"Port A-1", 0}, {"Port B-1", 1}, {"Port B-2", 2}},
         rates({"20 Hz", "10 Hz", "5 Hz", "2 Hz"})},
        {6, "CONTROLS", true, {{"CAN-A", 1}, {"CAN-B", 2}}, rates({"20 Hz", "10 Hz", "5 Hz"})},
        {15, "CMR", false, {{"Port 1", 0}, {"Port 2", 1}, {"Port 3", 2}, {"Radio", 3}, {"CAN1", 4}}, {"Off", "1 Hz"}},
        {15, "GSOF", false, {{"Port 1", 0}, {"Port 2", 1}, {"Port 3", 2}, {"CAN1", 4}},
         rates({"20 Hz", "10 Hz", "5 Hz", "2 Hz"})},
        {10, "GSOF", false, {{"Port 1", 0}, {"Port 2", 1}, {"CAN1", 4}, {"CAN2", 5}},
         rates({"20 Hz", "10 Hz", "5 Hz", "2 Hz"})},
        {10, "Pelmora CAN", true, {{"CAN1", 1}, {"CAN2", 2}}, {"Off", "10 Hz", "5 Hz", "1 Hz"}},
        {1, "NMEA", false, {{"Port 1", 0}, {"Port 2", 1}, {"Port 3", 2}, {"Port 4", 3}}, rates({"5 Hz"})},
        {22, "RT17", false, {{"Port 1", 0}, {"Port 2", 1}, {"Port 3", 2}}, rates({"10 Hz", "5 Hz", "2 Hz"})},
        {22, "RTCM", false, {{"Port 1", 0}, {"Port 2", 1}, {"Port 3", 2}, {"Radio", 3}}, {"Off", "1 Hz"}},
        {4, "1 PPS", false, {{"Port 1", 0}, {"Port 2", 1}, {"Port 3", 2}}, {"Off", "1 Hz"}},
        {2, "RT17", false, {{"Port 1", 0}, {"Port 2", 1}}, rates({})},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " on device type " + std::to_string(c.deviceType));
        // The old window goes before the option changes and a new file is opened; the page of the
        // previous row is gone with it.
        window.reset();
        options.internalOnly = c.internalOnly;
        OutputPage& page = addOutputPage(c.deviceType);
        // Stops at once if the message is not offered, since the lists below would then belong to
        // another message type.
        ASSERT_TRUE(list(page, "messageType").chooseText(c.message));
        EXPECT_THAT(items(list(page, "port")), ElementsAreArray(c.ports));
        EXPECT_THAT(itemTexts(list(page, "frequency")), ElementsAreArray(c.frequencies));
    }
}

// The version shares the option byte with the correction flags: 0x08 is 2.2, 0x10 is 2.3, 0x20 is
// 3.0, and none of these is 2.1. Bit 0 is RTK and bit 1 is Type 1.
TEST_F(OutputPageTest, RtcmVersionSetsItsBitsAndTheLayoutFollowsTheRate)
{
    OutputPage& page = openOutput(8, OutputMessageImage{7, 8, 3, 0, 3, 0, 0x13, 0, 0, 0});
    EXPECT_EQ(selected(page, "version"), "2.3");
    EXPECT_TRUE(rowShown(page, "settings"));
    EXPECT_TRUE(page.control<Button>("settings").isEnabled());
    list(page, "version").chooseText("3.0");
    // 0x13 is version 2.3 with RTK and Type 1. Going to 3.0 swaps 0x10 for 0x20 and also drops the
    // Type 1 bit, giving 0x21; going back to 2.2 does not restore it, so the result is 0x09 and
    // not 0x0B.
    EXPECT_EQ(page.optionByte(), 0x21);
    list(page, "version").chooseText("2.2");
    EXPECT_EQ(page.optionByte(), 0x09);
    list(page, "version").chooseText("2.1");
    EXPECT_EQ(page.optionByte(), 0x01);
    list(page, "frequency").chooseText("Off");
    // Without a rate nothing is sent, so the version list and the settings button are disabled.
    EXPECT_FALSE(list(page, "version").isEnabled());
    EXPECT_FALSE(page.control<Button>("settings").isEnabled());
    // Rule set 0 has no version list.
    window.reset();
    EXPECT_FALSE(rowShown(openOutput(0, OutputMessageImage{7, 8, 3, 0, 3, 0, 0x13, 0, 0, 0}), "version"));
}

// --- The option dialogs -----------------------------------------------------------------------------

TEST_F(OutputPageTest, RtcmTypeNineWithRtkOrTypeOneIsUndoneWithAMessage)
{
    std::uint8_t flags = 0x09;  // RTK, version 2.2
    {
        RtcmCorrectionsDialog dialog(&dialogs, flags);
        dialog.box(RtcmCorrectionsDialog::kType9).click();
        EXPECT_EQ(dialogs.lastText(), "Cannot select 'DGPS Type 9 groups of 3' AND 'RTK' ");
        EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::None);
        EXPECT_FALSE(dialog.box(RtcmCorrectionsDialog::kType9).isChecked());
        // A click that was undone is no change, so OK reports none and the flags stay 0x09.
        dialog.ok();
        EXPECT_FALSE(dialog.wasChanged());
    }
    EXPECT_EQ(flags, 0x09);
    RtcmCorrectionsDialog dialog(&dialogs, flags);
    // Takes RTK off first, so that the second message can only come from the clash with Type 1.
    dialog.box(RtcmCorrectionsDialog::kRtk).click();
    dialog.box(RtcmCorrectionsDialog::kType1).click();
    dialog.box(RtcmCorrectionsDialog::kType9).click();
    EXPECT_EQ(dialogs.lastText(), "Cannot select 'DGPS Type 9 groups of 3' AND 'DGPS Type 1' ");
    dialog.ok();
    // 0x09 without RTK (0x01) and with Type 1 (0x02) is 0x0A; the refused Type 9 leaves no trace.
    EXPECT_EQ(flags, 0x0A);  // Type 1, version bits kept
}

TEST_F(OutputPageTest, Rt17FlagsOpenFromTheByteAndARefusedBitIsHiddenAndKept)
{
    OutputPage& page = openOutput(0, OutputMessageImage{7, 8, 4, 0, 3, 0, 0x81, 0, 0, 0});
    int opened = 0;
    // Stands in for the user whenever the page opens a modal dialog, so it has to be set before
    // the button is clicked. It runs twice here, and the counter makes only the second run change
    // something.
    modal.script = [&](PageDialog& shown) {
        ++opened;
        auto& dialog = static_cast<Rt17FlagsDialog&>(shown);
        EXPECT_EQ(dialog.caption(), "Real Time 17 Output Message");
        EXPECT_TRUE(dialog.box(0).isChecked());
        EXPECT_TRUE(dialog.box(7).isChecked());
        for (int bit = 1; bit < 7; ++bit)
            EXPECT_FALSE(dialog.box(bit).isChecked()) << bit;
        // Every rule set refuses bits 5 to 7.
        for (int bit : {5, 6, 7})
            EXPECT_FALSE(dialog.box(bit).isVisible()) << bit;
        // A hidden box refuses the click, so bit 7 stays set.
        EXPECT_FALSE(dialog.box(7).click());
        if (opened == 2)
            dialog.box(0).click();
        dialog.ok();
    };
    // OK without a change writes nothing.
    page.control<Button>("settings").click();
    EXPECT_FALSE(page.isModified());
    // A usable check because openOutput() cleared the file's modified flag.
    EXPECT_FALSE(file.isModified());
    EXPECT_EQ(page.optionByte(), 0x81);

    page.control<Button>("settings").click();
    EXPECT_EQ(opened, 2);
    OutputMessageImage stored{};
    file.readOutputMessage(0, stored);  // stored at once, without leaving the page
    // 0x81 without bit 0 is 0x80: the edit went through and the hidden bit 7 was kept.
    EXPECT_EQ(stored[6], 0x80);
    // The dialog's result is already in the file, so the page has nothing left to store.
    EXPECT_FALSE(page.isModified());
}

TEST_F(OutputPageTest, HeadingAdjustmentRefusesAboveTheRangeAndKeepsTheRecordWithTheHeadingSentence)
{
    {
        HeadingAdjustmentDialog dialog(&dialogs, 12.5, 4);
        auto& field = dialog.panel().get<TextField>("adjustment");
        EXPECT_EQ(field.text(), "12.500");
        EXPECT_EQ(dialog.panel().get<ChoiceList>("minimumSolution").selectedItem()->text, "RTKFixed");
        EXPECT_TRUE(dialog.panel().get<ChoiceList>("minimumSolution").hasFocus());
        field.type("360");
        EXPECT_FALSE(field.leave());
        EXPECT_EQ(dialogs.lastText(), "Calibration value must be in range 0-359.999");
        EXPECT_EQ(dialogs.shown.back().caption, "Error");
        EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);
        // The refused text is replaced by the last accepted value, so 360 has to be typed again to
        // test OK.
        EXPECT_EQ(field.text(), "12.500");
        field.type("360");
        dialog.ok();  // the range check runs again: the dialog stays open
        EXPECT_FALSE(dialog.hasEnded());
        field.type("359.999");
        dialog.ok();
        EXPECT_TRUE(dialog.wasAccepted());
        EXPECT_TRUE(dialog.wasChanged());
        // The highest accepted value, just under the refused 360.
        EXPECT_DOUBLE_EQ(dialog.adjustment(), 359.999);
    }
    {
        // A code outside the list leaves it without a selection, and OK keeps it.
        HeadingAdjustmentDialog dialog(&dialogs, 0.0, 7);
        EXPECT_EQ(dialog.panel().get<ChoiceList>("minimumSolution").selection(), -1);
        dialog.ok();
        EXPECT_FALSE(dialog.wasChanged());
        EXPECT_EQ(dialog.minimumSolution(), 7);
    }

    // Message type 31 is the heading sentence, so the page opens as NMEA with subtype HDT.
    OutputPage& page = openOutput(0, OutputMessageImage{7, 8, 31, 0, 3, 0, 0, 0, 0, 0});
    EXPECT_EQ(selected(page, "subtype"), "HDT");
    EXPECT_EQ(page.minimumSolution(), 4);  // the record is absent: its defaults
    modal.script = [](PageDialog& shown) {
        auto& field = shown.panel().get<TextField>("adjustment");
        field.type("359.999");
        // Leaving the field runs its check and takes the value before the list is used.
        field.leave();
        shown.panel().get<ChoiceList>("minimumSolution").chooseText("DGPS");
        shown.ok();
    };
    page.control<Button>("settings").click();
    NmeaHeadingAdjustmentImage heading{};
    // The record was absent when the page opened, so accepting the dialog must both create it and
    // write its fields.
    ASSERT_TRUE(file.isPresent(rt::kNmeaHeadingAdjustment));
    ASSERT_TRUE(file.readNmeaHeadingAdjustment(heading));
    // Compared as float, because 359.999 has no exact binary form.
    EXPECT_FLOAT_EQ(static_cast<float>(RecordCatalog::real(FieldId::HeadingAdjustment, heading)), 359.999F);
    // Byte 6 is the minimum solution; "DGPS" is 2, where the default was 4.
    EXPECT_EQ(heading[6], 2);
    OutputMessageImage stored{};
    file.readOutputMessage(0, stored);
    EXPECT_EQ(stored[2], 31);
}

}  // namespace
}  // namespace rigwell::test
