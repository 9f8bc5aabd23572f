#include "CommFixture.h"
#include "comm/ReceiverDetails.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

using ReceiverDetailsTest = CommFixture;

TEST_F(ReceiverDetailsTest, ShowsTheSixValuesOnceIdentified)
{
    FakeReceiver rx(line);
    ReceiverDetails details(comm->link, comm->connector, identity);
    details.open();
    EXPECT_EQ(details.state(), ReceiverDetails::State::Connecting);  // the outcome is posted
    posts.runPending();
    ASSERT_EQ(details.state(), ReceiverDetails::State::Shown);
    const auto v = details.values();
    EXPECT_EQ(v.type, "Z60");
    EXPECT_EQ(v.firmware, "3.30 01/02/20");
    EXPECT_EQ(v.boot, "1.10 03/04/19");
    EXPECT_EQ(v.output, "PORT1:38400,n,8,1");
    EXPECT_EQ(v.input, "PORT1:38400,n,8,1");
    EXPECT_EQ(v.protocols, "DCOL,NMEA");
    // The panel shows them under their labels.
    EXPECT_EQ(details.panel().find("typeLabel")->text(), "Type:");
    EXPECT_EQ(details.panel().find("type")->text(), "Z60");
    EXPECT_EQ(details.panel().find("protocols")->text(), "DCOL,NMEA");
    EXPECT_EQ(details.panel().find("portSettings")->text(), "Port Settings:");
    // Rows without a value have no control to label. For the others the label's id is the row's id
    // with Label added.
    for (const auto& row : ReceiverDetails::kRows) {
        if (row.value != nullptr) {
            EXPECT_EQ(details.panel().find(row.id)->labelledBy(), details.panel().find(std::string(row.id) + "Label"));
        }
    }
    EXPECT_FALSE(comm->link.currentPortOpen());
    EXPECT_EQ(comm->link.owner(), nullptr);
}

// A port that carries bytes only is asked first, and a line beside the button says so; the rows stay.
TEST_F(ReceiverDetailsTest, FrameSaysWhenTheConnectStartedWithTheRequest)
{
    FakeReceiver rx(line);
    for (const auto& [path, note] : {std::pair<std::string, std::string>{kPath, ""},
                                     {"rfc2217://server:2000", ""},
                                     {"tcp://server:4001", "Connect: identification request first (raw TCP)"}}) {
        SCOPED_TRACE(path);
        ports.lines[path] = &line;
        ports.candidates = {path};
        comm->link.enumeratePorts();
        comm->link.selectPort(0);  // the port used before stays listed after it, unplugged
        line.bytesOnly = path.starts_with("tcp:");
        rx.order.clear();
        ReceiverDetails details(comm->link, comm->connector, identity);
        details.open();
        posts.runPending();
        ASSERT_EQ(details.state(), ReceiverDetails::State::Shown);
        EXPECT_EQ(rx.order, line.bytesOnly ? "R" : "B");
        EXPECT_EQ(details.connectNote(), note);
        EXPECT_EQ(details.panel().find("connect")->text(), note);
        EXPECT_EQ(details.panel().find("type")->text(), "Z60");
    }
}

TEST_F(ReceiverDetailsTest, AnyFailureClosesItAfterItsOneMessage)
{
    FakeReceiver rx(line);
    // One item where four are needed, so the identification is refused.
    rx.reply = "PRODUCT,Z60;";
    ReceiverDetails details(comm->link, comm->connector, identity);
    details.open();
    posts.runPending();
    EXPECT_EQ(details.state(), ReceiverDetails::State::Closed);
    EXPECT_EQ(details.values().type, "");
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(comm->link.currentPortOpen());
    EXPECT_EQ(comm->link.owner(), nullptr);

    ports.lines.clear();  // the device is gone: the port cannot be opened
    dialogs.shown.clear();
    // The same object is opened again, so closing must leave it fit for another attempt.
    details.open();
    posts.runPending();
    EXPECT_EQ(details.state(), ReceiverDetails::State::Closed);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                   "Communications Error:\n\nCould not open ttyUSB0. No such port or directory"}));
}

}  // namespace
}  // namespace rigwell::test
