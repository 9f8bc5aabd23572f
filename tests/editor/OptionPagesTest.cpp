/*
 * Drives the editor pages that each edit one option record and compares the outcome byte by byte.
 * A test opens a page on a stored record or on none, works its controls by id, then leaves the
 * page, the step that hands an edited record to the file. p.record() is the page's working copy,
 * held() the record after leaving and readBack() the one from the saved file, so an edit still in
 * the page can be told from a stored one. In the byte lists index 0 is the record type, index 1
 * the number of bytes that follow, and the options start at index 2. Page references are used
 * again after showPage(), but not after window.reset().
 */
#include "RecordPageTestSupport.h"

#include "controls/DateTimePicker.h"
#include "editor/DisplayModePage.h"
#include "editor/PositionModePage.h"
#include "editor/AlarmPage.h"
#include "editor/StaticPage.h"
#include "editor/WaasPage.h"
#include "editor/YesNoPage.h"
#include "editor/TimeActivationPage.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using F = FieldId;

class OptionPagesTest : public RecordPageFixture {};

// --- New records --------------------------------------------------------------------------------

struct NewRecordCase {
    // Labels the failure trace; the page itself is found through deviceType and type.
    const char* page;
    DeviceType deviceType;
    RecordType type;
    std::vector<int> expected;  // host order; multi-byte fields set below
    // Applied over the placeholder bytes in expected, so the table need not spell out how a wide
    // field is split into bytes.
    std::vector<std::pair<FieldId, int>> wide{};
};

// Adding the page and leaving it stores the page's defaults, and the saved file gives them back.
TEST_F(OptionPagesTest, NewRecordsStoreTheirDefaults)
{
    // Seven leading bytes plus 19 ones make 26: the two header bytes and the 24 that the length
    // byte announces.
    std::vector<int> waas = {22, 24, 0, 0, 0, 1, 0};
    waas.insert(waas.end(), 19, 1);
    // A one-byte year counts from 1900, so 124 in the Time Activation row is 2024. The zeros under
    // a field named in the last column are overwritten before the comparison: the Position Mode
    // row ends up with a cutoff of 5000, not 0.
    const NewRecordCase cases[] = {
        {"Alarm", 0, rt::kOperationalAlarms, {4, 2, 0, 0}},
        {"Static: kinematic", 0, rt::kStaticKinematic, {10, 1, 0}},
        {"Shutdown: enabled", 0, rt::kShutdown, {24, 2, 1, 0}},
        {"Test Mode", 0, rt::kTestMode, {23, 2, 0, 0}},
        {"WAAS", 0, rt::kWaas, waas},
        // Enabled, at the window's UTC time (2024-03-05 13:07:42), no repeat.
        {"Time Activation", 0, rt::kTimedActivation, {14, 8, 1, 124, 3, 5, 13, 7, 42, 0}},
        {"Position Mode", 0, rt::kPositionMode, {40, 6, 0, 0, 0, 1, 0, 0}, {{F::PositionCutoffLength, 5000}}},
        {"Display Mode", 6, rt::kReceiverMode, {38, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"RTK Network Control", 8, rt::kRtkNetwork, {30, 7, 255, 0, 0, 0, 0, 0, 0}},
        {"RTCM Input", 0, rt::kRtcmInput, {16, 6, 0, 0, 0, 0, 0, 0},
         {{F::RtcmSeparationRange, 10000}, {F::RtcmStationId, -1}}},
        {"CMR Input", 0, rt::kCmrInput, {25, 3, 255, 0, 0}},
    };
    options.internalOnly = true;
    for (const NewRecordCase& c : cases) {
        SCOPED_TRACE(c.page);
        Bytes expected(c.expected.begin(), c.expected.end());
        // Must run before the comparisons, because the byte list alone is incomplete for rows with
        // wide fields.
        for (auto [field, value] : c.wide)
            RecordCatalog::setInteger(field, expected, value);
        // No stored bytes are passed, so the page opens with its own defaults and the record
        // enters the file through addShownPage() and leavePage().
        openPage<RecordPage>(c.deviceType, c.type);
        addShownPage();
        leavePage();
        EXPECT_EQ(held(c.type), expected);
        EXPECT_EQ(readBack(c.type), expected);
        // Closes this row's window so that the next row starts with one of its own device type.
        window.reset();
    }
}

// --- Alarm, Static, Shutdown, Test Mode ---------------------------------------------------------

TEST_F(OptionPagesTest, ClicksWriteTheirBytes)
{
    struct Case {
        RecordType type;
        Bytes stored;
        const char* click;
        Bytes expected;
    };
    // The stored bytes are chosen to differ from what the click writes. Clicking a ticked check
    // box clears it (kinematicAlarm, 1 to 0), a radio button writes its own value whatever was
    // there (kinematic, 7 to 0), and the 9 after the shutdown flag has to come through unchanged.
    const Case cases[] = {
        {rt::kOperationalAlarms, bytes({4, 2, 0, 1}), "pdopAlarm", bytes({4, 2, 1, 1})},
        {rt::kOperationalAlarms, bytes({4, 2, 0, 1}), "kinematicAlarm", bytes({4, 2, 0, 0})},
        {rt::kStaticKinematic, bytes({10, 1, 0}), "static", bytes({10, 1, 1})},
        {rt::kStaticKinematic, bytes({10, 1, 7}), "kinematic", bytes({10, 1, 0})},
        {rt::kShutdown, bytes({24, 2, 1, 9}), "no", bytes({24, 2, 0, 9})},
        // The units byte (US feet) stays as read.
        {rt::kTestMode, bytes({23, 2, 1, 0}), "yes", bytes({23, 2, 1, 1})},
    };
    options.internalOnly = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.click);
        RecordPage& page = openPage<RecordPage>(0, c.type, c.stored);
        // control<T>() needs the concrete type, and the table holds both kinds, so the kind is
        // asked for first.
        if (page.panel().find(c.click)->kind() == ControlKind::CheckBox)
            page.control<CheckBox>(c.click).click();
        else
            page.control<RadioButton>(c.click).click();
        // Checked before leaving, while the edit is still the page's own.
        EXPECT_TRUE(page.isModified());
        leavePage();
        EXPECT_EQ(readBack(c.type), c.expected);
        window.reset();
    }
}

// The two pages read an unexpected flag in opposite ways: 3 counts as set for the start mode, but
// as not enabled for shutdown.
TEST_F(OptionPagesTest, YesNoPairsShowTheStoredFlag)
{
    {
        // Any start mode but 0 is static.
        auto& p = openPage<StaticPage>(0, rt::kStaticKinematic, bytes({10, 1, 3}));
        EXPECT_TRUE(p.control<RadioButton>("static").isChecked());
        EXPECT_FALSE(p.control<RadioButton>("kinematic").isChecked());
    }
    {
        // Shutdown enabled is 1 only.
        auto& p = openPage<YesNoPage>(0, rt::kShutdown, bytes({24, 2, 3, 0}));
        EXPECT_FALSE(p.control<RadioButton>("yes").isChecked());
        EXPECT_TRUE(p.control<RadioButton>("no").isChecked());
        // Byte 2 still holds 3 here. "Yes" has to write exactly 1, since a 3 left in place would
        // show as "No" at the next opening.
        p.control<RadioButton>("yes").click();
        EXPECT_TRUE(p.control<RadioButton>("yes").isChecked());
        EXPECT_FALSE(p.control<RadioButton>("no").isChecked());
        EXPECT_EQ(p.record()[2], 1);
    }
}

// --- WAAS ---------------------------------------------------------------------------------------

TEST_F(OptionPagesTest, WaasModeTheListDoesNotOfferShowsOffAndIsStoredAsOff)
{
    // Bytes 5 and 10 get non-zero values so that the final comparison shows whether the rest of
    // the record survives a change of mode.
    Bytes stored(26, 0);
    stored[0] = 22;
    stored[1] = 24;
    stored[2] = 2;  // standby
    stored[5] = 4;
    stored[10] = 2;
    auto& p = openPage<WaasPage>(0, rt::kWaas, stored);
    EXPECT_THAT(p.control<ChoiceList>("mode").items(),
                ::testing::ElementsAre(ChoiceItem{"Off", 0}, ChoiceItem{"Auto", 3}));
    EXPECT_EQ(p.control<ChoiceList>("mode").selectedItem()->text, "Off");
    // Showing "Off" for an unlisted mode is display only. If it counted as an edit, just looking
    // at the page would change the file.
    EXPECT_FALSE(p.isModified());
    leavePage();
    EXPECT_EQ(held(rt::kWaas)[2], 2);  // not stored for that alone

    showPage<WaasPage>(rt::kWaas);
    // "Off" is already selected, yet choosing it counts as an edit: this time byte 2 goes from 2
    // to 0 and the other 25 bytes stay.
    p.control<ChoiceList>("mode").chooseText("Off");
    leavePage();
    Bytes expected = stored;
    expected[2] = 0;
    EXPECT_EQ(readBack(rt::kWaas), expected);
}

// --- Time Activation ----------------------------------------------------------------------------

TEST_F(OptionPagesTest, TimeActivationShowsTheStoredUtcTimeAndTakesThePickers)
{
    auto& p = openPage<TimeActivationPage>(0, rt::kTimedActivation, bytes({14, 8, 1, 125, 12, 31, 23, 59, 58, 6}));
    EXPECT_EQ(p.control<DateTimePicker>("date").value(), (DateTimeValue{2025, 12, 31, 23, 59, 58}));
    EXPECT_EQ(p.control<ChoiceList>("repeat").selectedItem()->text, "6");
    // One entry for each value a byte can hold, 0 to 255.
    EXPECT_EQ(p.control<ChoiceList>("repeat").count(), 256);

    // 2155 is the last year that fits, 2155 - 1900 = 255, and must pass without a message.
    p.control<DateTimePicker>("date").pick({2155, 1, 2, 0, 0, 0});
    p.control<DateTimePicker>("date").leave();
    // Each picker gives only its own half. The 1900-01-01 here is ignored, as is the midnight
    // picked with the date above, so the record ends with 255, 1, 2 from one and 4, 5, 6 from the
    // other.
    p.control<DateTimePicker>("time").pick({1900, 1, 1, 4, 5, 6});
    p.control<DateTimePicker>("time").leave();
    leavePage();
    EXPECT_EQ(readBack(rt::kTimedActivation), bytes({14, 8, 1, 255, 1, 2, 4, 5, 6, 6}));
    EXPECT_TRUE(dialogs.shown.empty());
}

// The year has to fit one byte counted from 1900: 2200 would need 300 and 1899 would need -1. A
// refusal drops the whole picked date, month and day included, but not edits made earlier on the
// page.
TEST_F(OptionPagesTest, YearOutsideTheRecordIsRefusedAndTheRepeatIntervalKept)
{
    const Bytes stored = bytes({14, 8, 1, 124, 6, 1, 12, 0, 0, 0});
    auto& p = openPage<TimeActivationPage>(0, rt::kTimedActivation, stored);
    // Chosen before the refusals, so that the 24 in the last byte at the end proves they did not
    // reset the page.
    p.control<ChoiceList>("repeat").choose(24);
    for (int year : {2200, 1899}) {
        p.control<DateTimePicker>("date").pick({year, 7, 4, 0, 0, 0});
        p.control<DateTimePicker>("date").leave();
        // Stops the test here if no message came up, because lastText() and back() below need an
        // entry.
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.lastText(), "The accepted year range is 1900 to 2155. Please adjust appropriately.");
        EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Information);
        EXPECT_EQ(dialogs.shown.back().caption, kMainWindowTitle);
        // The picker shows the date the record keeps.
        EXPECT_EQ(p.control<DateTimePicker>("date").value().year, 2024);
    }
    EXPECT_EQ(p.record()[3], 124);
    leavePage();
    // June 1 is still there, not the refused July 4; the repeat value is the one difference from
    // the stored record.
    EXPECT_EQ(readBack(rt::kTimedActivation), bytes({14, 8, 1, 124, 6, 1, 12, 0, 0, 24}));
}

// Complements the test above: with no other edit, putting the old date back must not mark the
// page, or leaving it would store a record nobody changed.
TEST_F(OptionPagesTest, RefusedYearLeavesAnUnchangedPageUnmodified)
{
    auto& p = openPage<TimeActivationPage>(0, rt::kTimedActivation, bytes({14, 8, 1, 124, 6, 1, 12, 0, 0, 0}));
    p.control<DateTimePicker>("date").pick({2200, 7, 4, 0, 0, 0});
    p.control<DateTimePicker>("date").leave();
    EXPECT_FALSE(p.isModified());
}

// Byte 2 is the enable flag. The list of dependents includes the "utc" control, so the whole group
// has to follow the flag, both on a click and when a stored record is opened.
TEST_F(OptionPagesTest, NoGreysOutTheTimeOfActivation)
{
    auto& p = openPage<TimeActivationPage>(0, rt::kTimedActivation, bytes({14, 8, 1, 124, 6, 1, 12, 0, 0, 0}));
    const char* dependents[] = {"date", "time", "utc", "repeat"};
    for (const char* id : dependents)
        EXPECT_TRUE(p.panel().find(id)->isEnabled()) << id;
    p.control<RadioButton>("no").click();
    for (const char* id : dependents)
        EXPECT_FALSE(p.panel().find(id)->isEnabled()) << id;
    EXPECT_TRUE(p.control<RadioButton>("no").isChecked());
    // Stores the 0, so that showing the page again below starts from a disabled record.
    leavePage();
    EXPECT_EQ(held(rt::kTimedActivation)[2], 0);

    // A stored 0 opens greyed out; "Yes" brings the pickers back.
    showPage<TimeActivationPage>(rt::kTimedActivation);
    EXPECT_FALSE(p.panel().find("date")->isEnabled());
    p.control<RadioButton>("yes").click();
    EXPECT_TRUE(p.panel().find("date")->isEnabled());
    EXPECT_EQ(p.record()[2], 1);
}

// --- Position Mode ------------------------------------------------------------------------------

TEST_F(OptionPagesTest, PositionModeProposesItsDefaults)
{
    auto& p = openPage<PositionModePage>(0, rt::kPositionMode);
    EXPECT_EQ(p.control<ChoiceList>("shortSolution").selectedItem()->text, "L1 only");
    EXPECT_EQ(p.control<ChoiceList>("longSolution").selectedItem()->text, "Weighted Iono");
    EXPECT_EQ(p.control<ChoiceList>("longSolution").count(), 5);
    EXPECT_EQ(p.control<TextField>("cutoff").text(), "5000");
    EXPECT_FALSE(p.control<CheckBox>("forceDual").isChecked());
    EXPECT_EQ(p.panel().find("cutoffUnits")->text(), "meters");
}

TEST_F(OptionPagesTest, PositionModeTakesItsControlsAndRefusesALongCutoff)
{
    // Byte 4 is the force-dual flag, byte 5 the short solution and byte 6 the long one.
    Bytes stored = bytes({40, 6, 0, 0, 1, 4, 3, 0});
    RecordCatalog::setInteger(F::PositionCutoffLength, stored, 1200);
    auto& p = openPage<PositionModePage>(0, rt::kPositionMode, stored);
    EXPECT_TRUE(p.control<CheckBox>("forceDual").isChecked());
    EXPECT_EQ(p.control<ChoiceList>("shortSolution").selectedItem()->text, "L2 only");

    auto& cutoff = p.control<TextField>("cutoff");
    cutoff.type("32500");
    // leave() returns false when the field refuses its text. The record must keep 1200 and the
    // page must stay unmodified.
    EXPECT_FALSE(cutoff.leave());
    EXPECT_EQ(dialogs.lastText(), "Cutoff length must be between 0 and 32000");
    EXPECT_EQ(dialogs.shown.back().caption, "Data Error");
    EXPECT_FALSE(p.isModified());
    EXPECT_EQ(RecordCatalog::integer(F::PositionCutoffLength, p.record()), 1200);

    cutoff.type("12a");
    EXPECT_FALSE(cutoff.leave());
    EXPECT_EQ(dialogs.lastText(), "Cutoff length must contain only the following characters: 0123456789");

    // The upper bound is inclusive: 32000 passes where 32500 did not.
    cutoff.type("32000");
    EXPECT_TRUE(cutoff.leave());
    p.control<ChoiceList>("shortSolution").chooseText("Narrow Lane");
    p.control<ChoiceList>("longSolution").chooseText("Iono Free");
    p.control<CheckBox>("forceDual").click();
    leavePage();
    // Unticking the box turns byte 4 from 1 to 0, and "Narrow Lane" turns byte 5 from 4 to 2.
    // "Iono Free" is 3, which byte 6 already held.
    Bytes expected = bytes({40, 6, 0, 0, 0, 2, 3, 0});
    RecordCatalog::setInteger(F::PositionCutoffLength, expected, 32000);
    EXPECT_EQ(readBack(rt::kPositionMode), expected);
}

// --- Display Mode -------------------------------------------------------------------------------

TEST_F(OptionPagesTest, DisplayModeListsItsModesAndStoresTheCode)
{
    auto& p = openPage<DisplayModePage>(6, rt::kReceiverMode, bytes({38, 10, 5, 1, 0, 0, 0, 0, 0, 0, 0, 9}));
    auto& mode = p.control<ChoiceList>("displayMode");
    EXPECT_THAT(mode.items(), ::testing::ElementsAre(ChoiceItem{"Custom", 0}, ChoiceItem{"CMR RTK Base", 1},
                                                     ChoiceItem{"Rover", 4}, ChoiceItem{"RTCM RTK Base", 2},
                                                     ChoiceItem{"RTCM DGPS Base", 3}));
    // 5 (autobase) is not offered: "Custom", and 0 in the page only.
    EXPECT_EQ(mode.selectedItem()->text, "Custom");
    EXPECT_EQ(p.record()[2], 0);
    EXPECT_FALSE(p.isModified());

    mode.chooseText("Rover");
    leavePage();
    EXPECT_EQ(readBack(rt::kReceiverMode), bytes({38, 10, 4, 1, 0, 0, 0, 0, 0, 0, 0, 9}));
}

// The Reference page writes the whole record too: the Display Mode page reads it again before it is
// shown, so neither page puts back the other's byte as it was.
TEST_F(OptionPagesTest, DisplayModeKeepsTheAutobaseByteTheReferencePageWrote)
{
    auto& p = openPage<DisplayModePage>(6, rt::kReceiverMode, bytes({38, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    p.control<ChoiceList>("displayMode").chooseText("RTCM RTK Base");
    leavePage();

    // As the Reference page stores "Enable Autobase": the record as it reads it, byte 3 set.
    Bytes reference = held(rt::kReceiverMode);
    reference[3] = 1;
    ASSERT_TRUE(file.writeRecord(rt::kReceiverMode, 0, reference));

    // Showing the page again has to pick up byte 3 = 1. With its old copy, the next store would
    // write 0 there.
    showPage<DisplayModePage>(rt::kReceiverMode);
    EXPECT_EQ(p.control<ChoiceList>("displayMode").selectedItem()->text, "RTCM RTK Base");
    p.control<ChoiceList>("displayMode").chooseText("CMR RTK Base");
    leavePage();
    EXPECT_EQ(readBack(rt::kReceiverMode), bytes({38, 10, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Runs the same exchange with the real Reference page, whose autobase box changes byte 3 of the
// receiver mode record, a record the Display Mode page also writes.
TEST_F(OptionPagesTest, DisplayModeAndReferencePageKeepEachOthersByte)
{
    auto& display = openPage<DisplayModePage>(6, rt::kReceiverMode, bytes({38, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    display.control<ChoiceList>("displayMode").chooseText("Rover");
    // Moving to the Reference page leaves the Display Mode page, so "Rover" is stored before the
    // other page is shown.
    RecordPage* reference = showPage<RecordPage>(rt::kReferenceNode);
    ASSERT_NE(reference, nullptr);
    addShownPage();
    reference->control<CheckBox>("autobase").click();
    leavePage();
    EXPECT_EQ(readBack(rt::kReceiverMode), bytes({38, 10, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0}));

    showPage<DisplayModePage>(rt::kReceiverMode);
    display.control<ChoiceList>("displayMode").chooseText("RTCM DGPS Base");
    // The Reference page is shown and left without an edit. It must not write back the mode it saw
    // earlier: byte 2 has to be the new 3, not 4.
    showPage<RecordPage>(rt::kReferenceNode);
    leavePage();
    EXPECT_EQ(readBack(rt::kReceiverMode), bytes({38, 10, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace rigwell::test
