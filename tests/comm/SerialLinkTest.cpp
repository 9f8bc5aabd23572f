/*
 * Runs a SerialLink on simulated ports, clock, dialogs and settings, and checks what it lists,
 * saves, writes to the line and tells the user. A test fills the fake port system first, because
 * makeLink enumerates at once; it then selects or opens a port and reads the outcome from the
 * fakes. The settings store outlives the links made in a test, so destroying one link and making
 * another stands for a restart. Time is simulated too, which lets timeouts and break lengths be
 * checked without waiting.
 */
#include "CommFixture.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

class SerialLinkTest : public ::testing::Test {
protected:
    SimulatedClock clock{5000};
    FakeLine line{clock};
    FakePortSystem ports;
    ScriptedDialogs dialogs;
    InMemorySettingsStore settings;

    // Fill the port fakes and the settings before calling this, since the enumeration runs here.
    // Later changes to the candidates show after a rescan or in a new link.
    std::unique_ptr<SerialLink> makeLink(const PortEnumeration& options = {})
    {
        auto link = std::make_unique<SerialLink>(ports, clock, dialogs, settings);
        link->enumeratePorts(options);
        return link;
    }
};

// ttyS0 has neither a line nor a probe result and is left out, yet it still uses up index 0, so
// slot 0 holds port index 1. The extra ports follow the candidates, and the repeated /dev/ttyS1
// gets no second slot: three devices and one extra make four.
TEST_F(SerialLinkTest, EnumerationTakesUsableAndBusyPortsInOrder)
{
    ports.candidates = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0", "/dev/ttyUSB1"};
    ports.lines = {{"/dev/ttyS1", &line}, {"/dev/ttyUSB0", &line}, {"/dev/ttyUSB1", &line}, {"/tmp/sim/pts", &line}};
    ports.probes["/dev/ttyUSB0"] = PortProbe::InUse;
    PortEnumeration withExtras;
    withExtras.extraPorts = {"/tmp/sim/pts", "/dev/ttyS1"};
    auto link = makeLink(withExtras);
    ASSERT_EQ(link->portsFound(), 4);
    const std::pair<int, std::string> expected[] = {{1, "ttyS1"}, {2, "ttyUSB0"}, {3, "ttyUSB1"}, {4, "/tmp/sim/pts"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(link->slot(i).portIndex, expected[i].first);
        EXPECT_EQ(link->slot(i).name, expected[i].second);
    }
    EXPECT_EQ(link->slot(4).portIndex, 4);  // unfilled slots keep their own index
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SerialLinkTest, AtMostTwentyPortsWithTheMessageOnce)
{
    for (int i = 0; i < 25; ++i) {
        ports.candidates.push_back("/dev/ttyUSB" + std::to_string(i));
        ports.lines[ports.candidates.back()] = &line;
    }
    auto link = makeLink();
    EXPECT_EQ(link->portsFound(), 20);
    EXPECT_EQ(link->slot(19).name, "ttyUSB19");
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   "20 com port registry entries were found. Only first 20 validated will be "
                                   "available to Rigwell"}));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    dialogs.shown.clear();
    PortEnumeration quiet;
    quiet.showLimitMessage = false;
    makeLink(quiet);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SerialLinkTest, CurrentPortSurvivesARestartByDevice)
{
    ports.candidates = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
    ports.lines = {{"/dev/ttyUSB0", &line}, {"/dev/ttyUSB1", &line}};
    {
        // The inner scope destroys this link before the next one is made, so the settings alone
        // carry the choice over.
        auto link = makeLink();
        link->selectPort(1);  // ttyUSB1, the third candidate
    }
    // The number saved is the port index, which counts the unusable ttyS0 as well: slot 1 is port
    // 2.
    EXPECT_EQ(settings.string("Ports", "Current"), "2");
    EXPECT_EQ(settings.string("Ports", "CurrentPath"), "/dev/ttyUSB1");
    // Read back as a slot index, "2" would be past the two ports found; the path finds ttyUSB1.
    auto link = makeLink();
    EXPECT_EQ(link->currentSlot(), 1);
    EXPECT_EQ(link->currentPortName(), "ttyUSB1");
}

TEST_F(SerialLinkTest, CurrentSlotFromTheSettingsOrTheFirst)
{
    ports.candidates = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    ports.lines = {{"/dev/ttyUSB0", &line}, {"/dev/ttyUSB1", &line}};
    auto currentAfterRestart = [&](const std::string& saved) {
        settings.writeString("Ports", "Current", saved);
        settings.writeString("Ports", "CurrentPath", "");
        return makeLink()->currentSlot();
    };
    // Two ports make slots 0 and 1 valid. A number past the end, a negative one and a text that is
    // no number all fall back to slot 0.
    EXPECT_EQ(currentAfterRestart("1"), 1);
    EXPECT_EQ(currentAfterRestart("7"), 0);
    EXPECT_EQ(currentAfterRestart("-1"), 0);
    EXPECT_EQ(currentAfterRestart("junk"), 0);
    ports.candidates.clear();
    // With no ports found, slot 0 is still current and its COM number counts from one, so opening
    // fails with a message about COM1.
    auto none = makeLink();
    EXPECT_EQ(none->currentSlot(), 0);
    EXPECT_EQ(none->comNumber(), 1);
    EXPECT_FALSE(none->openCurrentPort());
    EXPECT_EQ(dialogs.lastText(), "Communications Error:\n\nCould not open COM1. No such port or directory");
    EXPECT_EQ(dialogs.shown.back().caption, "");  // no owner
}

TEST_F(SerialLinkTest, SettingsAreRecordedWithTheirDefaultsAndApplied)
{
    ports.candidates = {"/dev/ttyUSB0"};
    ports.lines = {{"/dev/ttyUSB0", &line}};
    auto link = makeLink();
    struct Case {
        PortSettings given;
        PortSettings recorded;
        std::uint32_t baud;
        std::uint8_t dataBits;
        FlowControl flow;
    };
    // A code that is the default or is not known is recorded as 0: baud codes 3 and 8 both become
    // 0 and run at 9600, and data bits code 5 becomes 0, which means 8 bits. The fields run baud,
    // parity, data bits, flow, stop bits. Flow 0 is not one fixed mode: the first row gets None
    // from it, the fourth XonXoff.
    const Case cases[] = {
        {{3, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 9600, 8, FlowControl::None},
        {{8, 9, 5, 1, 2}, {0, 0, 0, 1, 2}, 9600, 8, FlowControl::None},
        {{9, 1, 1, 2, 0}, {0, 1, 1, 2, 0}, 9600, 7, FlowControl::RtsCts},
        {{7, 2, 3, 0, 0}, {7, 2, 3, 0, 0}, 115200, 5, FlowControl::XonXoff},
        {{101, 3, 4, 4, 1}, {101, 3, 4, 4, 1}, 110, 4, FlowControl::XonXoffRtsOn},
    };
    ASSERT_TRUE(link->openCurrentPort());
    for (const Case& c : cases) {
        ASSERT_TRUE(link->setPortSettings(0, c.given));
        EXPECT_EQ(link->portSettings(0), c.recorded);
        EXPECT_EQ(line.applied.back().baudRate, c.baud);
        EXPECT_EQ(line.applied.back().dataBits, c.dataBits);
        EXPECT_EQ(line.applied.back().flow, c.flow);
    }
    // Recorded on a closed port, applied at the next open.
    link->closeCurrentPort();
    const std::size_t applied = line.applied.size();
    ASSERT_TRUE(link->setPortSettings(0, {5, 0, 0, 0, 0}));
    EXPECT_EQ(line.applied.size(), applied);
    ASSERT_TRUE(link->openCurrentPort());
    EXPECT_EQ(line.applied.back().baudRate, 38400u);
    EXPECT_FALSE(link->setPortSettings(20, {}));
}

// The text puts stop bits before flow, while the struct holds flow before stop bits: {10, 2, 3, 4,
// 1} has flow 4 and stop bits 1 and reads 1200,s,5,1.5,x. An unknown flow such as 9 reads n.
TEST_F(SerialLinkTest, PortSettingsText)
{
    struct Case {
        PortSettings s;
        const char* text;
    };
    for (const Case c : {Case{{5, 0, 0, 0, 0}, "38400,n,8,1,n"}, Case{{7, 1, 1, 2, 2}, "115200,e,7,2,r"},
                         Case{{10, 2, 3, 4, 1}, "1200,s,5,1.5,x"}, Case{{3, 3, 2, 3, 0}, "9600,m,6,1,b"},
                         Case{{6, 0, 4, 9, 0}, "57600,n,4,1,n"}})
        EXPECT_EQ(c.s.text(), c.text);
}

TEST_F(SerialLinkTest, WritingNeedsAnOpenPortAndGivesUpOnAStuckLine)
{
    ports.candidates = {"/dev/ttyUSB0"};
    ports.lines = {{"/dev/ttyUSB0", &line}};
    auto link = makeLink();
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    // -3 tells a closed port from a failed write, which gives -1; 0 is success.
    EXPECT_EQ(link->writeBytes(bytes), -3);
    EXPECT_TRUE(line.writes.empty());
    ASSERT_TRUE(link->openCurrentPort());
    // Five refusals are retried within one call, and the bytes must then reach the line once, not
    // once per try.
    line.failingWrites = 5;
    EXPECT_EQ(link->writeBytes(bytes), 0);
    EXPECT_EQ(line.allWritten(), bytes);
    line.failingWrites = 1000;
    const std::int64_t start = clock.nowMs();
    EXPECT_EQ(link->writeBytes(bytes), -1);
    EXPECT_LE(clock.nowMs() - start, 1000);
    line.failingWrites = 0;
    line.gone = true;
    EXPECT_EQ(link->writeBytes(bytes), -1);
}

TEST_F(SerialLinkTest, ReadingSetsDataReceivedOnlyForBytes)
{
    ports.candidates = {"/dev/ttyUSB0"};
    ports.lines = {{"/dev/ttyUSB0", &line}};
    auto link = makeLink();
    ReceiveStateMachine receiver;
    link->setReceiver(&receiver);
    ASSERT_TRUE(link->openCurrentPort());
    // Nothing waits on the line, so a read by itself must not raise the flag.
    link->readAvailable();
    EXPECT_FALSE(link->dataReceived());
    line.deliver({'$', 'G', 'P'}, 0);
    link->readAvailable();
    EXPECT_TRUE(link->dataReceived());
    link->clearDataReceived();
    // A byte is waiting, but the device is gone before the read, so the flag cleared above has to
    // stay clear.
    line.deliver({'x'}, 0);
    line.gone = true;
    link->readAvailable();
    EXPECT_FALSE(link->dataReceived());
}

TEST_F(SerialLinkTest, BreakTimingOnTheClock)
{
    ports.candidates = {"/dev/ttyUSB0"};
    ports.lines = {{"/dev/ttyUSB0", &line}};
    auto link = makeLink();
    EXPECT_FALSE(link->sendBreak());  // port closed
    ASSERT_TRUE(link->openCurrentPort());
    std::int64_t breakEnded = 0;
    // Notes the simulated time at the moment the line reports the break, which splits sendBreak
    // into 351 ms up to it and 1001 ms after it, 1352 ms in all.
    line.onBreak = [&] { breakEnded = clock.nowMs(); };
    const std::int64_t start = clock.nowMs();
    EXPECT_TRUE(link->sendBreak());
    EXPECT_EQ(breakEnded - start, 351);
    EXPECT_EQ(clock.nowMs() - breakEnded, 1001);
    EXPECT_EQ(line.outputDiscards, 1);
}

TEST_F(SerialLinkTest, CommMessageForms)
{
    auto link = makeLink();
    RecordingOwner owner;
    link->setOwner(&owner);
    // The second argument chooses the form: false adds the Communications Error heading and the
    // error icon, true shows the text as given with the information icon.
    link->showCommMessage("", false);
    link->showCommMessage("Application file deleted.", true);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Communications Error:\n\nData was corrupted during transfer. Please retry this operation.");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].caption, "Rigwell");
    EXPECT_EQ(dialogs.shown[1].text, "Application file deleted.");
    EXPECT_EQ(dialogs.shown[1].icon, MessageIcon::Information);
}

}  // namespace
}  // namespace rigwell::test

namespace rigwell::test {
namespace {

// A device that cannot tell its queue's size counts the stream as sent once the queue is empty.
TEST_F(SerialLinkTest, ProgressCountsAnnouncedBytesAsTheyLeaveTheQueue)
{
    ports.candidates = {"/dev/ttyUSB0"};
    ports.lines = {{"/dev/ttyUSB0", &line}};
    auto link = makeLink();
    ASSERT_TRUE(link->openCurrentPort());
    link->progress().setBaudRate(link->currentBaudRate());
    // 600 bytes make three pages, two of 254 and one of 92.
    link->announceSending(600);
    link->writeBytes(std::vector<std::uint8_t>(600, 0x55));
    // The bytes are written but still queued, so none count as sent. readAvailable is the call
    // that brings the progress up to date.
    line.queueEmpty = false;
    link->readAvailable();
    EXPECT_EQ(link->progress().line(), "Sending page 0 of 3, 0 of 600 bytes at 9600 baud");
    line.queueEmpty = true;
    link->readAvailable();
    EXPECT_EQ(link->progress().line(), "Sending page 3 of 3, 600 of 600 bytes at 9600 baud");
}

}  // namespace
}  // namespace rigwell::test

namespace rigwell::test {
namespace {

// Each port keeps what it was set to and learnt wherever a rescan puts it; the current port stays
// chosen while its device is gone.
TEST_F(SerialLinkTest, RescanKeepsEachPortsStateAndTheCurrentPort)
{
    FakeLine other{clock};
    ports.candidates = {"/dev/ttyUSB0"};
    ports.lines = {{"/dev/ttyUSB0", &line}};
    auto link = makeLink();
    PortSettings fast;
    fast.baudCode = 7;
    link->setPortSettings(0, fast);
    link->setAnsweredWithoutBreak(0, true);
    int changes = 0;
    link->onPortChanged = [&] { ++changes; };

    // The new device comes first and pushes ttyUSB0 from slot 0 to slot 1. Its settings and its
    // answeredWithoutBreak mark must move with it, and the newcomer starts with defaults.
    ports.candidates = {"/dev/ttyACM0", "/dev/ttyUSB0"};
    ports.lines["/dev/ttyACM0"] = &other;
    link->rescanPorts();
    ASSERT_EQ(link->portsFound(), 2);
    EXPECT_EQ(link->currentPortName(), "ttyUSB0");
    EXPECT_EQ(link->currentSlot(), 1);
    EXPECT_EQ(link->portSettings(1), fast);
    EXPECT_TRUE(link->answeredWithoutBreak(1));
    EXPECT_EQ(link->portSettings(0), PortSettings{});

    ports.candidates = {"/dev/ttyACM0"};
    ports.lines.erase("/dev/ttyUSB0");
    link->rescanPorts();
    // One device is left, but the unplugged current port keeps a slot, marked unavailable.
    ASSERT_EQ(link->portsFound(), 2);
    EXPECT_EQ(link->currentPortName(), "ttyUSB0");
    EXPECT_FALSE(link->currentPort().available);
    EXPECT_EQ(link->portSettings(link->currentSlot()), fast);
    const int changesWhenUnplugged = changes;
    EXPECT_GT(changesWhenUnplugged, 0);  // the status bar hears of it

    // Now ttyACM0 is the missing one. It is not current, so it is dropped and one port remains.
    ports.candidates = {"/dev/ttyUSB0"};
    ports.lines = {{"/dev/ttyUSB0", &line}};
    link->rescanPorts();
    EXPECT_EQ(link->portsFound(), 1);
    EXPECT_TRUE(link->currentPort().available);
    EXPECT_EQ(link->portSettings(0), fast);
    EXPECT_GT(changes, changesWhenUnplugged);
    EXPECT_TRUE(link->openCurrentPort());

    // No rescan while the port is in use.
    ports.candidates.clear();
    link->rescanPorts();
    EXPECT_EQ(link->portsFound(), 1);
}

TEST_F(SerialLinkTest, NetworkPortsAreRememberedLastFirstAndNeverProbed)
{
    ports.candidates = {"/dev/ttyUSB0"};
    ports.lines = {{"/dev/ttyUSB0", &line}};
    auto link = makeLink();
    std::string error;
    // Five addresses are remembered, so the sixth pushes out 4001. Adding 4003 again then moves it
    // to the front without a second entry. None of these addresses has a line or a probe result,
    // and they are listed all the same.
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(link->addNetworkPort("tcp://server:" + std::to_string(4000 + i), error)) << error;
    ASSERT_TRUE(link->addNetworkPort("tcp://server:4003", error));
    EXPECT_EQ(link->networkPorts(), (std::vector<std::string>{"tcp://server:4003", "tcp://server:4006", "tcp://server:4005",
                                                              "tcp://server:4004", "tcp://server:4002"}));
    EXPECT_EQ(link->currentPortName(), "tcp://server:4003");
    EXPECT_EQ(link->currentPort().kind, PortKind::RawTcp);
    EXPECT_EQ(link->portsFound(), 6);  // the device, then the five remembered
    EXPECT_FALSE(link->addNetworkPort("rfc2217://server", error));
    EXPECT_EQ(error, "the port number is missing (HOST:PORT)");
    // A new link lists them from the settings.
    link.reset();
    link = makeLink();
    EXPECT_EQ(link->slot(1).name, "tcp://server:4003");
}

TEST_F(SerialLinkTest, AnOpenFailureWithAdviceIsShownAsTheSystemGivesIt)
{
    // Gives its sentence for error 2 alone, so seeing it in the dialog proves that the link handed
    // on the path and that error.
    struct AdvisingPorts : FakePortSystem {
        std::string openFailureAdvice(const std::string& path, const std::string&, int error) override
        {
            return error == 2 ? "You may not open " + path + ": it belongs to the group dialout." : std::string();
        }
    } advising;
    advising.candidates = {"/dev/ttyUSB0"};
    // A busy port is listed, but it has no line here, so opening it fails.
    advising.probes["/dev/ttyUSB0"] = PortProbe::InUse;
    SerialLink link(advising, clock, dialogs, settings);
    link.enumeratePorts();
    EXPECT_FALSE(link.openCurrentPort());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   "Communications Error:\n\nYou may not open /dev/ttyUSB0: it belongs to the group dialout."}));
}

}  // namespace
}  // namespace rigwell::test
