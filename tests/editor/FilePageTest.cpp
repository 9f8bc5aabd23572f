/*
 * Checks how the File page turns its boxes and name field into the File Control and File Storage
 * records, and how it shows records that are already there. A test prepares the fixture's record
 * set first, opens a window on it, and then clicks and types in the page's controls. Results are
 * read from the controls, from the record set after store(), and from the window's location.
 * Opening another window destroys the one the fixture holds, so a page reference taken earlier
 * must not be used afterwards; page() fetches the current one.
 */
#include "EditorTestSupport.h"

#include "editor/FilePage.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;

class FilePageTest : public EditorFixture {
protected:
    // Relies on the File page being the first entry of the contents list. The cast is unchecked,
    // so a window must be open before this is called.
    FilePage& page() { return *static_cast<FilePage*>(window->pagesOf(window->contentsList())[0]); }

    FilePage& openNewPage(DeviceType type)
    {
        openNew(type);
        return page();
    }

    FilePage& openFetched(DeviceType type, const std::string& name, bool stored, std::uint8_t startFlag = 1)
    {
        // Must come first: it writes start flag 1 and marks File Storage present, and the lines
        // below replace both with the values asked for.
        prepareFetchedFile(type, name);
        file.writeFileControl(FileControlImage{3, static_cast<std::uint8_t>(type), startFlag, 0});
        file.setPresence(rt::kFileStorage, 0, stored);
        // The writes above are only setup, so the modified mark is cleared before the window sees
        // the file.
        file.setModified(false);
        open(OpenMode::FromReceiver);
        return page();
    }

    // A snapshot, not a live view: take it again after each click. boxes() fills the members by
    // position, so their order must match the initializer there.
    struct Boxes {
        bool applied, stored, as, powerUp, nameEnabled;
    };
    static Boxes boxes(FilePage& p)
    {
        return {p.control<CheckBox>("applied").isChecked(), p.control<CheckBox>("stored").isChecked(), p.control<RadioButton>("as").isChecked(),
                p.control<RadioButton>("powerUp").isChecked(), p.control<TextField>("name").isEffectivelyEnabled()};
    }
};

TEST_F(FilePageTest, NewFileIsAppliedOnlyAndOneBoxAlwaysStaysChecked)
{
    FilePage& p = openNewPage(0);
    auto b = boxes(p);
    EXPECT_TRUE(b.applied);
    EXPECT_FALSE(b.stored || b.as || b.powerUp || b.nameEnabled);
    EXPECT_FALSE(p.control<RadioButton>("as").isEnabled());
    EXPECT_FALSE(p.isModified());

    // Unchecking "Applied immediately" alone would apply nothing: storing is checked instead.
    p.control<CheckBox>("applied").click();
    b = boxes(p);
    EXPECT_FALSE(b.applied);
    EXPECT_TRUE(b.stored && b.as && b.nameEnabled);
    EXPECT_EQ(p.control<TextField>("name").text(), "untitled");

    // And the reverse.
    p.control<CheckBox>("stored").click();
    b = boxes(p);
    EXPECT_TRUE(b.applied);
    EXPECT_FALSE(b.stored || b.as || b.nameEnabled);

    // From "applied" alone, the first click leaves both boxes checked and the second clears
    // "applied", so the file is stored without being applied.
    p.control<CheckBox>("stored").click();
    p.control<CheckBox>("applied").click();
    ASSERT_TRUE(p.store());
    FileControlImage control{};
    file.readFileControl(control);
    // Byte 2 of File Control is the start flag; 0 means that the file is not applied immediately.
    EXPECT_EQ(control[2], 0);
    EXPECT_TRUE(file.isPresent(rt::kFileStorage));
    EXPECT_EQ(file.storedName(), "untitled");
    // A new file takes its disk name from the stored name. A file opened from disk keeps its own,
    // as a later test shows.
    EXPECT_EQ(window->location().fileName, "untitled.cfg");
}

TEST_F(FilePageTest, PowerUpAndAsSwapTheName)
{
    FilePage& p = openNewPage(0);
    p.control<CheckBox>("stored").click();
    p.control<RadioButton>("powerUp").click();
    // The fixed name appears in the same text field, locked. Going back to "as" must restore the
    // earlier name instead of leaving "power_up" there as an ordinary name.
    EXPECT_EQ(p.control<TextField>("name").text(), "power_up");
    EXPECT_FALSE(p.control<TextField>("name").isEnabled());
    EXPECT_FALSE(p.control<RadioButton>("as").isChecked());

    p.control<RadioButton>("as").click();
    EXPECT_EQ(p.control<TextField>("name").text(), "untitled");
    EXPECT_TRUE(p.control<TextField>("name").isEnabled());
    EXPECT_FALSE(p.control<RadioButton>("powerUp").isChecked());
}

TEST_F(FilePageTest, StoredPowerUpNameInCapitalsOpensAsPowerUpFile)
{
    // The name fills all 8 name bytes of the record (bytes 2 to 9). It has to match regardless of
    // case, and recognising it must not count as a change.
    FilePage& p = openFetched(0, "POWER_UP", true);
    auto b = boxes(p);
    EXPECT_TRUE(b.stored && b.powerUp);
    EXPECT_FALSE(b.as || b.nameEnabled);
    EXPECT_FALSE(p.isModified());
}

TEST_F(FilePageTest, RefusedStoringLeavesOnlyAppliedAndReset)
{
    // Device type 2 files cannot be stored in the receiver; a file read with start flag 0 would do
    // nothing at all there, so the page applies it.
    FilePage& p = openFetched(2, "k20", false, 0);
    EXPECT_TRUE(p.control<CheckBox>("applied").isChecked());
    for (Control* c : std::vector<Control*>{&p.control<CheckBox>("applied"), &p.control<CheckBox>("stored"), &p.control<RadioButton>("as"), &p.control<TextField>("name"),
                                            &p.control<RadioButton>("powerUp")})
        EXPECT_FALSE(c->isEffectivelyEnabled()) << c->id();
    EXPECT_TRUE(p.control<CheckBox>("reset").isUsable());

    p.control<CheckBox>("reset").click();
    window->contentsList().click(0);
    ASSERT_TRUE(p.store());
    FileControlImage control{};
    file.readFileControl(control);
    // The start flag fetched as 0 is now written as 1, and byte 3 carries the reset choice.
    EXPECT_EQ(control[2], 1);
    EXPECT_EQ(control[3], 1);
    EXPECT_FALSE(file.isPresent(rt::kFileStorage));
}

TEST_F(FilePageTest, PowerUpIsOfferedOnlyWhereTheRulesAllowIt)
{
    // For device type 6 a file can be stored under a name but not as the power-up file, so the two
    // radio buttons are enabled separately.
    FilePage& p = openNewPage(6);
    p.control<CheckBox>("stored").click();
    EXPECT_TRUE(p.control<RadioButton>("as").isEnabled());
    EXPECT_FALSE(p.control<RadioButton>("powerUp").isEnabled());
}

TEST_F(FilePageTest, ApplyOnlyDisablesStoringAndKeepsAppliedChecked)
{
    // The window reads one options object and the file flows another, so both are set, and before
    // the window opens.
    options.applyOnly = openOptions.applyOnly = true;
    FilePage& p = openFetched(0, "site", false, 1);
    EXPECT_FALSE(p.control<CheckBox>("stored").isEffectivelyEnabled());
    EXPECT_FALSE(p.control<CheckBox>("applied").isEffectivelyEnabled());
    EXPECT_FALSE(p.control<RadioButton>("powerUp").isEffectivelyEnabled());
    // A click on a disabled box returns false and leaves the check as it was.
    EXPECT_FALSE(p.control<CheckBox>("applied").click());
    EXPECT_TRUE(p.control<CheckBox>("applied").isChecked());
}

TEST_F(FilePageTest, NameFieldValidation)
{
    FilePage& p = openNewPage(0);
    p.control<CheckBox>("stored").click();
    TextField& name = p.control<TextField>("name");

    // The hyphen is outside the allowed set. Leaving fails, the focus stays in the field, and
    // name() still returns the last accepted name.
    name.type("ab-c");
    EXPECT_FALSE(name.leave());
    EXPECT_EQ(dialogs.lastText(), std::string("Filename must contain only the following characters: ") +
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_ ");
    EXPECT_EQ(dialogs.shown.back().caption, "Data error");
    EXPECT_TRUE(name.hasFocus());
    EXPECT_EQ(p.name(), "untitled");

    EXPECT_FALSE(name.type("site_12345"));  // refused beyond 8 characters
    EXPECT_EQ(name.text(), "site_123");
    EXPECT_TRUE(name.leave());
    EXPECT_EQ(p.name(), "site_123");

    // An empty name is not an error: it falls back to the default name, in the field as well as in
    // the page.
    name.type("");
    EXPECT_TRUE(name.leave());
    EXPECT_EQ(p.name(), "untitled");
    EXPECT_EQ(name.text(), "untitled");
}

TEST_F(FilePageTest, FileFromDiskKeepsItsFileNameWhenTheStoredNameChanges)
{
    prepareFetchedFile(0, "base");
    // The disk image is made from the record set as it stands, so the records must be prepared
    // before this call.
    writeDiskFile("/data/base.cfg");
    openOptions.inputFile = "/data/base.cfg";
    open(OpenMode::FromFile);
    FilePage& p = page();
    ASSERT_TRUE(p.control<CheckBox>("stored").isChecked());
    p.control<TextField>("name").type("other");
    p.control<TextField>("name").leave();
    ASSERT_TRUE(p.store());
    EXPECT_EQ(file.storedName(), "other");
    EXPECT_EQ(window->location().fileName, "base.cfg");
}

TEST_F(FilePageTest, ModifiedLabel)
{
    // Bytes 10 to 14 hold the year since 1900, month, day, hour and minute. Left at zero they give
    // month 0 and day 0 of 1900, which is no valid date.
    FileStorageImage storage{0, 13, 'a'};
    EXPECT_EQ(FilePage::modifiedText(storage), "Invalid Date: 00-00-1900 or Time: 00:00");
    // Year byte 124 is 2024. The invalid text still shows the recorded numbers, so February 30
    // appears as 02-30-2024.
    storage[10] = 124, storage[11] = 2, storage[12] = 30, storage[13] = 9, storage[14] = 5;
    EXPECT_EQ(FilePage::modifiedText(storage), "Invalid Date: 02-30-2024 or Time: 09:05");
    storage[12] = 29;
    EXPECT_EQ(FilePage::modifiedText(storage), "February 29, 2024 09:05AM");
    // Hour 0 is shown as 12 AM on the 12-hour clock.
    storage[13] = 0;
    EXPECT_EQ(FilePage::modifiedText(storage), "February 29, 2024 12:05AM");

    // The 29th of February only in leap years: every fourth year, but not a century unless it
    // divides by 400 (the year byte counts from 1900).
    struct DateCase {
        int year;
        int month;
        int day;
        bool valid;
    };
    for (const DateCase c : {DateCase{2024, 2, 29, true}, DateCase{2023, 2, 29, false}, DateCase{2000, 2, 29, true},
                             DateCase{1900, 2, 29, false}, DateCase{2100, 2, 29, false}, DateCase{2023, 2, 28, true},
                             DateCase{2024, 2, 30, false}, DateCase{2023, 4, 31, false}, DateCase{2023, 12, 31, true},
                             DateCase{2023, 13, 1, false}}) {
        // Hour and minute stay at 0 and 5 from above, so the date alone decides the result. The
        // latest year, 2100, gives 200 and still fits in the byte.
        storage[10] = static_cast<std::uint8_t>(c.year - 1900);
        storage[11] = static_cast<std::uint8_t>(c.month);
        storage[12] = static_cast<std::uint8_t>(c.day);
        EXPECT_EQ(FilePage::modifiedText(storage).starts_with("Invalid Date"), !c.valid)
            << c.year << "-" << c.month << "-" << c.day;
    }

    FilePage& p = openNewPage(0);
    EXPECT_EQ(p.control<Label>("modified").text(), "March 05, 2024 02:07PM");

    // A stored record whose date bytes are all zero opens with the invalid-date text.
    prepareFetchedFile(0, "zero");
    // Replaces the dated record that prepareFetchedFile() wrote; its presence mark stays set.
    file.writeFileStorage(FileStorageImage{0, 13, 'z', 'e', 'r', 'o'}, false);
    open(OpenMode::FromReceiver);
    EXPECT_EQ(page().control<Label>("modified").text(), "Invalid Date: 00-00-1900 or Time: 00:00");
    EXPECT_TRUE(page().control<CheckBox>("stored").isChecked());
}

TEST_F(FilePageTest, DeviceTypeName)
{
    struct Case {
        DeviceType type;
        const char* name;
    };
    for (const Case& c : {Case{6, "Q Series (Q1/Q2/Q3)"}, Case{36, "Z5x"}, Case{3, "K10"}, Case{0, "Any Receiver"}}) {
        // The device type goes into byte 1 of File Control, and each round opens a new window to
        // show it.
        prepareFetchedFile(c.type);
        open(OpenMode::FromReceiver);
        EXPECT_EQ(page().control<Label>("deviceType").text(), c.name) << c.type;
    }
}

TEST_F(FilePageTest, SaveRefreshesTheModifiedTime)
{
    // Year byte 100 stands for 2000, so the old time is clearly different from the fixture's
    // clock.
    FileStorageImage old{0, 13, 's', 'i', 't', 'e', 0, 0, 0, 0, 100, 1, 1, 1, 1};
    prepareFetchedFile(0, "site");
    file.writeFileStorage(old, false);
    open(OpenMode::FromReceiver);
    ASSERT_EQ(page().control<Label>("modified").text(), "January 01, 2000 01:01AM");
    // Queues the path that the save will ask for; it has to be there before save() runs.
    dialogs.paths.push_back("/data/site.cfg");
    ASSERT_TRUE(window->save());
    // Runs whatever the save has posted before the label is read.
    posts.runPending();
    // This is 14:07 from kNow. The window's UTC clock stands at 13:07 and must not show up here.
    EXPECT_EQ(page().control<Label>("modified").text(), "March 05, 2024 02:07PM");
}

}  // namespace
}  // namespace rigwell::test
