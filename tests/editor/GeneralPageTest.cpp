/*
 * Checks that the General page shows the rows a device type allows, fills them from the General
 * Controls record, and writes choices back to the right bytes. Each test opens a fetched file
 * through openGeneral(), with or without a prepared record, and works the lists by position or by
 * text. Edits stay in the page's own copy of the record until store() is called or another page is
 * selected, so a test does one of these before it reads the file. The tracking dialog is driven by
 * a script that must be set before its button is clicked.
 */
#include "EditorTestSupport.h"

#include "editor/GeneralPage.h"
#include "editor/TrackingSettingsDialog.h"

#include <cstring>

namespace rigwell::test {
namespace {

namespace rt = recordtype;

class GeneralPageTest : public EditorFixture {
protected:
    // A fetched file of the device type, with a General Controls record when one is given.
    GeneralPage& openGeneral(DeviceType type, const GeneralControlsImage* record = nullptr)
    {
        // Resets File Control and File Storage for the type, so the helper can be called
        // repeatedly within one test.
        prepareFetchedFile(type);
        if (record != nullptr) {
            file.writeRecord(recordtype::kGeneralControls, 0, *record);
            file.setPresence(rt::kGeneralControls, 0, true);
            file.setModified(false);
        }
        auto& w = open(OpenMode::FromReceiver);
        // A page already in the file is listed under contents and only needs selecting. Otherwise
        // it is in the available list, where a double click adds it and makes it current.
        int position = find(w.contentsList(), "General");
        if (position >= 0)
            w.contentsList().click(position);
        else
            w.availableList().doubleClick(find(w.availableList(), "General"));
        return *static_cast<GeneralPage*>(w.currentPage());
    }

    static ChoiceList& list(GeneralPage& page, const std::string& id) { return page.panel().get<ChoiceList>(id); }

    static GeneralControlsImage record(std::initializer_list<std::pair<int, int>> bytes)
    {
        // Starts from a complete valid record and then overwrites single bytes. Offsets count from
        // the start of the record, including the two header bytes, so {3, 2} sets the measurement
        // rate code to 2.
        GeneralControlsImage image{1, 21, 13, 1, 7, 0, 0, 1, 0};
        for (auto [at, value] : bytes)
            image[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value);
        return image;
    }
};

TEST_F(GeneralPageTest, RowsFollowTheCapabilities)
{
    {
        // Rule set 6: only the RTK Mode row, which takes the measurement rate's place.
        GeneralPage& p = openGeneral(6);
        EXPECT_FALSE(list(p, "measurementRate").isVisible());
        EXPECT_FALSE(list(p, "frequencySource").isVisible());
        EXPECT_TRUE(list(p, "rtkMode").isVisible());
        // A hidden list keeps its rectangle, so the moved row can be compared with the one it
        // replaces. The label has to move along with its list.
        EXPECT_EQ(list(p, "rtkMode").rect(), list(p, "measurementRate").rect());
        EXPECT_EQ(list(p, "rtkMode").labelledBy()->rect(), list(p, "measurementRate").labelledBy()->rect());
        EXPECT_FALSE(p.control<Button>("trackingOptions").isVisible());
        EXPECT_FALSE(list(p, "positionType").isVisible());
    }
    {
        // Rule set 8: no frequency source but kind 6: RTK Mode goes to the frequency source row.
        GeneralPage& p = openGeneral(8);
        EXPECT_TRUE(list(p, "measurementRate").isVisible());
        EXPECT_EQ(list(p, "rtkMode").rect(), list(p, "frequencySource").rect());
    }
    {
        // Rule set 11: the tracking button replaces the Tracking Type list in its place.
        GeneralPage& p = openGeneral(11);
        EXPECT_FALSE(list(p, "trackingType").isVisible());
        EXPECT_TRUE(p.control<Button>("trackingOptions").isVisible());
        EXPECT_EQ(p.control<Button>("trackingOptions").rect(), list(p, "trackingType").rect());
    }
    {
        // Device type 0: Position type sits in the Position source row.
        GeneralPage& p = openGeneral(0);
        EXPECT_TRUE(list(p, "positionType").isVisible());
        EXPECT_EQ(list(p, "positionType").rect(), list(p, "positionSource").rect());
        EXPECT_EQ(list(p, "positionType").labelledBy()->rect(), list(p, "positionSource").labelledBy()->rect());
        EXPECT_TRUE(list(p, "frequencySource").isVisible());
        // With the frequency source visible, RTK Mode must stay in its own row or the two would
        // overlap.
        EXPECT_NE(list(p, "rtkMode").rect(), list(p, "frequencySource").rect());
        EXPECT_EQ(list(p, "measurementRate").count(), 3);
    }
}

TEST_F(GeneralPageTest, NewRecordHasTheDefaults)
{
    GeneralPage& p = openGeneral(0);
    EXPECT_EQ(list(p, "elevationMask").selectedItem()->text, "13");
    EXPECT_EQ(list(p, "pdopMask").selectedItem()->text, "7");
    EXPECT_EQ(list(p, "measurementRate").selectedItem()->text, "5 Hz");
    EXPECT_EQ(list(p, "rtkMode").selectedItem()->text, "Low latency");
    EXPECT_EQ(list(p, "positionType").selectedItem()->text, "Best Available");
    // Selecting the File page leaves the General page, which stores the new record even though no
    // choice was changed.
    window->contentsList().click(0);
    GeneralControlsImage stored{};
    ASSERT_TRUE(file.readGeneralControls(stored));
    EXPECT_EQ(stored[14], 2);
    EXPECT_EQ(stored[15], 1);
    float value = 0;
    // The value is a four-byte float at bytes 16 to 19. It is copied out bytewise because the
    // record is a plain byte buffer.
    std::memcpy(&value, stored.data() + 16, sizeof value);
    EXPECT_FLOAT_EQ(value, 0.3F);
}

TEST_F(GeneralPageTest, MeasurementRateBeyondTheOfferedRatesIsReset)
{
    // Rule set 2 offers only "1 Hz".
    auto stored = record({{3, 2}});
    GeneralPage& p = openGeneral(2, &stored);
    // Stored code 2 is not among the offered rates, so the only item is shown instead, without
    // marking the page modified.
    EXPECT_EQ(list(p, "measurementRate").count(), 1);
    EXPECT_EQ(list(p, "measurementRate").selectedItem()->text, "1 Hz");
    EXPECT_FALSE(p.isModified());
    GeneralControlsImage now{};
    file.readGeneralControls(now);
    EXPECT_EQ(now[3], 2);  // not yet: only when the page is stored for another reason

    // Any real edit makes the page store its whole record, and the corrected rate goes out with
    // it: byte 3 becomes 0, next to the new mask 10 in byte 2.
    list(p, "elevationMask").choose(10);
    window->contentsList().click(0);
    file.readGeneralControls(now);
    EXPECT_EQ(now[3], 0);
    EXPECT_EQ(now[2], 10);
}

TEST_F(GeneralPageTest, ChoicesStoreTheirValues)
{
    GeneralPage& p = openGeneral(0);
    GeneralControlsImage stored{};
    struct Case {
        const char* text;
        int expected;
    };
    // The stored codes need not follow the order in which a reader meets the texts, so each text
    // is checked against its own code in byte 8.
    for (const Case& c : {Case{"Code And Fixed RTK", 3}, Case{"Code And Float RTK", 2}}) {
        ASSERT_TRUE(list(p, "positionType").chooseText(c.text));
        ASSERT_TRUE(p.store());
        file.readGeneralControls(stored);
        EXPECT_EQ(stored[8], c.expected) << c.text;
    }
    ASSERT_TRUE(list(p, "rtkMode").chooseText("Synchronized"));
    ASSERT_TRUE(p.store());
    file.readGeneralControls(stored);
    EXPECT_EQ(stored[7], 0);
}

TEST_F(GeneralPageTest, UnlistedRtkModeShowsTheDefaultItemWithoutModifying)
{
    // Neither 9 for the RTK mode nor 7 for the position type is a listed value, and the two lists
    // treat that differently.
    auto stored = record({{7, 9}, {8, 7}});
    GeneralPage& p = openGeneral(0, &stored);
    // The fallback for an unknown stored mode is "Synchronized" (0), not the "Low latency" that a
    // new record starts with.
    EXPECT_EQ(list(p, "rtkMode").selectedItem()->text, "Synchronized");
    EXPECT_EQ(p.record()[7], 0);
    EXPECT_EQ(list(p, "positionType").selection(), -1);  // outside the list: no selection
    EXPECT_FALSE(p.isModified());
}

TEST_F(GeneralPageTest, TrackingSettingsOkWritesTheBytesAndCancelLeavesThePageUnmodified)
{
    auto stored = record({{9, 1}, {10, 2}, {11, 0}, {13, 1}, {14, 2}, {15, 4}});
    GeneralPage& p = openGeneral(11, &stored);

    // The script plays the user while the dialog is open. It changes two settings and then
    // cancels, so that a dialog writing straight into the page's record would be caught below.
    modal.script = [](PageDialog& dialog) {
        auto& tracking = static_cast<TrackingSettingsDialog&>(dialog);
        EXPECT_EQ(dialog.caption(), "Tracking Settings");
        EXPECT_EQ(tracking.panel().get<ChoiceList>("gpsL2").selectedItem()->text, "L2CS OR E");
        EXPECT_EQ(tracking.panel().get<ChoiceList>("glonassL2").selectedItem()->text, "CA & P");
        EXPECT_FALSE(tracking.panel().get<CheckBox>("l5Enabled").isChecked());
        tracking.panel().get<ChoiceList>("gpsL2").chooseText("L2CS & E");
        tracking.panel().get<CheckBox>("l5Enabled").click();
        tracking.cancelButton().click();
    };
    p.control<Button>("trackingOptions").click();
    EXPECT_EQ(modal.runs, 1);
    EXPECT_FALSE(p.isModified());
    // Bytes 9 and 11 still hold the values from the file, although both settings were changed in
    // the dialog.
    EXPECT_EQ(p.record()[9], 1);
    EXPECT_EQ(p.record()[11], 0);

    modal.script = [](PageDialog& dialog) {
        auto& tracking = static_cast<TrackingSettingsDialog&>(dialog);
        tracking.panel().get<ChoiceList>("gpsL2").chooseText("OFF");
        // One click must turn L5 on, giving 1 in byte 11. Had the cancelled click been kept, this
        // one would turn it off again.
        tracking.panel().get<CheckBox>("l5Enabled").click();
        tracking.panel().get<ChoiceList>("glonassL1").chooseText("Off");
        tracking.okButton().click();
    };
    p.control<Button>("trackingOptions").click();
    EXPECT_TRUE(p.isModified());
    window->contentsList().click(0);
    GeneralControlsImage now{};
    file.readGeneralControls(now);
    // "OFF" for GPS L2 has code 3, whereas "Off" for GLONASS L1 is 0 in byte 14.
    EXPECT_EQ(now[9], 3);
    EXPECT_EQ(now[11], 1);
    EXPECT_EQ(now[14], 0);
    // Bytes 13 and 15 were not touched in the dialog and must keep the values they were read with.
    EXPECT_EQ(now[13], 1);
    EXPECT_EQ(now[15], 4);
}

}  // namespace
}  // namespace rigwell::test
