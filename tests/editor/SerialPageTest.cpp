#include "EditorTestSupport.h"
#include "SavedRecords.h"

#include "editor/SerialPage.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

namespace rt = recordtype;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class SerialPageTest : public EditorFixture {
protected:
    // A new file of the device type with a Serial page added from the template.
    SerialPage& addSerial(DeviceType type)
    {
        auto& w = openNew(type);
        w.availableList().doubleClick(find(w.availableList(), "Serial"));
        return current();
    }

    // A fetched file of the device type holding one port: the primary record, and the secondary
    // one when given.
    SerialPage& openSerial(DeviceType type, const SerialPortImage& primary, const SerialPortImage* secondary = nullptr)
    {
        // The records must be in place before open(), because the window builds its pages from the
        // file. Clearing the modified flag last keeps this preparation from counting as an edit.
        prepareFetchedFile(type);
        file.writePrimary(0, primary);
        if (secondary != nullptr)
            file.writeSecondary(0, *secondary);
        file.setPresence(rt::kSerialPort, 0, true);
        file.setModified(false);
        open(OpenMode::FromReceiver).contentsList().click(1);
        return current();
    }

    // The cast is unchecked, so call this only while a Serial page is shown.
    SerialPage& current() { return *static_cast<SerialPage*>(window->currentPage()); }

    static std::vector<std::string> itemTexts(const ChoiceList& list)
    {
        std::vector<std::string> out;
        for (const ChoiceItem& item : list.items())
            out.push_back(item.text);
        return out;
    }
    // A list without a selection gives "(none)", so a failing test reports a readable text instead
    // of following a null pointer.
    static std::string shown(SerialPage& page, const std::string& id)
    {
        const ChoiceItem* item = page.control<ChoiceList>(id).selectedItem();
        return item != nullptr ? item->text : "(none)";
    }

    // Leaves the page (storing it) for the File page.
    void leave() { window->contentsList().click(0); }

    SerialPortImage primary() const
    {
        SerialPortImage image{};
        EXPECT_TRUE(file.readPrimary(0, image));
        return image;
    }
    SerialPortImage secondary() const
    {
        SerialPortImage image{};
        EXPECT_TRUE(file.readSecondary(0, image));
        return image;
    }
};

TEST_F(SerialPageTest, NewPageProposesTheBaudRateOfTheDeviceType)
{
    struct Case {
        DeviceType type;
        const char* baud;
        int code;
    };
    // The baud code is not the position in the list: 9600 is stored as 0 and 38400 as 5.
    for (const Case& c : {Case{3, "9600", 0}, Case{12, "38400", 5}, Case{0, "38400", 5}, Case{1, "9600", 0}}) {
        SCOPED_TRACE(c.type);
        SerialPage& page = addSerial(c.type);
        // The new file is for the device type itself, not for its rule set (3 has rule set 0).
        FileControlImage control{};
        ASSERT_TRUE(file.readFileControl(control));
        EXPECT_EQ(control[1], c.type);
        EXPECT_EQ(page.instanceIndex(), 0);
        EXPECT_EQ(shown(page, "baudRate"), c.baud);
        EXPECT_EQ(shown(page, "parity"), "None");
        EXPECT_EQ(shown(page, "flowControl"), "None");
        EXPECT_EQ(page.title(), "Serial - Port 1");
        leave();
        EXPECT_THAT(primary(), ElementsAre(2, 6, 0, c.code, 0, 0, 0, 0));
        window.reset();
    }
}

TEST_F(SerialPageTest, PortsBaudRatesAndCtsFollowTheRules)
{
    struct Case {
        DeviceType type;
        std::vector<std::string> ports;
        int port;  // chosen before the baud and flow lists are read
        std::vector<std::string> bauds;
        std::vector<std::string> flows;
    };
    const std::vector<std::string> slow{"2400", "4800", "9600", "19200", "38400"};
    const std::vector<std::string> all{"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    // Type 6 offers CTS on its first port only, and type 5 drops it on its second port while
    // adding 57600 there. The same type therefore appears twice with different ports.
    const Case cases[] = {
        {0, {"Port 1", "Port 2", "Port 3", "Port 4"}, 3, all, {"None", "CTS"}},
        {6, {"Port A-1", "Port B-1", "Port B-2"}, 0, all, {"None", "CTS"}},
        {6, {"Port A-1", "Port B-1", "Port B-2"}, 1, all, {"None"}},
        {2, {"Port 1", "Port 2"}, 1, slow, {"None", "CTS"}},
        {5, {"Port 1", "Port 2", "Port 3"}, 0, slow, {"None", "CTS"}},
        {5, {"Port 1", "Port 2", "Port 3"}, 1, {"2400", "4800", "9600", "19200", "38400", "57600"}, {"None"}},
        {11, {"Port 1", "Port 2"}, 0, {"2400", "4800", "9600", "19200", "38400", "57600", "115200"}, {"None"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " port " + std::to_string(c.port));
        SerialPage& page = addSerial(c.type);
        EXPECT_EQ(itemTexts(page.control<ChoiceList>("port")), c.ports);
        // Choosing the port refills the baud and flow lists, so it has to come before they are
        // read.
        page.control<ChoiceList>("port").choose(c.port);
        // The transmit lists are checked for every type, even where they are hidden, and must
        // match the receive lists.
        for (const char* id : {"baudRate", "transmitBaudRate"})
            EXPECT_EQ(itemTexts(page.control<ChoiceList>(id)), c.bauds) << id;
        for (const char* id : {"flowControl", "transmitFlowControl"})
            EXPECT_EQ(itemTexts(page.control<ChoiceList>(id)), c.flows) << id;
        EXPECT_EQ(itemTexts(page.control<ChoiceList>("parity")), (std::vector<std::string>{"None", "Odd", "Even"}));
        // "Configure channels separately" is offered to "Any Receiver" files only.
        EXPECT_EQ(page.control<CheckBox>("separateChannels").isVisible(), c.type == 0);
        window.reset();
    }
}

TEST_F(SerialPageTest, ChoosingThePortRelabelsTheContentsEntry)
{
    SerialPage& first = addSerial(0);
    EXPECT_EQ(first.title(), "Serial - Port 1");
    window->availableList().doubleClick(find(window->availableList(), "Serial"));
    auto& second = *static_cast<SerialPage*>(window->currentPage());
    EXPECT_EQ(second.instanceIndex(), 1);
    second.control<ChoiceList>("port").chooseText("Port 3");
    // The relabelling is posted and not done at once, so the queue has to run before the list and
    // the title are read.
    posts.runPending();
    EXPECT_THAT(texts(window->contentsList()), ElementsAre("File", "Serial - Port 1", "Serial - Port 3"));
    EXPECT_EQ(window->pageTitleLabel().text(), "Serial - Port 3");
    leave();
    SerialPortImage image{};
    ASSERT_TRUE(file.readPrimary(1, image));
    // Slot and port are separate things: this record sits in slot 1 but holds port byte 2, the
    // zero-based number of "Port 3".
    EXPECT_EQ(image[2], 2);
}

TEST_F(SerialPageTest, WithoutSeparateChannelsBothRecordsTakeTheReceiveChannel)
{
    SerialPage& page = addSerial(0);
    EXPECT_FALSE(page.control<ChoiceList>("transmitBaudRate").isVisible());
    EXPECT_FALSE(page.control<GroupFrame>("transmitGroup").isVisible());
    EXPECT_EQ(page.control<GroupFrame>("receiveGroup").text(), "");
    page.control<ChoiceList>("baudRate").chooseText("19200");
    page.control<ChoiceList>("parity").chooseText("Even");
    page.control<ChoiceList>("flowControl").chooseText("CTS");
    leave();
    // Code 4 is 19200, parity 2 is Even and flow 1 is CTS. Both records carry channel 0 and are
    // equal.
    EXPECT_THAT(primary(), ElementsAre(2, 6, 0, 4, 2, 1, 0, 0));
    EXPECT_THAT(secondary(), ElementsAre(2, 6, 0, 4, 2, 1, 0, 0));
    // The helper compares a secondary record only when its channel byte is 2, so just the primary
    // one is covered here.
    expectRecordsReadBack(file, {rt::kSerialPort});
}

TEST_F(SerialPageTest, SeparateChannelsAreStoredAsReceiveAndTransmitRecords)
{
    SerialPage& page = addSerial(0);
    page.control<ChoiceList>("port").chooseText("Port 2");
    page.control<CheckBox>("separateChannels").click();
    EXPECT_TRUE(page.control<ChoiceList>("transmitBaudRate").isVisible());
    EXPECT_EQ(page.control<GroupFrame>("receiveGroup").text(), "Receive");
    EXPECT_EQ(page.control<GroupFrame>("transmitGroup").text(), "Transmit");
    page.control<ChoiceList>("baudRate").chooseText("4800");
    page.control<ChoiceList>("transmitBaudRate").chooseText("115200");
    page.control<ChoiceList>("transmitParity").chooseText("Odd");
    leave();
    // Both records name port byte 1, "Port 2". Receive holds code 2 for 4800 and channel 1;
    // transmit holds code 7 for 115200, parity 1 for Odd and channel 2.
    EXPECT_THAT(primary(), ElementsAre(2, 6, 1, 2, 0, 0, 1, 0));
    EXPECT_THAT(secondary(), ElementsAre(2, 6, 1, 7, 1, 0, 2, 0));
    // With channel 2 in the secondary record, the helper now compares both records after reading
    // the file back.
    expectRecordsReadBack(file, {rt::kSerialPort});
}

TEST_F(SerialPageTest, SeparatingTheChannelsShowsWhatTheTransmitRecordHolds)
{
    SerialPage& page = addSerial(0);
    page.control<ChoiceList>("baudRate").chooseText("19200");
    page.control<ChoiceList>("parity").chooseText("Odd");
    page.control<CheckBox>("separateChannels").click();
    EXPECT_EQ(shown(page, "transmitBaudRate"), "19200");
    EXPECT_EQ(shown(page, "transmitParity"), "Odd");
    EXPECT_EQ(shown(page, "transmitFlowControl"), "None");
    leave();
    EXPECT_THAT(secondary(), ElementsAre(2, 6, 0, 4, 1, 0, 2, 0));
}

TEST_F(SerialPageTest, ChannelsOfARealDeviceTypeAreEditedAsOnePort)
{
    const SerialPortImage receive{2, 6, 1, 4, 1, 0, 1, 0};
    const SerialPortImage transmit{2, 6, 1, 6, 2, 0, 2, 0};
    {
        // An "Any Receiver" file keeps them apart.
        SerialPage& page = openSerial(0, receive, &transmit);
        EXPECT_TRUE(page.separateChannels());
        EXPECT_TRUE(page.control<CheckBox>("separateChannels").isChecked());
        EXPECT_EQ(shown(page, "transmitBaudRate"), "57600");
        EXPECT_EQ(shown(page, "transmitParity"), "Even");
    }
    // The same two records under type 12 are shown as one port, and the values come from the
    // receive record: code 4, 19200.
    SerialPage& page = openSerial(12, receive, &transmit);
    EXPECT_FALSE(page.separateChannels());
    EXPECT_FALSE(page.control<ChoiceList>("transmitBaudRate").isVisible());
    EXPECT_EQ(shown(page, "baudRate"), "19200");
    page.control<ChoiceList>("parity").chooseText("None");
    leave();
    // Storing as one port resets the channel byte from 1 to 0. The parity goes from 1 to 0 through
    // the edit, while port and rate are kept.
    EXPECT_THAT(primary(), ElementsAre(2, 6, 1, 4, 0, 0, 0, 0));
    expectRecordsReadBack(file, {rt::kSerialPort});
}

TEST_F(SerialPageTest, APortWithoutCtsShowsAndStoresNoFlowControl)
{
    // Rule set 5 offers "CTS" on ports 1, 3 and 4, not on port 2.
    SerialPage& page = openSerial(5, SerialPortImage{2, 6, 0, 4, 0, 1, 0, 0});
    EXPECT_EQ(shown(page, "flowControl"), "CTS");
    page.control<ChoiceList>("port").chooseText("Port 2");
    EXPECT_THAT(itemTexts(page.control<ChoiceList>("flowControl")), ElementsAre("None"));
    EXPECT_EQ(shown(page, "flowControl"), "None");
    // The rate is listed on both ports, so refilling the lists must keep it; only the flow
    // control, which is no longer listed, falls back.
    EXPECT_EQ(shown(page, "baudRate"), "19200");
    leave();
    EXPECT_THAT(primary(), ElementsAre(2, 6, 1, 4, 0, 0, 0, 0));
}

TEST_F(SerialPageTest, UnofferedStoredValuesShowTheDefaults)
{
    // Port 4 is not offered on rule set 5: the first port. Baud code 3 is never listed: the third
    // item of the list.
    SerialPage& page = openSerial(5, SerialPortImage{2, 6, 3, 3, 0, 0, 0, 0});
    EXPECT_EQ(shown(page, "port"), "Port 1");
    EXPECT_EQ(shown(page, "baudRate"), "9600");
    EXPECT_THAT(std::vector<std::uint8_t>(page.record().begin(), page.record().end()),
                ElementsAreArray({2, 6, 0, 0, 0, 0, 0, 0}));
    // Both replacements are made in the page's copy only and do not mark it as modified, so merely
    // opening such a file does not look like an edit.
    EXPECT_FALSE(page.isModified());
}

}  // namespace
}  // namespace rigwell::test
