/*
 * Connects the communications layer to a simulated receiver process over a pseudo-terminal and
 * checks the result code, the messages shown, the identity read and the speed the line is left at.
 * A test first calls start(), which launches the simulator and builds a Communications on its
 * port, then connect(), which opens the port, runs the connection and returns the owner's code.
 * The simulator's order() string grows over successive connections, so a second connect() shows
 * what the link kept from the first. start() replaces simulator and link, while dialogs, settings
 * and identity last for the whole test.
 */
#include "base/PendingPostQueue.h"
#include "base/SettingsStore.h"
#include "comm/Communications.h"
#include "comm/ExchangeOwner.h"
#include "comm/ExchangeWaitLoop.h"
#include "platform/SerialPortDiscovery.h"
#include "platform/SystemClock.h"
#include "receivers/ReceiverIdentity.h"

#include "RxSimProcess.h"
#include "RecordingOwner.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace rigwell::test {
namespace {

// The program's time runs five times faster than real time here, so that the ladder's waits of
// 2.5 s and the breaks of 1.35 s pass quickly; the time-outs are the program's own.
constexpr double kClockSpeed = 5.0;

// Declaration order matters here: clock stands before host, which is built from it, and comm comes
// last so that it is destroyed before the objects it was constructed with.
class RxSimConnectTest : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros leave the function with a bare return.
    void start(std::vector<std::string> options)
    {
        sim = std::make_unique<RxSimProcess>(std::move(options));
        ASSERT_FALSE(sim->path().empty()) << sim->log();
        comm = std::make_unique<Communications>(ports, clock, dialogs, settings, posts, host, identity);
        // System ports are left out so that the count is exactly 1 on any machine and slot 0 is
        // the simulator.
        PortEnumeration only;
        only.extraPorts = {sim->path()};
        only.includeSystemPorts = false;
        comm->link.enumeratePorts(only);
        ASSERT_EQ(comm->link.portsFound(), 1);
    }

    // Gives the owner's code when exactly one was reported. No code, or more than one, gives -1,
    // so a result reported twice fails the test as well.
    int connect()
    {
        // Cleared so that a second connection in the same test counts its own codes alone.
        owner.codes.clear();
        comm->link.setOwner(&owner);
        if (comm->link.openCurrentPort())
            comm->connector.connect();
        // Posted work runs while the port is still open and the owner is still set, before both
        // are taken away below.
        posts.runPending();
        comm->link.closeCurrentPort();
        comm->link.setOwner(nullptr);
        return owner.codes.size() == 1 ? owner.codes[0] : -1;
    }

    // The speed the pseudo-terminal is left at.
    speed_t lineSpeed() const
    {
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and
        // O_NONBLOCK keeps the open from waiting for a carrier.
        const int fd = ::open(sim->path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Zeroed, so that a failed tcgetattr() yields B0, which equals none of the speeds expected
        // here.
        termios t {};
        tcgetattr(fd, &t);
        ::close(fd);
        return cfgetospeed(&t);
    }

    SystemClock clock{kClockSpeed};
    SerialPortDiscovery ports;
    ScriptedDialogs dialogs;
    InMemorySettingsStore settings;
    PendingPostQueue posts;
    ExchangeWaitLoop host{clock};
    ReceiverIdentity identity;
    RecordingOwner owner;
    std::unique_ptr<RxSimProcess> sim;
    std::unique_ptr<Communications> comm;
};

TEST_F(RxSimConnectTest, ReceiverAnsweringTheBreak)
{
    // The two rates differ on purpose: 38400 must turn up as the input port and 19200 as the
    // output port, which shows that they are not swapped.
    start({"--product=Z60", "--port=0,38400,19200,8,1,N,", "--version=3.30,01/02/20,1.10,03/04/19", "--pace"});
    EXPECT_EQ(connect(), 0) << sim->log();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_EQ(sim->order(), "B");
    EXPECT_FALSE(comm->link.bluetoothMode());
    EXPECT_EQ(identity.product, "Z60");
    EXPECT_EQ(identity.inputPortText, "PORT1:38400,n,8,1");
    EXPECT_EQ(identity.outputPortText, "PORT1:19200,n,8,1");
    // The computer's port follows the receiver's input baud rate.
    EXPECT_EQ(comm->link.portSettings(0).baudCode, 5);
    EXPECT_EQ(lineSpeed(), B38400);

    // The link did not go over to Bluetooth mode, so the second connection begins with B again and
    // adds one letter.
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(sim->order(), "BB");
}

// The port option matches a plain 38400 receiver except for the trailing T, which keeps both the
// stored code (0 instead of 5) and the real line speed at 9600.
TEST_F(RxSimConnectTest, FlagTLeavesThePortAt9600)
{
    start({"--port=0,38400,38400,8,1,N,T"});
    EXPECT_EQ(connect(), 0) << sim->log();
    EXPECT_EQ(comm->link.portSettings(0).baudCode, 0);
    EXPECT_EQ(lineSpeed(), B9600);
}

TEST_F(RxSimConnectTest, ReceiverAnsweringOnlyRequests)
{
    start({"--requests-only"});
    EXPECT_EQ(connect(), 0) << sim->log();
    // Two unanswered Bs come before the R that succeeds. The link then remembers the mode, so the
    // next connection goes straight to R and the string grows from BBR to BBRR.
    EXPECT_EQ(sim->order(), "BBR");
    EXPECT_TRUE(comm->link.bluetoothMode());
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(sim->order(), "BBRR");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(RxSimConnectTest, SilentReceiver)
{
    start({"--silent"});
    EXPECT_EQ(connect(), 10);
    EXPECT_EQ(sim->order(), "BBR");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // rfind() with position 0 can match at the start alone, so a result of 0 means that the text
    // begins with this message; what follows it is left open.
    EXPECT_EQ(dialogs.lastText().rfind("Communications Error:\n\nNo response from receiver.", 0), 0u);
}

// The attempts are the same as for a silent receiver, but bytes did arrive, so the message must
// differ.
TEST_F(RxSimConnectTest, DataThatIsNoReply)
{
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--chatter", "--silent"},
                                                     std::vector<std::string>{"--corrupt-checksums"}}) {
        SCOPED_TRACE(options[0]);
        // The recorded dialogs outlive start(); without this the second pass would count two.
        dialogs.shown.clear();
        start(options);
        EXPECT_EQ(connect(), 10);
        EXPECT_EQ(sim->order(), "BBR");
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.lastText().rfind("Communications Error:\n\nUnexpected data received.", 0), 0u);
    }
}

// The same chatter as above, but with the receiver answering: stray bytes around a good reply must
// not spoil it.
TEST_F(RxSimConnectTest, ReplyAmongChatterIsFound)
{
    start({"--chatter"});
    EXPECT_EQ(connect(), 0) << sim->log();
    EXPECT_EQ(identity.product, "Z60");
}

// In these cases the receiver does answer, so the refusal is final: one B, one message and no
// further attempts.
TEST_F(RxSimConnectTest, Refusals)
{
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const Case cases[] = {
        {{"--monitor"}, "The receiver is currently in monitor mode"},
        {{"--comm=NMEA,DCOL"}, "The attached receiver does not support the AFI protocol."},
        {{"--product=W1"}, "Unsupported receiver."},
        {{"--version=3.15,a,b,c"}, "This version of Rigwell does not work with Z3x-Z6x or Z90 receivers"},
        {{"--reply=PRODUCT,Z60;PORT,0,9600,9600,8,1,N,;"}, "Invalid receiver identification string."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options[0]);
        dialogs.shown.clear();
        start(c.options);
        EXPECT_EQ(connect(), 10);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.lastText().rfind("Communications Error:\n\n" + c.message, 0), 0u) << dialogs.lastText();
        EXPECT_EQ(sim->order(), "B");
        EXPECT_FALSE(identity.identified);
    }
}

// A pseudo-terminal carries no parity, so whatever parity the receiver reports is no refusal there.
TEST_F(RxSimConnectTest, ReportedParityIsNoRefusalOnAPseudoTerminal)
{
    const std::pair<const char*, int> cases[] = {{"O", 1}, {"E", 2}, {"n", 2}};
    for (const auto& [parity, code] : cases) {
        SCOPED_TRACE(parity);
        dialogs.shown.clear();
        start({std::string("--port=0,9600,9600,8,1,") + parity + ","});
        EXPECT_EQ(connect(), 0) << dialogs.lastText();
        EXPECT_TRUE(identity.identified);
        // The reported parity is still stored with the port, O as 1 and E as 2, although it does
        // not stop the connection.
        EXPECT_EQ(comm->link.portSettings(comm->link.currentSlot()).parity, code);
    }
}

TEST_F(RxSimConnectTest, ReceiverThatVanishesMidExchange)
{
    start({"--vanish-on-break"});
    const std::int64_t began = clock.nowMs();
    EXPECT_EQ(connect(), 10);
    // The line went away during the break: said once, as the port it is, within the break's own
    // waits rather than after the 5 s output drain and a second attempt.
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Communications Error:\n\nCould not open " + comm->link.currentPortName() +
                                        ". Input/output error"}));
    // Measured on the fast clock: 3000 ms of program time are about 600 ms of real time.
    EXPECT_LT(clock.nowMs() - began, 3000);
}

}  // namespace
}  // namespace rigwell::test
