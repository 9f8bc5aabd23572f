#include "EditorTestSupport.h"

#include "editor/BitFlagsDialog.h"
#include "editor/FieldRules.h"

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using F = FieldId;

// A small page over the Data Logging record with one binding of each kind.
class LoggingTestPage : public RecordPageOf<DataLoggingImage> {
public:
    LoggingTestPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
    {
        Form form(panel());
        auto& rate = form.choice("rate", "&Rate:");
        // The second argument is the stored value, not the position: "1 Hz" stands second but
        // stores 3, "5 Hz" stands third and stores 2. The tests rely on this difference to tell a
        // value binding from a position binding.
        rate.addItem("Off", 0);
        rate.addItem("1 Hz", 3);
        rate.addItem("5 Hz", 2);
        bindValue(rate, F::LoggingMeasurementRate, 0, [this] { ++afterCount; });
        auto& fast = form.choice("fast", "&Fast static:");
        fast.addNumbers(0, 40);
        // Stores the position itself, which equals the number shown only because the list starts
        // at 0: choosing position 33 writes 33.
        bindPosition(fast, F::LoggingFastStatic4);
        // The last argument inverts the bit, so the box is checked while bit 0 is clear: 0xFE
        // shows it checked, and a click that clears the box gives 0xFF.
        bindCheck(form.check("deletion", "Automatic &deletion"), F::LoggingAutomaticDeletion, 0, true);
        bindText(form.field("name", "&File name:"), F::LoggingFileName, FieldRule::LoggingFileName);
    }
    int afterCount = 0;
};

class PageApiTest : public EditorFixture {
protected:
    std::unique_ptr<LoggingTestPage> makePage(const DataLoggingImage* stored = nullptr)
    {
        auto& w = openNew(0);
        if (stored != nullptr) {
            file.writeRecord(recordtype::kDataLogging, 0, *stored);
            file.setPresence(rt::kDataLogging, 0, true);
        }
        auto page = std::make_unique<LoggingTestPage>(w, kind);
        page->create();
        return page;
    }
    DataLoggingImage stored()
    {
        DataLoggingImage image{};
        file.readDataLogging(image);
        return image;
    }
    PageKind kind{rt::kDataLogging, "Logging", 94};
};

TEST_F(PageApiTest, BindingsShowTheRecordAndWriteWhatTheUserChooses)
{
    DataLoggingImage record = RecordCatalog::defaultImage<DataLoggingImage>(rt::kDataLogging);
    record[10] = 2;     // 5 Hz
    record[13] = 0xFE;  // bit 0 clear: automatic deletion on
    RecordCatalog::setText(F::LoggingFileName, record, "site");
    auto page = makePage(&record);
    EXPECT_EQ(page->control<ChoiceList>("rate").selectedItem()->text, "5 Hz");
    EXPECT_EQ(page->control<ChoiceList>("fast").selection(), 20);
    EXPECT_TRUE(page->control<CheckBox>("deletion").isChecked());
    EXPECT_EQ(page->control<TextField>("name").text(), "site");
    EXPECT_FALSE(page->isModified());

    page->control<ChoiceList>("rate").chooseText("1 Hz");
    // Exactly 1 also shows that create(), which had already selected "5 Hz" from the record, did
    // not run the callback: it answers user choices only.
    EXPECT_EQ(page->afterCount, 1);
    page->control<ChoiceList>("fast").choose(33);
    page->control<CheckBox>("deletion").click();  // off: bit 0 set, the other bits kept
    auto& name = page->control<TextField>("name");
    name.type("log_2");
    EXPECT_TRUE(name.leave());
    EXPECT_TRUE(page->isModified());
    ASSERT_TRUE(page->store());
    const DataLoggingImage now = stored();
    EXPECT_EQ(now[10], 3);
    EXPECT_EQ(now[16], 33);
    EXPECT_EQ(now[13], 0xFF);
    EXPECT_EQ(RecordCatalog::text(F::LoggingFileName, now), "log_2");
    EXPECT_FALSE(page->isModified());
}

TEST_F(PageApiTest, UnlistedValueShowsTheDefaultItemAndRefusedTextKeepsTheValue)
{
    DataLoggingImage record = RecordCatalog::defaultImage<DataLoggingImage>(rt::kDataLogging);
    // None of the three items stores 9, so the page falls back to "Off" and puts its 0 into the
    // copy. That correction does not count as a change by the user.
    record[10] = 9;
    auto page = makePage(&record);
    EXPECT_EQ(page->control<ChoiceList>("rate").selectedItem()->text, "Off");
    EXPECT_EQ(page->recordImage()[10], 0);
    EXPECT_FALSE(page->isModified());

    auto& name = page->control<TextField>("name");
    name.type("a-b");
    EXPECT_FALSE(name.leave());
    EXPECT_EQ(dialogs.shown.back().caption, "Data Error");
    // The hyphen is refused when the field is left, before anything reaches the copy, so the name
    // stays empty and the page unmodified.
    EXPECT_EQ(RecordCatalog::text(F::LoggingFileName, page->recordImage()), "");
    EXPECT_FALSE(page->isModified());
}

TEST_F(PageApiTest, AbsentRecordStartsFromTheDeviceTypesDefaults)
{
    auto& w = openNew(2);
    LoggingTestPage page(w, kind);
    // Device type 2 starts at 30, while the default image taken without a device type holds 20 in
    // the same byte. The copy is already filled here although create() has not run.
    EXPECT_EQ(page.recordImage()[16], 30);
    EXPECT_EQ(page.recordImage()[0], rt::kDataLogging);
}

TEST_F(PageApiTest, FormLinksEveryRowToItsLabelAndPlacesSharedRows)
{
    ControlPanel panel;
    Form form(panel);
    auto& first = form.choice("first", "&First:");
    auto& second = form.choice("second", "&Second:");
    auto& instead = form.choiceAt(first, "instead", "&Instead:");
    EXPECT_EQ(first.labelledBy()->text(), "&First:");
    EXPECT_GT(second.rect().y, first.rect().y);
    EXPECT_EQ(instead.rect(), first.rect());
    EXPECT_EQ(instead.labelledBy()->rect(), first.labelledBy()->rect());
    // Moving a row has to take its label along, and hiding one has to hide the label too;
    // otherwise a stray label would stay beside the control that shares the row.
    moveRowOnto(second, first);
    EXPECT_EQ(second.labelledBy()->rect(), first.labelledBy()->rect());
    hideRow(first);
    EXPECT_FALSE(first.labelledBy()->isVisible());

    auto& as = form.radio("as", "As", 1);
    auto& beside = form.fieldBeside(as, "name", 60);
    EXPECT_EQ(beside.labelledBy(), &as);
    EXPECT_GT(beside.rect().x, as.rect().x + as.rect().width);
    // The id exists but belongs to a choice list: asking for it as another control type throws,
    // just as a lookup that finds nothing would be expected to.
    EXPECT_THROW(panel.get<CheckBox>("first"), std::out_of_range);
}

TEST(FieldRulesTest, TheValidatedFieldsRefuseWhatTheirRulesSay)
{
    struct Case {
        FieldRule rule;
        const char* text;
        const char* message;  // nullptr: passes
    };
    const Case cases[] = {
        {FieldRule::ReferenceRtcmStationId, "12a", "Field must contain only the following characters: 0123456789"},
        {FieldRule::ReferenceRtcmStationId, "2000", "Please enter an integer between 0 and 1023."},
        {FieldRule::ReferenceRtcmStationId, "1023", nullptr},
        {FieldRule::CmrStationId, "32", "Please enter an integer between 0 and 31."},
        {FieldRule::CutoffLength, "32001", "Cutoff length must be between 0 and 32000"},
        {FieldRule::HeadingAdjustment, "360", "Calibration value must be in range 0-359.999"},
        {FieldRule::HeadingAdjustment, "359.999", nullptr},
        {FieldRule::ReferenceName, "CREF 01_", nullptr},
    };
    // The pairs around a limit show that it is inclusive: 1023 passes and 2000 does not, 359.999
    // passes and 360 does not. "12a" fails on its characters, so it gets the character message and
    // not the range message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto problem = fieldRule(c.rule).check(c.text);
        if (c.message == nullptr) {
            EXPECT_FALSE(problem.has_value());
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_EQ(problem->text, c.message);
        }
    }
    // This caption has a small "e", unlike the "Data Error" expected for the logging file name;
    // the comparison is exact.
    EXPECT_EQ(fieldRule(FieldRule::FileName).caption, "Data error");
    EXPECT_EQ(fieldRule(FieldRule::HeadingAdjustment).check("400")->icon, MessageIcon::Error);
}

TEST(BitFlagsDialogTest, OkWritesTheBoxedBitsAndKeepsTheOthersCancelWritesNothing)
{
    static constexpr ValueText kBits[] = {{0, "Compact"}, {3, "Streamed"}};
    // Bits 0 and 7 are set. Only bits 0 and 3 have boxes, so bit 7 shows whether bits without a
    // box survive.
    std::uint8_t flags = 0b1000'0001;
    {
        BitFlagsDialog dialog(nullptr, "Options", flags, kBits);
        EXPECT_TRUE(dialog.panel().get<CheckBox>(BitFlagsDialog::boxId(0)).isChecked());
        EXPECT_FALSE(dialog.panel().get<CheckBox>(BitFlagsDialog::boxId(3)).isChecked());
        dialog.panel().get<CheckBox>(BitFlagsDialog::boxId(0)).click();
        dialog.panel().get<CheckBox>(BitFlagsDialog::boxId(3)).click();
        dialog.cancelButton().click();
    }
    // Both boxes were toggled before Cancel, so an unchanged value proves that clicks do not write
    // through to the flags.
    EXPECT_EQ(flags, 0b1000'0001);
    BitFlagsDialog dialog(nullptr, "Options", flags, kBits);
    dialog.panel().get<CheckBox>(BitFlagsDialog::boxId(0)).click();
    dialog.panel().get<CheckBox>(BitFlagsDialog::boxId(3)).click();
    dialog.okButton().click();
    // Bit 0 was toggled off and bit 3 on, while bit 7 stayed: 1000'0001 becomes 1000'1000.
    EXPECT_EQ(flags, 0b1000'1000);
}

}  // namespace
}  // namespace rigwell::test
