/*
 * Checks that the Logging page offers the rates and rows its receiver rules allow, and that its
 * controls and the Data Logging record agree in both directions. Tests start either from a new
 * file with addLogging() or from a fetched one with openLogging(), then change controls and call
 * stored(). That helper selects the File page so that the Logging page writes its record, which
 * means a test has to select row 1 again before it goes on editing. Whole-record comparisons also
 * catch changes to bytes that no control was meant to touch.
 */
#include "EditorTestSupport.h"
#include "SavedRecords.h"

#include "editor/LoggingPage.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using ::testing::ElementsAre;

// A receiver family that logs measurements at "1 Hz" and "5 secs" only.
class TwoRatesRules : public ReceiverCapabilities {
public:
    TwoRatesRules() : ReceiverCapabilities(0, 0) {}
    bool allows(int recordType, int optionKind, int value, int, int) const override
    {
        // A query with kAny asks whether the record type is available at all. File Control is
        // allowed besides Data Logging; other record types are refused.
        if (optionKind == kAny)
            return recordType == rt::kFileControl || recordType == rt::kDataLogging;
        // Rate codes 3 and 5 are "1 Hz" and "5 secs". Both option kinds get the same answer, so
        // measurement and position lists end up alike.
        return recordType == rt::kDataLogging && (optionKind == 1 || optionKind == 2) && (value == 3 || value == 5);
    }
    CsibVersionRange csibVersionRange(int) const override { return {}; }
};

class LoggingPageTest : public EditorFixture {
protected:
    LoggingPage& addLogging(std::unique_ptr<ReceiverCapabilities> rules)
    {
        auto& w = open(OpenMode::New, std::move(rules));
        // A new file has no Logging page yet; the double click adds it and makes it current, which
        // the cast below relies on.
        w.availableList().doubleClick(find(w.availableList(), "Logging"));
        return *static_cast<LoggingPage*>(w.currentPage());
    }
    LoggingPage& addLogging(DeviceType type) { return addLogging(makeCapabilities(type)); }

    LoggingPage& openLogging(DeviceType type, const DataLoggingImage* record)
    {
        prepareFetchedFile(type);
        if (record != nullptr) {
            file.writeRecord(recordtype::kDataLogging, 0, *record);
            file.setPresence(rt::kDataLogging, 0, true);
        }
        file.setModified(false);
        auto& w = open(OpenMode::FromReceiver);
        // Row 0 is the File page and Logging is the only other page in the prepared file, so it is
        // row 1. Without a record the page has to be added from the available list.
        if (record != nullptr)
            w.contentsList().click(1);
        else
            w.availableList().doubleClick(find(w.availableList(), "Logging"));
        return *static_cast<LoggingPage*>(w.currentPage());
    }

    static std::vector<std::string> itemTexts(const ChoiceList& list)
    {
        std::vector<std::string> out;
        for (const ChoiceItem& item : list.items())
            out.push_back(item.text);
        return out;
    }
    static std::string shown(LoggingPage& page, const char* id)
    {
        // selectedItem() is null when nothing is selected; the placeholder text makes that a
        // readable failure instead of a crash.
        const ChoiceItem* item = page.control<ChoiceList>(id).selectedItem();
        return item != nullptr ? item->text : "(none)";
    }

    DataLoggingImage stored()
    {
        // Leaving the page is what writes the record. Afterwards the File page is current, though
        // references to the Logging page stay valid while the window is open.
        window->contentsList().click(0);
        DataLoggingImage image{};
        EXPECT_TRUE(file.readDataLogging(image));
        return image;
    }

    static DataLoggingImage record(std::initializer_list<std::pair<int, int>> bytes)
    {
        // Bytes 2 to 9 are the file name, 10 and 11 the measurement and position rates, 12 and 13
        // automatic logging and deletion, 14 and 15 the second pair of rates, and 16 to 18 the
        // timers 4 to 6.
        DataLoggingImage image{5, 18, 'L', 'O', 'G', 0, 0, 0, 0, 0, 3, 4, 255, 255, 0, 0, 20, 15, 8, 0};
        for (auto [at, value] : bytes)
            image[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
        return image;
    }
};

TEST_F(LoggingPageTest, AutomaticLoggingIsOffInANewFileAndOnAsRecorded)
{
    LoggingPage& fresh = addLogging(0);
    EXPECT_FALSE(fresh.control<CheckBox>("automaticLogging").isChecked());
    // Off is stored as 1 and on as 255, so this byte is not a plain zero or one flag.
    EXPECT_EQ(stored()[12], 1);

    const auto on = record({{12, 255}});
    LoggingPage& read = openLogging(0, &on);
    EXPECT_TRUE(read.control<CheckBox>("automaticLogging").isChecked());
    read.control<CheckBox>("automaticLogging").click();
    EXPECT_EQ(stored()[12], 1);
    window->contentsList().click(1);
    read.control<CheckBox>("automaticLogging").click();
    EXPECT_EQ(stored()[12], 255);
}

TEST_F(LoggingPageTest, AutomaticDeletionTogglesBitZeroOnly)
{
    // The bit is inverted: bit 0 clear means that deletion is on. 0xFE is therefore on and 0xFF is
    // off, while the other seven bits stay as they were.
    const auto on = record({{13, 0xFE}});
    LoggingPage& page = openLogging(12, &on);
    CheckBox& deletion = page.control<CheckBox>("automaticDeletion");
    EXPECT_TRUE(deletion.isChecked());
    deletion.click();
    EXPECT_FALSE(deletion.isChecked());
    EXPECT_EQ(stored()[13], 0xFF);
    window->contentsList().click(1);
    // Two clicks cancel each other out, so the byte must come back as 0xFF; a toggle that
    // disturbed another bit would show here.
    deletion.click();
    deletion.click();
    EXPECT_EQ(stored()[13], 0xFF);
    window->contentsList().click(1);
    deletion.click();
    EXPECT_EQ(stored()[13], 0xFE);
}

TEST_F(LoggingPageTest, RateListsOfferTheRatesOfTheRules)
{
    // These rules allow two rates only, so anything else in the lists would have come from
    // somewhere other than the rules. "Off" is listed although the rules never name it.
    LoggingPage& two = addLogging(std::make_unique<TwoRatesRules>());
    EXPECT_THAT(itemTexts(two.control<ChoiceList>("measurementRate")), ElementsAre("Off", "1 Hz", "5 secs"));
    EXPECT_THAT(itemTexts(two.control<ChoiceList>("secondPositionRate")), ElementsAre("Off", "1 Hz", "5 secs"));

    // Rule set 4: measurements at 1 Hz to 60 secs, positions also at 5 mins.
    LoggingPage& page = addLogging(4);
    EXPECT_THAT(itemTexts(page.control<ChoiceList>("measurementRate")),
                ElementsAre("Off", "1 Hz", "2 secs", "5 secs", "10 secs", "15 secs", "30 secs", "60 secs"));
    EXPECT_THAT(itemTexts(page.control<ChoiceList>("positionRate")),
                ElementsAre("Off", "1 Hz", "2 secs", "5 secs", "10 secs", "15 secs", "30 secs", "60 secs", "5 mins"));
    page.control<ChoiceList>("positionRate").chooseText("5 mins");
    // "5 mins" is the ninth item, at position 8, but its code is 10: the list position is not what
    // gets stored.
    EXPECT_EQ(stored()[11], 10);
}

TEST_F(LoggingPageTest, UnofferedStoredRateShowsOffWithoutModifying)
{
    // Rule set 4 does not log at 10 Hz (code 1).
    const auto fast = record({{10, 1}, {11, 3}});
    LoggingPage& page = openLogging(4, &fast);
    EXPECT_EQ(shown(page, "measurementRate"), "Off");
    EXPECT_EQ(shown(page, "positionRate"), "1 Hz");
    // The page's own copy already holds 0, the code for "Off", yet the page does not count as
    // modified.
    EXPECT_EQ(page.record()[10], 0);
    EXPECT_FALSE(page.isModified());
}

TEST_F(LoggingPageTest, RowsFollowTheRules)
{
    struct Case {
        DeviceType type;
        bool fileName, automaticLogging, deletion, secondRates;
    };
    // The columns after the type are file name, automatic logging, automatic deletion and the
    // second pair of rates. Type 12 is the only one here with the second rates, and type 4 has
    // none of the four.
    for (const Case& c : {Case{0, true, true, false, false}, Case{2, true, false, false, false},
                          Case{9, false, true, true, false}, Case{12, false, true, true, true},
                          Case{4, false, false, false, false}}) {
        SCOPED_TRACE(c.type);
        LoggingPage& page = addLogging(c.type);
        EXPECT_EQ(page.control<TextField>("fileName").isVisible(), c.fileName);
        EXPECT_EQ(page.control<TextField>("fileName").labelledBy()->isVisible(), c.fileName);
        EXPECT_EQ(page.control<CheckBox>("automaticLogging").isVisible(), c.automaticLogging);
        EXPECT_EQ(page.control<CheckBox>("automaticDeletion").isVisible(), c.deletion);
        EXPECT_EQ(page.control<ChoiceList>("secondMeasurementRate").isVisible(), c.secondRates);
        EXPECT_EQ(page.control<ChoiceList>("secondPositionRate").isVisible(), c.secondRates);
        // The second measurement rate takes the file name's place.
        EXPECT_EQ(page.control<ChoiceList>("secondMeasurementRate").rect(), page.control<TextField>("fileName").rect());
        // Closes this window before the next round builds one. Otherwise the new window would be
        // constructed on the shared record set while the old one still existed.
        window.reset();
    }
}

TEST_F(LoggingPageTest, FastStaticTimersDefaultByDeviceType)
{
    struct Case {
        DeviceType type;
        const char* four;
        const char* five;
        const char* six;
    };
    // Type 2 has longer defaults than the other types tried here. No record is passed, so the
    // values come from the page and not from the file.
    for (const Case& c : {Case{2, "30", "25", "20"}, Case{0, "20", "15", "8"}, Case{12, "20", "15", "8"}}) {
        SCOPED_TRACE(c.type);
        LoggingPage& page = openLogging(c.type, nullptr);
        EXPECT_EQ(shown(page, "timer4"), c.four);
        EXPECT_EQ(shown(page, "timer5"), c.five);
        EXPECT_EQ(shown(page, "timer6"), c.six);
        // One item for each value a byte can hold, 0 to 255.
        EXPECT_EQ(page.control<ChoiceList>("timer6").count(), 256);
        window.reset();
    }
}

TEST_F(LoggingPageTest, FileNameTakesAllowedCharactersOnlyAndKeepsTheBytesAfterIt)
{
    // Eight letters fill the name field completely, leaving no room for a closing zero; the reader
    // has to stop at the field's end.
    const auto named = record({{2, 'S'}, {3, 'I'}, {4, 'T'}, {5, 'E'}, {6, '_'}, {7, 'A'}, {8, 'B'}, {9, 'C'}});
    LoggingPage& page = openLogging(0, &named);
    TextField& name = page.control<TextField>("fileName");
    EXPECT_EQ(name.text(), "SITE_ABC");

    name.type("day-1");
    EXPECT_FALSE(name.leave());
    EXPECT_EQ(dialogs.lastText(), "Field must contain only the following characters: "
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_ ");
    EXPECT_EQ(dialogs.shown.back().caption, "Data Error");
    EXPECT_TRUE(name.hasFocus());
    // A refused name must not reach the page's record, so it neither marks the page modified nor
    // replaces the old text.
    EXPECT_FALSE(page.isModified());
    EXPECT_EQ(RecordCatalog::text(FieldId::LoggingFileName, page.record()), "SITE_ABC");

    name.type("day 1");
    EXPECT_TRUE(name.leave());
    const DataLoggingImage now = stored();
    // "day 1" and its closing zero take six bytes, replacing "SITE_A" and leaving "BC" behind. The
    // explicit length of 8 is needed because the expected text contains a zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(now.data() + 2), 8), std::string("day 1\0BC", 8));
    expectRecordsReadBack(file, {rt::kDataLogging});
}

TEST_F(LoggingPageTest, LeavingAnUntouchedNameChecksNothing)
{
    // A name the receiver wrote with a character the page would refuse.
    const auto named = record({{2, 'a'}, {3, '-'}, {4, 'b'}, {5, 0}});
    LoggingPage& page = openLogging(0, &named);
    TextField& name = page.control<TextField>("fileName");
    // The field gets the focus but no typing, so leaving it must not run the character check that
    // would refuse the hyphen.
    name.takeFocus();
    EXPECT_TRUE(name.leave());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(page.isModified());
}

TEST_F(LoggingPageTest, ChoicesAreStoredAndReadBack)
{
    LoggingPage& page = addLogging(12);
    page.control<ChoiceList>("measurementRate").chooseText("2 Hz");
    page.control<ChoiceList>("positionRate").chooseText("5 mins");
    page.control<ChoiceList>("secondMeasurementRate").chooseText("10 Hz");
    page.control<ChoiceList>("secondPositionRate").chooseText("60 secs");
    // choose() takes a position, which for the timers equals the value. 255 and 0 are the two ends
    // of the range.
    page.control<ChoiceList>("timer4").choose(255);
    page.control<ChoiceList>("timer6").choose(0);
    // The chosen rates arrive as codes 12, 10, 1 and 9 in bytes 10, 11, 14 and 15. Untouched
    // settings keep their defaults: automatic logging off (1), deletion off (255) and timer 5 at
    // 15.
    EXPECT_THAT(stored(), ElementsAre(5, 18, 0, 0, 0, 0, 0, 0, 0, 0, 12, 10, 1, 255, 1, 9, 255, 15, 0, 0));
    expectRecordsReadBack(file, {rt::kDataLogging});
}

}  // namespace
}  // namespace rigwell::test
