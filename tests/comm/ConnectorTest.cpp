#include "CommFixture.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

// Dialog texts are compared whole, so each newline and the trailing space in the Bluetooth hint
// matter. A silent connect shows kNoResponse + kSeeHelp, with kBluetoothHint between them when it
// began in Bluetooth mode.
const std::string kNoResponse =
    "Communications Error:\n\nNo response from receiver.\n\n"
    "Check the receiver is powered up and connected to the selected\n"
    "computer port, then retry this operation.\n\n";
const std::string kBluetoothHint = "Make sure your Bluetooth adapter is still connected. \n\n";
const std::string kSeeHelp = "See the help topic \"Communication Errors\" for more details.";

using ConnectTest = CommFixture;

TEST_F(ConnectTest, ReceiverAnsweringTheBreakConnectsWithoutBluetoothMode)
{
    FakeReceiver rx(line);
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(line.breaks, 1);
    EXPECT_EQ(rx.requests, 0);
    EXPECT_TRUE(identity.identified);
    EXPECT_EQ(identity.product, "Z60");
    EXPECT_FALSE(comm->link.bluetoothMode());
    EXPECT_TRUE(dialogs.shown.empty());
    // Break first again next time.
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(line.breaks, 2);
    EXPECT_EQ(rx.requests, 0);
}

TEST_F(ConnectTest, ReceiverAnsweringOnlyRequestsTurnsBluetoothModeOn)
{
    FakeReceiver rx(line);
    rx.answersBreak = false;
    int portChanges = 0;
    comm->link.onPortChanged = [&] { ++portChanges; };
    EXPECT_EQ(connect(), 0);
    // Both breaks go unanswered before the request gets its reply, so Bluetooth mode comes from
    // how the receiver answered, not from a setting.
    EXPECT_EQ(rx.order, "BBR");
    EXPECT_TRUE(comm->link.bluetoothMode());
    EXPECT_TRUE(comm->link.answeredWithoutBreak(0));
    EXPECT_GT(portChanges, 0);

    // The next connect starts with the request and needs no break.
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(line.breaks, 2);
    EXPECT_EQ(rx.requests, 2);
    EXPECT_TRUE(comm->link.bluetoothMode());

    // Another port does not inherit the flag; coming back restores it.
    comm->link.selectPort(1);
    EXPECT_FALSE(comm->link.bluetoothMode());
    comm->link.selectPort(0);
    EXPECT_TRUE(comm->link.bluetoothMode());
}

TEST_F(ConnectTest, SilentReceiverLadderWithoutBluetoothMode)
{
    FakeReceiver rx(line);
    rx.answersBreak = rx.answersRequest = false;
    const std::int64_t start = clock.nowMs();
    EXPECT_EQ(connect(), 10);
    EXPECT_EQ(rx.order, "BBR");
    EXPECT_EQ(owner.codes, (std::vector<int>{10}));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kNoResponse + kSeeHelp}));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].caption, "Rigwell");
    // Two breaks of 1.35 s and three waits of 2.5 s.
    EXPECT_NEAR(static_cast<double>(clock.nowMs() - start), 2 * 1350 + 3 * 2500, 200);
}

TEST_F(ConnectTest, SilentReceiverLadderInBluetoothModeEndsWithTheHint)
{
    FakeReceiver rx(line);
    rx.answersBreak = false;
    ASSERT_EQ(connect(), 0);  // leaves Bluetooth mode on
    rx.answersRequest = false;
    // Drops the BBR of the first connect so that the string below holds this connect's steps
    // alone.
    rx.order.clear();
    EXPECT_EQ(connect(), 10);
    EXPECT_EQ(rx.order, "RRBB");
    EXPECT_EQ(dialogs.lastText(), kNoResponse + kBluetoothHint + kSeeHelp);
    EXPECT_FALSE(comm->link.bluetoothMode());
}

TEST_F(ConnectTest, ChatterOnThePortGivesUnexpectedData)
{
    FakeReceiver rx(line);
    rx.answersBreak = rx.answersRequest = false;
    // One sentence every 300 ms for 12 s outlasts the ladder of about 10.2 s (2 * 1.35 + 3 * 2.5),
    // so each wait sees data that is no identification.
    auto chatter = [this] {
        const std::string nmea = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
        for (int t = 0; t < 12000; t += 300)
            line.deliver(std::vector<std::uint8_t>(nmea.begin(), nmea.end()), t);
    };
    chatter();
    EXPECT_EQ(connect(), 10);
    EXPECT_EQ(dialogs.lastText(),
              "Communications Error:\n\nUnexpected data received.\n\n"
              "Consistent communication is not possible if the receiver port is being\n"
              "used to output other data. Retry the operation, or to ensure success,\n"
              "turn the output off or use a different receiver port.\n\n" + kSeeHelp);
}

// Control bytes are no identification: a lone ACK (or NAKs) during the connect must not count as a
// connected receiver, even right after a receiver that did identify itself.
TEST_F(ConnectTest, LoneControlBytesAreNotAnIdentifiedReceiver)
{
    FakeReceiver rx(line);
    ASSERT_EQ(connect(), 0);
    ASSERT_TRUE(identity.identified);
    for (const std::uint8_t byte : {kAck, kNak}) {
        SCOPED_TRACE(static_cast<int>(byte));
        dialogs.shown.clear();
        // Replaces the callbacks of rx, so a break or a request now brings just the one byte.
        line.onBreak = [&] { line.deliver({byte}); };
        line.onWrite = [&](const std::vector<std::uint8_t>&) { line.deliver({byte}, 40); };
        const std::int64_t start = clock.nowMs();
        EXPECT_EQ(connect(), 10);
        // The successful connect before the loop left this true, so false shows that a failed
        // connect clears it.
        EXPECT_FALSE(identity.identified);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text.rfind("Communications Error:\n\nUnexpected data received.", 0), 0u);
        // The whole ladder ran: two breaks and three full waits, no endless retrying.
        EXPECT_NEAR(static_cast<double>(clock.nowMs() - start), 2 * 1350 + 3 * 2500, 200);
    }
}

TEST_F(ConnectTest, PortFollowsTheReceiverUnlessField7HasT)
{
    FakeReceiver rx(line);
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(comm->link.portSettings(0).baudCode, 5);
    EXPECT_EQ(line.applied.back().baudRate, 38400u);

    rx.reply = "PRODUCT,Z60;PORT,0,38400,38400,8,1,O,T;VERSION,3.30,x,1.10,y;COMM,DCOL;";
    EXPECT_EQ(connect(), 0);
    // The port stood at code 5 after the first connect. With T in field 7 (PORT is field 0) it
    // goes to code 0, 9600 baud, and the reported 38400 is not taken over.
    EXPECT_EQ(comm->link.portSettings(0).baudCode, 0);
    EXPECT_EQ(comm->link.portSettings(0).parity, 0);
    EXPECT_EQ(line.applied.back().baudRate, 9600u);
}

TEST_F(ConnectTest, RefusalEndsTheConnectWithOneMessage)
{
    struct Case {
        std::string reply;
        std::string message;
    };
    // Apart from the monitor reply, each case breaks one rule: a second PORT section, DCOL not
    // first after COMM, or an unsupported product. The message comes without the help line that a
    // silent connect shows.
    const Case cases[] = {
        {"PRODUCT,Z50-MONITOR;", "The receiver is currently in monitor mode, and Rigwell cannot configure a receiver "
                                 "in monitor mode.\nPlease power cycle the receiver so it will run the application "
                                 "firmware, and try again."},
        {"PRODUCT,Z60;PORT,0,9600,9600,8,1,N,;PORT,1,9600,9600,8,1,N,;VERSION,3.30,a,b,c;COMM,DCOL;",
         "Invalid receiver identification string."},
        {"PRODUCT,Z60;PORT,0,9600,9600,8,1,N,;VERSION,3.30,a,b,c;COMM,NMEA,DCOL;",
         "The attached receiver does not support the AFI protocol."},
        {"PRODUCT,W1;PORT,0,9600,9600,8,1,N,;VERSION,3.30,a,b,c;COMM,DCOL;", "Unsupported receiver."},
    };
    for (const Case& c : cases) {
        // Each pass builds a new FakeReceiver, whose constructor points the line's callbacks at
        // itself. The codes, dialogs and break count are cleared because connect() does not reset
        // them.
        FakeReceiver rx(line);
        rx.reply = c.reply;
        dialogs.shown.clear();
        owner.codes.clear();
        line.breaks = 0;
        EXPECT_EQ(connect(), 10) << c.reply;
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Communications Error:\n\n" + c.message})) << c.reply;
        EXPECT_EQ(owner.codes.size(), 1u);
        EXPECT_EQ(line.breaks, 1) << "no second attempt after a refusal";
        EXPECT_FALSE(comm->connector.connectInProgress());
    }
}

TEST_F(ConnectTest, PortSettingsTheDeviceRefusesGiveRefusal17)
{
    FakeReceiver rx(line);
    rx.reply = "PRODUCT,Z60;PORT,0,19200,19200,8,1,n,;VERSION,3.30,a,b,c;COMM,DCOL;";  // "n": parity code 2
    line.refuseParity = true;
    EXPECT_EQ(connect(), 10);
    EXPECT_EQ(dialogs.lastText(), "Communications Error:\n\nCouldn't set port parameters.");
    EXPECT_EQ(comm->link.portSettings(0).parity, 0);  // the refused settings are not recorded
    EXPECT_FALSE(identity.identified);
}

TEST_F(ConnectTest, BreakRefusedEndsAtOnceAndRestoresTheSettings)
{
    PortSettings kept;
    // Code 5 (38400) differs from code 0 (9600), so settings changed for the attempt and not put
    // back would show in the last check.
    kept.baudCode = 5;
    ASSERT_TRUE(comm->link.setPortSettings(0, kept));
    line.refuseBreak = true;
    EXPECT_EQ(connect(), 10);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Communications Error:\n\nCouldn't set port break state."}));
    EXPECT_EQ(comm->link.portSettings(0), kept);
}

TEST_F(ConnectTest, VanishedDeviceEndsLikeSilence)
{
    FakeReceiver rx(line);
    rx.answersBreak = false;
    // Set after rx is built, because its constructor would overwrite this callback. The device
    // disappears at the first break.
    line.onBreak = [this] { line.gone = true; };
    EXPECT_EQ(connect(), 10);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // 100000 is the fixture's starting clock value. The full ladder takes about 10200 ms, so a
    // limit of 20000 rules out endless retrying without fixing the exact path.
    EXPECT_LT(clock.nowMs() - 100000, 20000);
}

// A line of bytes only (raw TCP) is asked at once and twice at most; no break is tried, and what
// the connect learns does not turn Bluetooth mode on.
TEST_F(ConnectTest, BytesOnlyLineAsksFirstAndNeverBreaks)
{
    FakeReceiver rx(line);
    line.bytesOnly = true;
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(rx.order, "R");
    EXPECT_FALSE(comm->link.bluetoothMode());
    EXPECT_FALSE(comm->link.answeredWithoutBreak(0));

    rx.answersRequest = false;
    rx.order.clear();
    const std::int64_t start = clock.nowMs();
    EXPECT_EQ(connect(), 10);
    EXPECT_EQ(rx.order, "RR");
    EXPECT_EQ(line.breaks, 0);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kNoResponse + kSeeHelp}));
    EXPECT_NEAR(static_cast<double>(clock.nowMs() - start), 2 * 2500, 200);
}

// A server that closes ends the exchange at once with its reason, not with the silent receiver's
// ladder.
TEST_F(ConnectTest, ALostLineEndsTheExchangeWithItsReason)
{
    FakeReceiver rx(line);
    rx.answersRequest = false;
    line.bytesOnly = true;
    line.lostReason = "The server of tcp://server:4001 closed the connection.";
    line.onWrite = [this](const std::vector<std::uint8_t>&) { line.gone = true; };
    const std::int64_t start = clock.nowMs();
    EXPECT_EQ(connect(), 10);
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Communications Error:\n\nThe server of tcp://server:4001 closed the connection."}));
    EXPECT_LT(clock.nowMs() - start, 1000);
}

}  // namespace
}  // namespace rigwell::test

