/*
 * Drives the Reference page through a real editor window and checks both the texts it shows and
 * the record it stores. A test adds the page from the Available list or opens a file that already
 * holds the record, types into fields, and clicks the File entry; leaving the page is what stores
 * it, so the file is read only after that. The page also writes the Display Mode record when
 * autobase is on, which two tests follow. Many tests finish by saving the file and reading it into
 * a second record set.
 */
#include "EditorTestSupport.h"
#include "SavedRecords.h"

#include "editor/ReferencePage.h"

#include <gmock/gmock.h>

#include <cstring>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class ReferencePageTest : public EditorFixture {
protected:
    ReferencePageTest()
    {
        // The Display Mode page is a stand-in here: the Reference page's side is under test.
        registry.setFactory(rt::kReceiverMode, PageRegistry::of<TestSinglePage>());
    }

    // The double click both adds the page to the file and shows it, which is why currentPage() can
    // be cast without a check. The returned reference is valid only until window.reset().
    ReferencePage& addReference(DeviceType type)
    {
        auto& w = openNew(type);
        w.availableList().doubleClick(find(w.availableList(), "Reference"));
        return *static_cast<ReferencePage*>(w.currentPage());
    }

    // Types each text into its field and leaves the field, in order.
    static void enter(ReferencePage& page, std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        // Each field is left before the next one is typed, so the page normalises after every
        // entry and the order of the entries matters. The result of leave() is not looked at;
        // callers compare the resulting texts instead.
        for (const auto& [id, text] : entries) {
            TextField& field = page.control<TextField>(id);
            field.type(text);
            field.leave();
        }
    }
    static std::string text(ReferencePage& page, const char* id) { return page.control<TextField>(id).text(); }

    ReferenceNodeImage stored() const
    {
        ReferenceNodeImage image{};
        EXPECT_TRUE(file.readReferenceNode(0, image));
        return image;
    }
    // Entry 0 of Contents is the File page. Selecting it makes the window store the page that was
    // shown.
    void leave() { window->contentsList().click(0); }
};

TEST_F(ReferencePageTest, NewPageProposesTheDefaults)
{
    ReferencePage& page = addReference(0);
    EXPECT_EQ(text(page, "name"), "CREF0001");
    EXPECT_TRUE(page.control<RadioButton>("north").isChecked());
    EXPECT_FALSE(page.control<RadioButton>("south").isChecked());
    EXPECT_TRUE(page.control<RadioButton>("east").isChecked());
    for (const char* id : {"latitudeDegrees", "latitudeMinutes", "longitudeDegrees", "longitudeMinutes",
                           "rtcmStationId", "cmrStationId"})
        EXPECT_EQ(text(page, id), "0") << id;
    EXPECT_EQ(text(page, "latitudeSeconds"), "0.00000");
    EXPECT_EQ(text(page, "height"), "0.000");
    // Autobase is offered on rule set 6 only.
    EXPECT_FALSE(page.control<CheckBox>("autobase").isVisible());
    leave();
    const ReferenceNodeImage record = stored();
    EXPECT_EQ(RecordCatalog::text(FieldId::ReferenceName, record), "CREF0001");
    // Byte 1 is the length and byte 2 the index of the record, which is 0 for the first reference.
    EXPECT_EQ(record[1], 37);
    EXPECT_EQ(record[2], 0);
    EXPECT_EQ(RecordCatalog::real(FieldId::ReferenceLatitude, record), 0.0);
    // Presence is compared as well as content, so a Display Mode record that is absent from this
    // file must also be absent after reading.
    expectRecordsReadBack(file, {rt::kReferenceNode, rt::kReceiverMode});
}

TEST_F(ReferencePageTest, CoordinatesAreNormalised)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;
        const char* prefix;  // latitude or longitude
        const char* degrees;
        const char* minutes;
        const char* seconds;
    };
    // Minutes and seconds of 60 or more carry upwards: 45 degrees 75 minutes becomes 46 degrees 15
    // minutes. In this table a carry out of the seconds leaves whole seconds, 75.5 giving
    // 15.00000. 59.999995 must show as 59.99999, because rounding up would display 60 seconds. A
    // position past 90 or 180 degrees stops at the limit and loses its minutes and seconds, also
    // when a carry reaches it, as 89 degrees 60 minutes does.
    const Case cases[] = {
        {"minutes over 59", {{"latitudeDegrees", "45"}, {"latitudeMinutes", "75"}, {"latitudeSeconds", "30"}},
         "latitude", "46", "15", "30.00000"},
        {"seconds just below 60", {{"latitudeSeconds", "59.999995"}}, "latitude", "0", "0", "59.99999"},
        {"seconds over 60", {{"latitudeMinutes", "10"}, {"latitudeSeconds", "75.5"}}, "latitude", "0", "11", "15.00000"},
        {"beyond the pole", {{"latitudeMinutes", "30"}, {"latitudeDegrees", "95"}}, "latitude", "90", "0", "0.00000"},
        {"beyond the antimeridian", {{"longitudeSeconds", "12"}, {"longitudeDegrees", "200"}}, "longitude", "180", "0",
         "0.00000"},
        {"minutes carried over the pole", {{"latitudeDegrees", "89"}, {"latitudeMinutes", "60"}}, "latitude", "90", "0",
         "0.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReferencePage& page = addReference(0);
        // The entries are passed one at a time because enter() takes an initializer_list, which
        // cannot be built from a vector. The order of the table is kept.
        for (const auto& [id, entered] : c.entries)
            enter(page, {{id, entered}});
        const std::string prefix = c.prefix;
        EXPECT_EQ(text(page, (prefix + "Degrees").c_str()), c.degrees);
        EXPECT_EQ(text(page, (prefix + "Minutes").c_str()), c.minutes);
        EXPECT_EQ(text(page, (prefix + "Seconds").c_str()), c.seconds);
        EXPECT_TRUE(page.isModified());
        // Closes the window so that the next case starts from a new file; page must not be used
        // after this.
        window.reset();
    }
}

TEST_F(ReferencePageTest, HeightIsClampedOrRoundedToMillimetres)
{
    struct Case {
        const char* entered;
        const char* shown;
        double height;
    };
    // Values outside plus or minus 9999.999 are clamped, the others rounded to three decimals:
    // 1.9996 and 2.0004 both give 2, and -1.2345 goes away from zero to -1.235. An entered height
    // is shown without trailing zeros, unlike the initial "0.000".
    const Case cases[] = {
        {"12345", "9999.999", 9999.999}, {"-12345", "-9999.999", -9999.999}, {"1.9996", "2", 2.0},
        {"2.0004", "2", 2.0},           {"-1.2345", "-1.235", -1.235},       {"123.4567", "123.457", 123.457},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        ReferencePage& page = addReference(0);
        enter(page, {{"height", c.entered}});
        EXPECT_EQ(text(page, "height"), c.shown);
        leave();
        // An exact comparison of doubles: the stored height must be the very value of the rounded
        // decimal, not merely close to it.
        EXPECT_EQ(RecordCatalog::real(FieldId::ReferenceHeight, stored()), c.height);
        window.reset();
    }
}

TEST_F(ReferencePageTest, StoredRadiansFollowTheWrittenConstantsBitForBit)
{
    ReferencePage& page = addReference(0);
    enter(page, {{"latitudeDegrees", "12"}, {"latitudeMinutes", "34"}, {"latitudeSeconds", "56.78901"},
                 {"longitudeDegrees", "123"}, {"longitudeMinutes", "45"}, {"longitudeSeconds", "6.5"}});
    page.control<RadioButton>("south").click();
    leave();

    // The factors and the order of the operations must stay as written. The last factor differs
    // from pi/180 (0.017453292519943295) in its final digits, and dividing by 60 or 3600 instead
    // of multiplying could change the last bit. South makes the latitude negative; the longitude
    // keeps the default east and stays positive.
    const double latitude = -((12 + 34 * 0.016666666666666666 + 56.78901 * 0.0002777777777777778) * 0.017453292519943334);
    const double longitude = (123 + 45 * 0.016666666666666666 + 6.5 * 0.0002777777777777778) * 0.017453292519943334;
    const ReferenceNodeImage record = stored();
    const double storedLatitude = RecordCatalog::real(FieldId::ReferenceLatitude, record);
    const double storedLongitude = RecordCatalog::real(FieldId::ReferenceLongitude, record);
    // memcmp compares the bit patterns, so even a difference in the last place fails, which
    // printed values might not show.
    EXPECT_EQ(std::memcmp(&storedLatitude, &latitude, sizeof latitude), 0) << storedLatitude << " " << latitude;
    EXPECT_EQ(std::memcmp(&storedLongitude, &longitude, sizeof longitude), 0);
    expectRecordsReadBack(file, {rt::kReferenceNode, rt::kReceiverMode});

    // Read again, the position shows as entered.
    window.reset();
    open(OpenMode::FromReceiver);
    window->contentsList().click(find(window->contentsList(), "Reference"));
    auto& again = *static_cast<ReferencePage*>(window->currentPage());
    EXPECT_TRUE(again.control<RadioButton>("south").isChecked());
    EXPECT_EQ(text(again, "latitudeDegrees"), "12");
    EXPECT_EQ(text(again, "latitudeMinutes"), "34");
    // Converting the radians back must give all five decimals again, so the detour through the
    // stored double may not cost a visible digit.
    EXPECT_EQ(text(again, "latitudeSeconds"), "56.78901");
    EXPECT_EQ(text(again, "longitudeSeconds"), "6.50000");
}

TEST_F(ReferencePageTest, StoringWithAutobaseBringsTheDisplayModePageIntoTheFile)
{
    auto& w = openNew(6);
    // Display Mode has to start in Available, or its appearance in Contents below would prove
    // nothing.
    ASSERT_THAT(texts(w.availableList()), Contains("Display Mode"));
    w.availableList().doubleClick(find(w.availableList(), "Reference"));
    auto& page = *static_cast<ReferencePage*>(w.currentPage());
    ASSERT_TRUE(page.control<CheckBox>("autobase").isVisible());
    EXPECT_FALSE(page.control<CheckBox>("autobase").isChecked());
    page.control<CheckBox>("autobase").click();
    w.contentsList().click(0);

    EXPECT_TRUE(file.isPresent(rt::kReceiverMode));
    ReceiverModeImage now{};
    ASSERT_TRUE(file.readReceiverMode(now));
    // Type 38 and length 10, the number of bytes after the first two. Byte 3 is the autobase flag,
    // now 1, and the rest stays zero.
    EXPECT_THAT(now, ElementsAre(38, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(texts(w.contentsList()), Contains("Display Mode"));
    EXPECT_THAT(texts(w.availableList()), Not(Contains("Display Mode")));
    expectRecordsReadBack(file, {rt::kReferenceNode, rt::kReceiverMode});
}

TEST_F(ReferencePageTest, TheDisplayModeWrittenMeanwhileIsKept)
{
    prepareFetchedFile(6);
    // Byte 2 holds the display mode and byte 3 the autobase flag; the bytes not listed are zero.
    ReceiverModeImage mode{38, 10, 4, 0};
    file.writeReceiverMode(mode);
    file.setPresence(rt::kReceiverMode, 0, true);
    auto& w = open(OpenMode::FromReceiver);
    w.availableList().doubleClick(find(w.availableList(), "Reference"));
    auto& page = *static_cast<ReferencePage*>(w.currentPage());
    EXPECT_EQ(page.receiverMode()[2], 4);

    // The Display Mode page writes the record while the Reference page is not shown; the Reference
    // page re-reads it when it is shown again.
    w.contentsList().click(0);
    mode[2] = 3;
    file.writeReceiverMode(mode);
    w.contentsList().click(find(w.contentsList(), "Reference"));
    page.control<CheckBox>("autobase").click();
    w.contentsList().click(0);
    ReceiverModeImage now{};
    ASSERT_TRUE(file.readReceiverMode(now));
    // The mode must be the 3 written in between. Had the page stored the copy it took when it was
    // opened, 4 would have come back. Only byte 3 is the page's own change.
    EXPECT_EQ(now[2], 3);
    EXPECT_EQ(now[3], 1);
}

TEST_F(ReferencePageTest, RefusedFieldsKeepTheirValues)
{
    struct Case {
        const char* id;
        const char* entered;
        const char* message;
    };
    const std::string characters = "Field must contain only the following characters: ";
    // A null message means that only the caption is checked. "2000", "1-2" and "1.2.3" consist of
    // allowed characters, so they are refused for their range or form and not with the character
    // message.
    const Case cases[] = {
        {"name", "BASE-1", "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQURSTUVWXYZ _"},
        {"rtcmStationId", "2000", nullptr},
        {"cmrStationId", "12a", "0123456789"},
        {"latitudeSeconds", "1,5", "0123456789."},
        {"height", "12e3", "0123456789.-"},
        {"height", "1-2", nullptr},
        {"longitudeSeconds", "1.2.3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ReferencePage& page = addReference(0);
        // Storing the new page first and coming back gives a clean starting point: a modified flag
        // seen later can come only from the refused entry.
        leave();
        window->contentsList().click(find(window->contentsList(), "Reference"));
        const std::string before = text(page, c.id);
        TextField& field = page.control<TextField>(c.id);
        field.type(c.entered);
        EXPECT_FALSE(field.leave());
        if (c.message != nullptr) {
            EXPECT_EQ(dialogs.lastText(), characters + c.message);
        }
        EXPECT_EQ(dialogs.shown.back().caption, "Data Error");
        EXPECT_FALSE(page.isModified());
        leave();
        // A second page built straight from the file shows what was really stored, independent of
        // any text left in the first page's field.
        ReferencePage fresh(*window, *registry.kind(rt::kReferenceNode));
        fresh.create();
        EXPECT_EQ(text(fresh, c.id), before);
        window.reset();
    }
}

TEST_F(ReferencePageTest, ANameKeepsTheBytesAfterItsEnd)
{
    prepareFetchedFile(0);
    // The name takes bytes 4 to 11 and fills all eight, so there is no terminating zero.
    ReferenceNodeImage record{3, 37, 0, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    file.writeReferenceNode(0, record, true);
    file.setPresence(rt::kReferenceNode, 0, true);
    open(OpenMode::FromReceiver).contentsList().click(1);
    auto& page = *static_cast<ReferencePage*>(window->currentPage());
    EXPECT_EQ(text(page, "name"), "ABCDEFGH");
    enter(page, {{"name", "XY"}, {"rtcmStationId", "1023"}, {"cmrStationId", "31"}});
    leave();
    const ReferenceNodeImage now = stored();
    // "XY" and its zero replace only A, B and C; D to H stay behind the end of the name. The
    // length 8 is needed because the expected string contains a zero, at which a plain literal
    // would end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(now.data() + 4), 8), std::string("XY\0DEFGH", 8));
    EXPECT_EQ(RecordCatalog::integer(FieldId::ReferenceRtcmStationId, now), 1023);
    EXPECT_EQ(now[38], 31);
    expectRecordsReadBack(file, {rt::kReferenceNode});
}

}  // namespace
}  // namespace rigwell::test
