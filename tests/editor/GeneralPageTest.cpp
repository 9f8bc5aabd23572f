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
        prepareFetchedFile(type);
        if (record != nullptr) {
            file.writeGeneralControls(*record);
            file.setPresence(rt::kGeneralControls, 0, true);
            file.setModified(false);
        }
        auto& w = open(OpenMode::FromReceiver);
        int position = find(w.contentsList(), "General");
        if (position >= 0)
            w.contentsList().click(position);
        else
            w.availableList().doubleClick(find(w.availableList(), "General"));
        return *static_cast<GeneralPage*>(w.currentPage());
    }

    static GeneralControlsImage record(std::initializer_list<std::pair<int, int>> bytes)
    {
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
        EXPECT_FALSE(p.measurementRateRow().list->isVisible());
        EXPECT_FALSE(p.frequencySourceRow().list->isVisible());
        EXPECT_TRUE(p.rtkModeRow().list->isVisible());
        EXPECT_EQ(p.rtkModeRow().list->rect(), p.measurementRateRow().list->rect());
        EXPECT_EQ(p.rtkModeRow().label->rect(), p.measurementRateRow().label->rect());
        EXPECT_FALSE(p.trackingOptionsButton().isVisible());
        EXPECT_FALSE(p.positionTypeRow().list->isVisible());
    }
    {
        // Rule set 8: no frequency source but kind 6: RTK Mode goes to the frequency source row.
        GeneralPage& p = openGeneral(8);
        EXPECT_TRUE(p.measurementRateRow().list->isVisible());
        EXPECT_EQ(p.rtkModeRow().list->rect(), p.frequencySourceRow().list->rect());
    }
    {
        // Rule set 11: the tracking button replaces the Tracking Type list in its place.
        GeneralPage& p = openGeneral(11);
        EXPECT_FALSE(p.trackingTypeRow().list->isVisible());
        EXPECT_TRUE(p.trackingOptionsButton().isVisible());
        EXPECT_EQ(p.trackingOptionsButton().rect(), p.trackingTypeRow().list->rect());
    }
    {
        // Device type 0: Position type sits in the Position source row.
        GeneralPage& p = openGeneral(0);
        EXPECT_TRUE(p.positionTypeRow().list->isVisible());
        EXPECT_EQ(p.positionTypeRow().list->rect(), p.positionSourceRow().list->rect());
        EXPECT_EQ(p.positionTypeRow().label->rect(), p.positionSourceRow().label->rect());
        EXPECT_TRUE(p.frequencySourceRow().list->isVisible());
        EXPECT_NE(p.rtkModeRow().list->rect(), p.frequencySourceRow().list->rect());
        EXPECT_EQ(p.measurementRateRow().list->count(), 3);
    }
}

TEST_F(GeneralPageTest, NewRecordHasTheDefaults)
{
    GeneralPage& p = openGeneral(0);
    EXPECT_EQ(p.elevationRow().list->selectedItem()->text, "13");
    EXPECT_EQ(p.pdopRow().list->selectedItem()->text, "7");
    EXPECT_EQ(p.measurementRateRow().list->selectedItem()->text, "5 Hz");
    EXPECT_EQ(p.rtkModeRow().list->selectedItem()->text, "Low latency");
    EXPECT_EQ(p.positionTypeRow().list->selectedItem()->text, "Best Available");
    window->contentsList().click(0);
    GeneralControlsImage stored{};
    ASSERT_TRUE(file.readGeneralControls(stored));
    EXPECT_EQ(stored[14], 2);
    EXPECT_EQ(stored[15], 1);
    float value = 0;
    std::memcpy(&value, stored.data() + 16, sizeof value);
    EXPECT_FLOAT_EQ(value, 0.3F);
}

TEST_F(GeneralPageTest, MeasurementRateBeyondTheOfferedRatesIsReset)
{
    // Rule set 2 offers only "1 Hz".
    auto stored = record({{3, 2}});
    GeneralPage& p = openGeneral(2, &stored);
    EXPECT_EQ(p.measurementRateRow().list->count(), 1);
    EXPECT_EQ(p.measurementRateRow().list->selectedItem()->text, "1 Hz");
    EXPECT_FALSE(p.isModified());
    GeneralControlsImage now{};
    file.readGeneralControls(now);
    EXPECT_EQ(now[3], 2);  // not yet: only when the page is stored for another reason

    p.elevationRow().list->choose(10);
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
    for (const Case& c : {Case{"Code And Fixed RTK", 3}, Case{"Code And Float RTK", 2}}) {
        ASSERT_TRUE(p.positionTypeRow().list->chooseText(c.text));
        ASSERT_TRUE(p.store());
        file.readGeneralControls(stored);
        EXPECT_EQ(stored[8], c.expected) << c.text;
    }
    ASSERT_TRUE(p.rtkModeRow().list->chooseText("Synchronized"));
    p.store();
    file.readGeneralControls(stored);
    EXPECT_EQ(stored[7], 0);
}

TEST_F(GeneralPageTest, UnlistedRtkModeShowsTheDefaultItemWithoutModifying)
{
    auto stored = record({{7, 9}, {8, 7}});
    GeneralPage& p = openGeneral(0, &stored);
    EXPECT_EQ(p.rtkModeRow().list->selectedItem()->text, "Synchronized");
    EXPECT_EQ(p.record()[7], 0);
    EXPECT_EQ(p.positionTypeRow().list->selection(), -1);  // outside the list: no selection
    EXPECT_FALSE(p.isModified());
}

TEST_F(GeneralPageTest, TrackingSettingsOkWritesTheBytesAndCancelLeavesThePageUnmodified)
{
    auto stored = record({{9, 1}, {10, 2}, {11, 0}, {13, 1}, {14, 2}, {15, 4}});
    GeneralPage& p = openGeneral(11, &stored);

    modal.script = [](PageDialog& dialog) {
        auto& tracking = static_cast<TrackingSettingsDialog&>(dialog);
        EXPECT_EQ(dialog.caption(), "Tracking Settings");
        EXPECT_EQ(tracking.gpsL2List().selectedItem()->text, "L2CS OR E");
        EXPECT_EQ(tracking.glonassL2List().selectedItem()->text, "CA & P");
        EXPECT_FALSE(tracking.l5EnabledBox().isChecked());
        tracking.gpsL2List().chooseText("L2CS & E");
        tracking.l5EnabledBox().click();
        tracking.cancelButton().click();
    };
    p.trackingOptionsButton().click();
    EXPECT_EQ(modal.runs, 1);
    EXPECT_FALSE(p.isModified());
    EXPECT_EQ(p.record()[9], 1);
    EXPECT_EQ(p.record()[11], 0);

    modal.script = [](PageDialog& dialog) {
        auto& tracking = static_cast<TrackingSettingsDialog&>(dialog);
        tracking.gpsL2List().chooseText("OFF");
        tracking.l5EnabledBox().click();
        tracking.glonassL1List().chooseText("Off");
        tracking.okButton().click();
    };
    p.trackingOptionsButton().click();
    EXPECT_TRUE(p.isModified());
    window->contentsList().click(0);
    GeneralControlsImage now{};
    file.readGeneralControls(now);
    EXPECT_EQ(now[9], 3);
    EXPECT_EQ(now[11], 1);
    EXPECT_EQ(now[14], 0);
    EXPECT_EQ(now[13], 1);
    EXPECT_EQ(now[15], 4);
}

}  // namespace
}  // namespace rigwell::test
