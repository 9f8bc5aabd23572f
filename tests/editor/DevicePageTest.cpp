/*
 * Checks the device page, its CAN and radio dialogs, and a complete file holding output and device
 * records. The page tests start from a new page or a prepared record, work the controls, and read
 * the record back once the page has been left, since leaving is what stores it. Dialogs opened
 * from a page are answered by modal.script, which must be set before the settings button is
 * clicked; the radio tests build their dialog directly on a record image instead. The last test
 * adds several pages in one window, writes the file image and reads it into a second file object
 * for comparison.
 */
#include "EditorTestSupport.h"

#include "editor/CanDeviceDialog.h"
#include "editor/DevicePage.h"
#include "editor/RadioDialog.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using ::testing::ElementsAre;

class DevicePageTest : public EditorFixture {
protected:
    // Adds the page the way a user would, by selecting Device in the available list. The cast is
    // unchecked, so it relies on the added page becoming the current one.
    DevicePage& addDevicePage(DeviceType type)
    {
        auto& w = openNew(type);
        w.availableList().click(find(w.availableList(), "Device"));
        w.add();
        return *static_cast<DevicePage*>(w.currentPage());
    }

    // Puts the record into the file before the window opens, so the page loads it as fetched data.
    // Both the write and the presence flag are set, and the modified flag is cleared last so that
    // the set-up does not count as an edit. The device record is then row 1 of the contents list.
    DevicePage& openDevice(DeviceType type, const DeviceControlImage& record)
    {
        prepareFetchedFile(type);
        file.writeRecord(recordtype::kDeviceControl, 0, record);
        file.setPresence(rt::kDeviceControl, 0, true);
        file.setModified(false);
        auto& w = open(OpenMode::FromReceiver);
        w.contentsList().click(1);
        return *static_cast<DevicePage*>(w.currentPage());
    }

    // Selecting row 0 leaves the device page and so stores it. It reads device record 0 only, and
    // the page itself stays in the window, to be reached again through row 1.
    DeviceControlImage storedAfterLeaving()
    {
        window->contentsList().click(0);
        DeviceControlImage image{};
        EXPECT_TRUE(file.readDeviceControl(0, image));
        return image;
    }

    static ChoiceList& list(DevicePage& page, const std::string& id) { return page.control<ChoiceList>(id); }
    static std::vector<std::string> itemTexts(const ChoiceList& list)
    {
        std::vector<std::string> out;
        for (const ChoiceItem& item : list.items())
            out.push_back(item.text);
        return out;
    }
    static std::string selected(const ChoiceList& list)
    {
        // With nothing selected, the placeholder makes a comparison fail with readable text
        // instead of dereferencing null.
        return list.selectedItem() != nullptr ? list.selectedItem()->text : std::string("(none)");
    }
};

TEST_F(DevicePageTest, NewPageIsPowerOutWithTheStatesTheRulesAllow)
{
    {
        // The block ends the life of this reference before the window is reset, as the page goes
        // with its window.
        DevicePage& page = addDevicePage(0);
        EXPECT_EQ(selected(list(page, "device")), "Power Out");
        EXPECT_EQ(page.title(), "Device - Power");
        EXPECT_THAT(itemTexts(list(page, "device")),
                    ElementsAre("Power Out", "Event Marker", "1 Pulse Per Second", "Parlink", "MSK Modulator",
                                "MSK Beacon", "Clarion JX-1100a Radio", "CAN Delay"));
        EXPECT_THAT(itemTexts(list(page, "state")), ElementsAre("Off", "Battery Charge On", "Power Output On"));
        EXPECT_FALSE(list(page, "edge").isVisible());
        EXPECT_FALSE(page.control<Button>("settings").isVisible());
        EXPECT_FALSE(page.control<RadioButton>("delay").isVisible());
    }
    window.reset();
    DevicePage& page = addDevicePage(4);
    EXPECT_THAT(itemTexts(list(page, "device")), ElementsAre("Power Out"));
    EXPECT_THAT(itemTexts(list(page, "state")), ElementsAre("Off", "Power Output On"));
}

TEST_F(DevicePageTest, EventMarkerEdgeRowFollowsTheState)
{
    DevicePage& page = addDevicePage(0);
    list(page, "device").chooseText("Event Marker");
    EXPECT_EQ(page.title(), "Device - Event");
    EXPECT_THAT(itemTexts(list(page, "state")), ElementsAre("Disable", "Enable"));
    ChoiceList& edge = list(page, "edge");
    EXPECT_TRUE(edge.isVisible());
    EXPECT_EQ(edge.labelledBy()->text(), "Triggering Edge");
    EXPECT_FALSE(edge.isEnabled());
    list(page, "state").chooseText("Enable");
    EXPECT_TRUE(edge.isEnabled());
    edge.chooseText("Negative");
    // Byte 2 is the device, byte 3 the state and byte 4 the edge: Event Marker, Enable and
    // Negative are each stored as 1.
    const DeviceControlImage stored = storedAfterLeaving();
    EXPECT_EQ(stored[2], 1);
    EXPECT_EQ(stored[3], 1);
    EXPECT_EQ(stored[4], 1);
}

TEST_F(DevicePageTest, PpsSlopeByRuleSet)
{
    struct Case {
        DeviceType deviceType;
        std::vector<std::string> slopes;  // empty: no slope row
    };
    // Type 14 has the slope row with a single choice, while type 5 has the device but no row at
    // all; the empty list stands for that.
    const Case cases[] = {{14, {"Positive"}}, {8, {"Positive", "Negative"}}, {0, {"Positive", "Negative"}}, {5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceType);
        window.reset();
        DevicePage& page = addDevicePage(c.deviceType);
        // Asserted, because if the entry were missing the page would stay on another device and
        // the slope checks would mean nothing.
        ASSERT_TRUE(list(page, "device").chooseText("1 Pulse Per Second"));
        ChoiceList& edge = list(page, "edge");
        EXPECT_EQ(edge.isVisible(), !c.slopes.empty());
        if (!c.slopes.empty()) {
            EXPECT_EQ(edge.labelledBy()->text(), "Slope");
            EXPECT_EQ(itemTexts(edge), c.slopes);
        }
    }
}

TEST_F(DevicePageTest, CanDelayRecordCases)
{
    struct Case {
        std::uint8_t version, port, delay;
        bool delayOn;
        const char* field;
    };
    // Version 1 with port 0 is no delay; a port is a delay on that port; another version is unread.
    const Case cases[] = {{1, 0, 0, false, "0"}, {1, 1, 20, true, "20"}, {2, 1, 20, false, "0"}};
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 100, 101 and 201.
        SCOPED_TRACE(int(c.version) * 100 + c.port);
        window.reset();
        // The bytes not listed are zero. In the third case port 1 and delay 20 are there, but
        // version 2 keeps them from being taken over, so the field shows 0 and no delay is
        // checked.
        DevicePage& page = openDevice(0, DeviceControlImage{9, 13, 10, c.version, c.port, c.delay});
        EXPECT_EQ(page.title(), "Device - CAN Delay");
        EXPECT_FALSE(list(page, "state").isVisible());
        EXPECT_EQ(page.control<RadioButton>("delay").isChecked(), c.delayOn);
        EXPECT_EQ(page.control<RadioButton>("noDelay").isChecked(), !c.delayOn);
        EXPECT_EQ(page.control<TextField>("delayAmount").text(), c.field);
        EXPECT_EQ(page.control<TextField>("delayAmount").isEnabled(), c.delayOn);
        EXPECT_EQ(list(page, "delayPort").isEnabled(), c.delayOn);
        EXPECT_FALSE(page.isModified());  // opening alone rewrites nothing
    }

    // Choosing the delay makes it 1 ms on CAN 1.
    window.reset();
    // Port 0 means the page starts without a delay, so the 1 ms and the port checked below come
    // from the click alone.
    DevicePage& page = openDevice(0, DeviceControlImage{9, 13, 10, 1, 0, 0});
    page.control<RadioButton>("delay").click();
    EXPECT_EQ(page.control<TextField>("delayAmount").text(), "1");
    EXPECT_TRUE(page.control<TextField>("delayAmount").hasFocus());
    DeviceControlImage stored = storedAfterLeaving();
    EXPECT_EQ(stored[3], 1);
    EXPECT_EQ(stored[4], 1);
    EXPECT_EQ(stored[5], 1);

    // A delay of 0 turns it off; more than 255 is refused.
    window->contentsList().click(1);
    // The page has been left and selected again, and page still refers to it; its delay is the 1
    // ms stored above.
    auto& field = page.control<TextField>("delayAmount");
    // 256 is one more than the single delay byte can hold. The refused text must not reach the
    // page's value, which stays 1.
    field.type("256");
    EXPECT_FALSE(field.leave());
    EXPECT_EQ(page.delayMilliseconds(), 1);
    // 0 is accepted and moves the choice to no delay, which is stored as port 0 in byte 4.
    field.type("0");
    EXPECT_TRUE(field.leave());
    EXPECT_TRUE(page.control<RadioButton>("noDelay").isChecked());
    stored = storedAfterLeaving();
    EXPECT_EQ(stored[4], 0);
}

TEST_F(DevicePageTest, CanDialogStartsAtAddress218AndOffersTheSecondPortByRuleSet)
{
    options.internalOnly = true;
    std::vector<std::string> ports;
    int address = -1;
    // Runs while the dialog is open, so it copies what the test needs into locals that outlive the
    // dialog. It fires again for the second page below and overwrites ports.
    modal.script = [&](PageDialog& shown) {
        EXPECT_EQ(shown.caption(), "CAN device");
        ports = itemTexts(shown.panel().get<ChoiceList>("port"));
        address = shown.panel().get<ChoiceList>("localAddress").selection();
        shown.panel().get<ChoiceList>("busSpeed").chooseText("500");
        shown.ok();
    };
    {
        DevicePage& page = addDevicePage(10);
        ASSERT_TRUE(list(page, "device").chooseText("CAN"));
        EXPECT_FALSE(list(page, "state").isVisible());
        page.control<Button>("settings").click();
        EXPECT_EQ(address, 218);
        EXPECT_THAT(ports, ElementsAre("CAN1", "CAN2"));
        const DeviceControlImage stored = storedAfterLeaving();
        // Bytes 2 to 7 of the record: 7 is the CAN device and 218 the local address. Copied to int
        // so that a mismatch prints as numbers, not characters.
        EXPECT_THAT(std::vector<int>(stored.begin() + 2, stored.begin() + 8), ElementsAre(7, 0, 2, 218, 0, 0));
    }
    window.reset();
    DevicePage& page = addDevicePage(15);
    list(page, "device").chooseText("CAN");
    // The same script answers this dialog, so ports now holds the list for device type 15.
    page.control<Button>("settings").click();
    EXPECT_THAT(ports, ElementsAre("CAN1"));
}

TEST_F(DevicePageTest, UnusedBytesAreClearedAndTheRadiosSettingsKept)
{
    // Bytes 4 to 14 hold filler from 5 to 15, so that any byte left uncleared shows up in the
    // result.
    DevicePage& parlink = openDevice(0, DeviceControlImage{9, 13, 3, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    EXPECT_EQ(selected(list(parlink, "state")), "Enable");
    // Enable is already selected; choosing it again is still enough to have the record rewritten,
    // and with it the filler cleared.
    list(parlink, "state").chooseText("Enable");
    DeviceControlImage stored = storedAfterLeaving();
    EXPECT_THAT(std::vector<int>(stored.begin(), stored.end()), ElementsAre(9, 13, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));

    // The radio keeps byte 4 (on) and every setting behind it.
    window.reset();
    const DeviceControlImage radio{9, 13, 6, 1, 1, 0, 5, 6, 10, 11, 2, 8, 0, 40, 1};
    DevicePage& page = openDevice(0, radio);
    EXPECT_TRUE(page.control<Button>("settings").isVisible());
    // No control is touched, so the page is marked modified by hand; otherwise leaving might store
    // nothing and the comparison would prove little.
    page.setModified(true);
    stored = storedAfterLeaving();
    EXPECT_EQ(stored, radio);
}

// --- The radio dialog -------------------------------------------------------------------------------

class RadioDialogTest : public ::testing::Test {
protected:
    // On, rover, local address 10, destination 11, multiplexing with period 20 and slot 600.
    DeviceControlImage record{9, 13, 6, 0, 1, 0, 5, 6, 10, 11, 0, 20, 0, 0, 1};
    // 600 is more than a single byte can hold, so the catalog writes the slot instead of a number
    // in the initializer above.
    void SetUp() override { RecordCatalog::setInteger(FieldId::RadioTdmSlot, record, 600); }
    ChoiceList& list(RadioDialog& dialog, const char* id) { return dialog.panel().get<ChoiceList>(id); }
    static int slotOf(const DeviceControlImage& image)
    {
        return static_cast<int>(RecordCatalog::integer(FieldId::RadioTdmSlot, image));
    }
    ScriptedDialogs dialogs;
};

TEST_F(RadioDialogTest, SlotIsCutToFiveTimesThePeriod)
{
    RadioDialog dialog(&dialogs, record);
    // Opening leaves 600 alone although five times the period of 20 is 100; the limit takes effect
    // once a period or slot is chosen.
    EXPECT_EQ(list(dialog, "slot").selectedValue(), 600);
    EXPECT_TRUE(list(dialog, "slot").isEnabled());
    // Five times 10 is 50, so the slot drops from 600 to 50 at once, and choosing 60 afterwards
    // falls back to 50 as well.
    list(dialog, "period").chooseText("10");
    EXPECT_EQ(list(dialog, "slot").selectedValue(), 50);
    list(dialog, "slot").chooseText("60");
    EXPECT_EQ(list(dialog, "slot").selectedValue(), 50);
    dialog.ok();
    // The dialog was given record itself, and OK writes the result into it: slot 50, and the
    // period in byte 11.
    EXPECT_EQ(slotOf(record), 50);
    EXPECT_EQ(record[11], 10);
}

TEST_F(RadioDialogTest, EqualAddressesAreRefusedWithAWarning)
{
    RadioDialog dialog(&dialogs, record);
    // The local address is 10 already, so the choice is refused and the list returns to 11. The
    // count is asserted first because back() on an empty list is undefined.
    list(dialog, "destinationAddress").chooseText("10");
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.lastText(), "Local and destination addresses cannot be the same.");
    EXPECT_EQ(dialogs.shown.back().caption, "Address Selection Error");
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Warning);
    EXPECT_EQ(list(dialog, "destinationAddress").selectedValue(), 11);
    // The same rule from the other side: 11 is the destination, so the local address returns to 10
    // after a second warning.
    list(dialog, "localAddress").chooseText("11");
    EXPECT_EQ(dialogs.shown.size(), 2U);
    EXPECT_EQ(list(dialog, "localAddress").selectedValue(), 10);

    // A base may take the rover's destination as its address; turning rover again moves the
    // destination on.
    dialog.panel().get<RadioButton>("base").click();
    EXPECT_FALSE(list(dialog, "destinationAddress").isEnabled());
    EXPECT_FALSE(dialog.panel().get<CheckBox>("multiplexing").isChecked());
    list(dialog, "localAddress").chooseText("11");
    EXPECT_EQ(list(dialog, "localAddress").selectedValue(), 11);
    // Both addresses are 11 now, which a rover may not have. The switch raises the third message
    // and moves the destination to 12, leaving the local address alone.
    dialog.panel().get<RadioButton>("rover").click();
    EXPECT_EQ(dialogs.shown.size(), 3U);
    EXPECT_EQ(list(dialog, "destinationAddress").selectedValue(), 12);
}

TEST_F(RadioDialogTest, OpeningMendsZerosAndOffDisablesTheRest)
{
    // Everything behind the device byte is zero, including byte 4, so the radio is off.
    DeviceControlImage blank{9, 13, 6};
    RadioDialog dialog(&dialogs, blank);
    EXPECT_EQ(list(dialog, "localAddress").selectedValue(), 1);
    // 2 and not 1, since the local address has just been mended to 1 and the two must differ.
    EXPECT_EQ(list(dialog, "destinationAddress").selectedValue(), 2);
    EXPECT_EQ(list(dialog, "period").selectedValue(), 1);
    EXPECT_EQ(list(dialog, "slot").selectedValue(), 1);
    EXPECT_TRUE(dialog.panel().get<RadioButton>("off").isChecked());
    for (const char* id : {"port", "transmitChannel", "localAddress", "repeater", "receiveChannel"})
        EXPECT_FALSE(dialog.panel().find(id)->isEnabled()) << id;
    EXPECT_FALSE(dialog.panel().get<RadioButton>("rover").isEnabled());
    // OK without a change writes nothing.
    dialog.ok();
    // The mended values are for display only: they do not count as a change, so the zeros remain
    // in the record.
    EXPECT_EQ(blank, (DeviceControlImage{9, 13, 6}));
}

}  // namespace
}  // namespace rigwell::test

namespace rigwell::test {
namespace {

// A base file made with the Output and Device pages, saved and read back through the reader: every
// record the pages wrote comes back byte for byte.
class OutputAndDeviceFileTest : public EditorFixture {
protected:
    // Moving on to a new page leaves the one before it, which stores that record. Finish with a
    // page before adding the next.
    RecordPage& add(const std::string& title)
    {
        window->availableList().click(find(window->availableList(), title));
        window->add();
        return *window->currentPage();
    }
    static ChoiceList& list(RecordPage& page, const std::string& id) { return page.control<ChoiceList>(id); }
};

TEST_F(OutputAndDeviceFileTest, SavedRecordsReadBackByteForByte)
{
    openNew(0);
    RecordPage& cmr = add("Output");
    list(cmr, "messageType").chooseText("CMR");
    list(cmr, "port").chooseText("Port 2");
    list(cmr, "frequency").chooseText("1 Hz");
    list(cmr, "subtype").chooseText("CMR+");
    cmr.control<CheckBox>("limitBandwidth").click();
    cmr.control<TextField>("bandwidth").type("500");
    ASSERT_TRUE(cmr.control<TextField>("bandwidth").leave());

    RecordPage& heading = add("Output");
    list(heading, "messageType").chooseText("NMEA");
    list(heading, "frequency").chooseText("10 seconds");
    list(heading, "offset").choose(3);
    list(heading, "subtype").chooseText("HDT");
    // Set before the settings button is clicked, because the click opens the dialog and the script
    // has to close it. Leaving the field takes over 12.25 before OK.
    modal.script = [](PageDialog& shown) {
        auto& field = shown.panel().get<TextField>("adjustment");
        field.type("12.25");
        field.leave();
        shown.ok();
    };
    heading.control<Button>("settings").click();

    RecordPage& marker = add("Device");
    list(marker, "device").chooseText("Event Marker");
    list(marker, "state").chooseText("Enable");
    list(marker, "edge").chooseText("Negative");
    RecordPage& delay = add("Device");
    list(delay, "device").chooseText("CAN Delay");
    delay.control<RadioButton>("delay").click();
    delay.control<TextField>("delayAmount").type("40");
    ASSERT_TRUE(delay.control<TextField>("delayAmount").leave());
    // No further page is added after the delay, so the last one has to be stored explicitly before
    // the file image is written.
    ASSERT_TRUE(window->storeCurrentPage());

    const auto image = container.writeFileImage();
    ASSERT_TRUE(image);
    // A separate file object, so what is read below can only come from the image and not from the
    // pages' own data.
    ApplicationFile reread([] { return kNow; });
    Container reader(reread, dialogs);
    ASSERT_TRUE(reader.readImage(*image));

    // Checks the record in the file against the expected bytes, then the reread one against it.
    // The buffers take their size from expected, so that list must have the full record length. A
    // failed ASSERT leaves only this lambda, and the remaining records are still checked.
    auto same = [&](RecordType type, int index, std::vector<std::uint8_t> expected) {
        SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(index));
        std::vector<std::uint8_t> written(expected.size()), read(expected.size());
        ASSERT_TRUE(file.readRecord(type, index, written));
        ASSERT_TRUE(reread.isPresent(type, index));
        ASSERT_TRUE(reread.readRecord(type, index, read));
        EXPECT_EQ(written, expected);
        EXPECT_EQ(read, written);
    };
    // The last two bytes are the bandwidth, high byte first: 0x01F4 is 1 * 256 + 244 = 500.
    same(rt::kOutputMessage, 0, {7, 8, 2, 1, 3, 0, 0, 0, 0x01, 0xF4});
    // The second output page became index 1; the 3 in byte 5 is its offset.
    same(rt::kOutputMessage, 1, {7, 8, 31, 0, 6, 3, 0, 0, 0, 0});
    same(rt::kDeviceControl, 0, {9, 13, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Port 1 in byte 4 came with the click on the delay button, and 40 in byte 5 is the typed
    // amount that replaced the initial 1.
    same(rt::kDeviceControl, 1, {9, 13, 10, 1, 1, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The adjustment typed in the dialog lives in a record of its own, apart from the output
    // message, and has its own read call, so it is compared here and not through same.
    NmeaHeadingAdjustmentImage written{}, read{};
    ASSERT_TRUE(file.readNmeaHeadingAdjustment(written));
    ASSERT_TRUE(reread.isPresent(rt::kNmeaHeadingAdjustment));
    ASSERT_TRUE(reread.readNmeaHeadingAdjustment(read));
    EXPECT_EQ(read, written);
    EXPECT_FLOAT_EQ(static_cast<float>(RecordCatalog::real(FieldId::HeadingAdjustment, read)), 12.25F);
    EXPECT_EQ(read[6], 4);
}

}  // namespace
}  // namespace rigwell::test
