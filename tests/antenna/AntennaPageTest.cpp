/*
 * Drives the antenna page through an editor window: tests pick a group, type and method from
 * lists, type a measured height and check the true vertical height that follows. Results are read
 * from the label on the page, from the page's own record, which follows the typing, and from the
 * file, which gets the record once the page is left. The lists depend on each other in the order
 * group, type, method. Expected names and ids come from the catalogue and calibrations that the
 * fixture loads.
 */
#include "AntennaPagesFixture.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AntennaPageTest : public AntennaPagesTest {
protected:
    AntennaPage& addAntennaPage(DeviceType type = 0) { return addPage<AntennaPage>(type, "Antenna"); }

    static ChoiceList& list(AntennaPage& page, const std::string& id) { return page.control<ChoiceList>(id); }
    static TextField& measured(AntennaPage& page) { return page.control<TextField>("measuredHeight"); }
    static std::string trueHeight(AntennaPage& page) { return page.control<Label>("trueVerticalHeight").text(); }
    static double storedHeight(AntennaPage& page) { return RecordCatalog::real(FieldId::AntennaHeight, page.record()); }

    // Chooses group, type and method by their texts.
    void choose(AntennaPage& page, const std::string& group, const std::string& type, const std::string& method)
    {
        // Group comes first and method last, because each choice decides what the next list
        // offers. A failed ASSERT_TRUE returns from this helper only, so the calling test still
        // runs on.
        ASSERT_TRUE(list(page, "group").chooseText(group));
        ASSERT_TRUE(list(page, "type").chooseText(type));
        ASSERT_TRUE(list(page, "method").chooseText(method));
    }
};

TEST_F(AntennaPageTest, ListsFollowGroupAndTypeAndTheChoicesAreStored)
{
    auto& page = addAntennaPage();
    const auto groups = itemTexts(list(page, "group"));
    // Only a lower bound, since the installed NGS file can add groups after these three.
    ASSERT_GE(groups.size(), 3u);
    EXPECT_EQ(groups[0], "All");
    EXPECT_EQ(groups[1], "Veradyn");
    EXPECT_EQ(groups[2], "AER");
    EXPECT_EQ(selected(list(page, "type")), "AERAT2775_150");  // "All", by name
    EXPECT_THAT(itemTexts(list(page, "method")), ElementsAre("True vertical height", "Bottom of antenna mount"));

    choose(page, "Veradyn", "Veradyn H-series integrated antenna", "Bottom of quick release");
    EXPECT_THAT(itemTexts(list(page, "type")),
                ElementsAre("Veradyn H-series integrated antenna", "Veradyn Q40 integrated antenna",
                            "Veradyn Q50 integrated antenna", "Veradyn Z9x integrated antenna"));
    EXPECT_TRUE(page.isModified());
    // The choices reach the file only when the page is left, so this must come before readAntenna.
    leave();
    AntennaImage stored{};
    ASSERT_TRUE(file.readAntenna(stored));
    EXPECT_EQ(RecordCatalog::integer(FieldId::AntennaType, stored), 97);
    // Position in the group list counted from 0, where "All" is 0. The method byte below also
    // counts from 0, so 1 is the second method.
    EXPECT_EQ(stored[12], 1);  // Veradyn, the first group
    EXPECT_EQ(stored[13], 1);  // the antenna's second method
}

TEST_F(AntennaPageTest, TrueVerticalHeightByMethod)
{
    auto& page = addAntennaPage();
    choose(page, "Veradyn", "Veradyn H-series integrated antenna", "True vertical height");
    struct Case {
        const char* method;
        const char* typed;
        const char* shown;
        double stored;
    };
    // With an offset of 0.056, 1.5 becomes 1.556. A slant of 1 over a radius of 0.1 gives sqrt(1 -
    // 0.01) = 0.99499, plus 0.095 is 1.08999: the label rounds it to 1.090 while the record keeps
    // the full value.
    const Case cases[] = {
        {"True vertical height", "1.5", "1.500", 1.5},
        {"True vertical height", "0", "0.000", 0.0},  // 0 is a height, not "Invalid"
        {"True vertical height", "-0.25", "-0.250", -0.25},
        {"Bottom of quick release", "1.5", "1.556", 1.556},
        {"Centre of bumper (slant)", "1", "1.090", std::sqrt(1.0 - 0.01) + 0.095},
        {"Centre of bumper (slant)", "0.05", "Invalid", 0.0},  // shorter than the antenna's radius
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.typed);
        ASSERT_TRUE(list(page, "method").chooseText(c.method));
        measured(page).type(c.typed);
        // A height of 0 and an invalid one both store 0.0, so only the label tells them apart.
        EXPECT_EQ(trueHeight(page), c.shown);
        EXPECT_NEAR(storedHeight(page), c.stored, 1e-9);
    }
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

TEST_F(AntennaPageTest, MeasuredHeightLengthFollowsItsFullStop)
{
    auto& page = addAntennaPage();
    auto& field = measured(page);
    field.type("1.234");
    EXPECT_DOUBLE_EQ(storedHeight(page), 1.234);
    // A fourth decimal after a full stop at position 1 is refused; the height stays.
    field.type("1.2345");
    // The limit is the full stop's position, counted from 0, plus four: 1 + 4 = 5 here and 5 + 4 =
    // 9 below, which leaves room for three decimals.
    ASSERT_EQ(dialogs.lastText(), "Enter no more than 5 characters.");
    EXPECT_EQ(dialogs.shown.back().caption, "Data Error");
    EXPECT_DOUBLE_EQ(storedHeight(page), 1.234);

    field.type("12345.678");  // full stop at position 5: nine characters
    EXPECT_DOUBLE_EQ(storedHeight(page), 12345.678);
    field.type("1234567.55");  // beyond position 6: ten characters
    EXPECT_DOUBLE_EQ(storedHeight(page), 1234567.55);
    // Still the one refusal from above: neither long height opened a dialog.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    field.type("12a");
    EXPECT_EQ(dialogs.lastText(), "Field must contain only the following characters: -0123456789.");
    EXPECT_DOUBLE_EQ(storedHeight(page), 1234567.55);
}

TEST_F(AntennaPageTest, OpeningShowsTheMeasuredHeightOfTheStoredMethod)
{
    prepareFetchedFile(0);
    AntennaImage record = RecordCatalog::defaultImage<AntennaImage>(rt::kAntenna, 0);
    // The record holds the true vertical height, so the page has to work backwards to the measured
    // one: 1.556 - 0.056 = 1.500.
    RecordCatalog::setReal(FieldId::AntennaHeight, record, 1.556);
    RecordCatalog::setInteger(FieldId::AntennaType, record, 97);
    record[12] = 1;
    record[13] = 1;  // bottom of quick release, 0.056 below the reference point
    file.writeRecord(recordtype::kAntenna, 0, record);
    file.setPresence(rt::kAntenna, 0, true);
    auto& w = open(OpenMode::FromReceiver);
    w.contentsList().click(find(w.contentsList(), "Antenna"));
    auto& page = *static_cast<AntennaPage*>(w.currentPage());
    EXPECT_EQ(measured(page).text(), "1.500");
    EXPECT_EQ(trueHeight(page), "1.556");
    // Filling the controls from a stored record must not count as an edit.
    EXPECT_FALSE(page.isModified());
}

TEST_F(AntennaPageTest, ReceiverWithItsOwnAntennaLocksTheChoice)
{
    auto& page = addAntennaPage(11);  // Q50: antenna 187
    EXPECT_FALSE(list(page, "group").isEnabled());
    EXPECT_FALSE(list(page, "type").isEnabled());
    EXPECT_EQ(selected(list(page, "type")), "Veradyn Q50 integrated antenna");
    EXPECT_EQ(RecordCatalog::integer(FieldId::AntennaType, page.record()), 187);
    // Ends the first window before the second opens; the reference in page must not be used from
    // here on.
    window.reset();

    // With this option the same device type no longer fixes the antenna, and the page starts from
    // the ordinary default type.
    options.internalOnly = true;
    auto& internal = addAntennaPage(11);
    EXPECT_TRUE(list(internal, "type").isEnabled());
    EXPECT_EQ(selected(list(internal, "type")), "AERAT2775_150");
}

TEST_F(AntennaPageTest, WithoutCalibrationsTheTypeIsUnknownExternal)
{
    antennas = CalibrationFileLibrary::load({RIGWELL_BINARY_DIR "/antenna/catalogue.txt", {"/nonexistent/ngs.pcv"}});
    // The registry was built with a pointer to the library just replaced, so it has to be rebuilt
    // before a page is opened.
    registry = standardPageRegistry(antennas.get());
    auto& page = addAntennaPage();
    // The catalogue alone still supplies the group, although no calibrated antenna is left in it.
    ASSERT_TRUE(list(page, "group").chooseText("AER"));
    EXPECT_THAT(itemTexts(list(page, "type")), ElementsAre("Unknown external"));
    EXPECT_THAT(itemTexts(list(page, "method")), ElementsAre("True vertical height"));
    measured(page).type("2");
    EXPECT_EQ(trueHeight(page), "2.000");
    EXPECT_EQ(RecordCatalog::integer(FieldId::AntennaType, page.record()), 0);
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

}  // namespace
}  // namespace rigwell::test
