/*
 * Sends application files through a TransmitOperation to a scripted receiver and checks the
 * packets it got, the dialogs shown and the state left on the link. A transmission connects,
 * authenticates if the receiver's identification calls for it, asks for the directory when the
 * file is to be stored, puts the duplicate question if needed, then sends the file and judges the
 * reply. In rx.types() these show as B6 for the handshake, 66 for the directory and 64 for the
 * file. A test sets up file, receiver script and dialog answers before send(), which runs
 * everything to the end.
 */
#include "ReceiverOperationsFixture.h"

#include "comm/TransmitOperation.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

const std::string kTransmitted = "Application file successfully transmitted to receiver.";
const std::string kEmptyError = "Communications Error:\n\nData was corrupted during transfer. Please retry this operation.";
// Shown with the information icon, since a receiver that falls silent on changed port settings may
// well have taken the file.
const std::string kUnconfirmed =
    "Application file transmitted to receiver.\n\n"
    "It is not possible to confirm the operation's success,\n"
    "as the receiver's communication settings have changed.\n";
const std::string kRejected =
    "Communications Error:\n\nApplication file rejected by receiver. File may be invalid,\n"
    "or receiver's application file storage may be full.";

class TransmitTest : public ReceiverOperationsFixture {
protected:
    TransmitTest() : transmit(*session, file, container, directory, dialogs)
    {
        rx.files = {{1, "current", streamOf("current")}, {2, "defaults", streamOf("defaults")},
                    {5, "Survey", streamOf("Survey")}};
    }

    // The storage record is what makes the name matter. Without it no directory is asked for and
    // even a protected name is accepted.
    void storeAs(const std::string& name)
    {
        file.setStoredName(name);
        file.setPresence(recordtype::kFileStorage, 0, true);
    }

    // Changes one control byte and keeps the rest, then adds a serial port record. With both in
    // the file, a silent receiver is probed with an ENQ before the outcome is told. A failing
    // ASSERT in here leaves just this function, so the calling test goes on.
    void applyAtOnceWithSerialPort()
    {
        FileControlImage control{};
        ASSERT_TRUE(file.readFileControl(control));
        control[2] = 1;
        ASSERT_TRUE(file.writeFileControl(control));
        SerialPortImage port{2, 6, 1, 6, 0, 0, 0, 0};  // port 1 at 57600
        ASSERT_TRUE(file.writePrimary(0, port));
        ASSERT_TRUE(file.setPresence(recordtype::kSerialPort, 0, true));
    }

    // Starts the transmission and runs it to its end; false when it could not start.
    bool send()
    {
        finished = 0;
        const bool started = transmit.startTransmission([this] { ++finished; });
        // Plays the whole transmission on the simulated clock, so the checks below see the final
        // state. They hold for a refused start as well: no callback, the port closed and no owner
        // left on the link.
        run();
        EXPECT_FALSE(transmit.running());
        EXPECT_EQ(finished, started ? 1 : 0);
        EXPECT_FALSE(comm->link.currentPortOpen());
        EXPECT_EQ(comm->link.owner(), nullptr);
        return started;
    }

    TransmitOperation transmit;
    int finished = 0;
};

TEST_F(TransmitTest, StoredFileIsCheckedAgainstTheDirectoryAndSentInPieces)
{
    storeAs("Job1");
    ASSERT_TRUE(send());
    EXPECT_EQ(rx.types(), "66 64");
    // What arrived reads back as the file.
    ApplicationFile copy;
    // The reading side gets dialogs of its own, so that they cannot mix with those checked below.
    ScriptedDialogs quiet;
    Container reader(copy, quiet);
    ReceiveStateMachine parser;
    parser.setFilePages(&reader);
    for (std::size_t at = 0; at < rx.fileBytes.size(); at += 550)
        parser.feedBytes(rx.fileBytes.data() + at, std::min<std::size_t>(550, rx.fileBytes.size() - at), ReceiveSource::File);
    EXPECT_EQ(parser.lastPacketType(), packet::kApplicationFilePage);
    EXPECT_EQ(copy.storedName(), "Job1");
    EXPECT_EQ(texts(), (std::vector<std::string>{kTransmitted}));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.shown[0].caption, "Rigwell");
}

TEST_F(TransmitTest, LargeFilesGoOutIn550ByteWrites)
{
    file.setPresence(recordtype::kFileStorage, 0, false);
    // A coordinate system block of 2000 bytes makes a stream of several pages.
    const std::vector<std::uint8_t> block(2000, 0x5A);
    ASSERT_TRUE(file.writeCoordinateSystem(15, ApplicationFile::makeCoordinateSystemHeader(15, 2000), block));
    ASSERT_TRUE(file.setPresence(15, 0, true));
    ASSERT_TRUE(send());
    // Nothing else is written to this receiver (no directory, no handshake): every write is the file's.
    std::size_t total = 0;
    for (std::size_t i = 0; i < line.writes.size(); ++i) {
        // The last write may be shorter and the others must be full: 2400 bytes would go as four
        // writes of 550 and one of 200. The sum is compared below with what the receiver got.
        total += line.writes[i].size();
        if (i + 1 < line.writes.size()) {
            EXPECT_EQ(line.writes[i].size(), 550u) << i;
        }
    }
    EXPECT_GT(line.writes.size(), 3u);
    EXPECT_LE(line.writes.back().size(), 550u);
    EXPECT_EQ(total, rx.fileBytes.size());
    EXPECT_EQ(rx.types().find("66"), std::string::npos);  // not to be stored: no directory
}

TEST_F(TransmitTest, ProtectedNamesAreRefusedOnlyWhenStored)
{
    storeAs("current");
    // The refusal comes before the port is opened, so send() is false and the receiver gets no
    // frame.
    EXPECT_FALSE(send());
    EXPECT_TRUE(rx.frames.empty());
    EXPECT_EQ(line.opens, 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "The \"current\" application file on the receiver cannot be overwritten.\n\n"
              "Rename the file being sent, or uncheck \"Store in Receiver\", before retrying.");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);

    storeAs("Defaults");  // case matters for the refusal: sent (after the duplicate question)
    dialogs.answers = {MessageAnswer::No};
    // True means started. Defaults matches the receiver's defaults when case is ignored, so the
    // question comes up, and the No then ends the transmission.
    EXPECT_TRUE(send());

    dialogs.shown.clear();
    rx.frames.clear();
    storeAs("current");
    file.setPresence(recordtype::kFileStorage, 0, false);
    EXPECT_TRUE(send());
    EXPECT_EQ(rx.types(), "64");
    EXPECT_EQ(texts(), (std::vector<std::string>{kTransmitted}));
}

TEST_F(TransmitTest, DuplicateNameIgnoringCaseAsksAndYesConnectsAgain)
{
    storeAs("SURVEY");
    dialogs.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(send());
    EXPECT_EQ(rx.types(), "66 64");  // the directory once, the file after the new connect
    // One break for each connect: the first for the directory, the second for the file after the
    // question is answered.
    EXPECT_EQ(line.breaks, 2);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Application file \"SURVEY\" already exists on the receiver.\n\nDo you want to replace it?");
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.shown[1].text, kTransmitted);
}

TEST_F(TransmitTest, OnANetworkPortTheReplaceQuestionKeepsTheConnection)
{
    const std::string path = "tcp://server:4001";
    ports.lines[path] = &line;
    ports.candidates = {path};
    comm->link.enumeratePorts();
    comm->link.selectPort(0);  // the port used before stays listed after it, unplugged
    // On such a line each connect sends an identification request (6F), which the script below has
    // to answer.
    line.bytesOnly = true;
    rx.answers[packet::kIdentificationRequest] =
        ScriptedStorageReceiver::frame(packet::kIdentificationReply, {kH10Reply.begin(), kH10Reply.end()});
    storeAs("Survey");
    dialogs.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(send());
    EXPECT_EQ(rx.types(), "6F 66 6F 64");  // each connect asks again, on the one connection
    // One open serves both connects: the connection is held while the question is put, and the
    // hold is released by the end.
    EXPECT_EQ(line.opens, 1);
    EXPECT_FALSE(comm->link.keepsConnection());
    EXPECT_EQ(dialogs.lastText(), kTransmitted);
}

TEST_F(TransmitTest, DuplicateDeclinedSendsNothing)
{
    storeAs("survey");
    dialogs.answers = {MessageAnswer::No};
    // The transmission did start, so its callback runs, but the No ends it with no file and no
    // further message.
    ASSERT_TRUE(send());
    EXPECT_EQ(rx.types(), "66");
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(TransmitTest, OutcomesInWords)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> answer;  // to the file; empty: silence
        bool switchesPort;
        bool answersProbe;
        std::string text;
        MessageIcon icon;
    };
    const auto result = [](std::uint8_t code) { return ScriptedStorageReceiver::frame(packet::kFileResult, {0, code}); };
    // Result 1 counts as success like an ACK; 2 and 3 have texts of their own; 4, 5 and a NAK
    // share the general rejection. Silence is an error unless the file changes the port settings.
    // Then one ENQ decides: no answer leaves the outcome unconfirmed, while an answer shows that
    // the old settings still hold, so it is an error again.
    const Case cases[] = {
        {"ACK", {kAck}, false, true, kTransmitted, MessageIcon::Information},
        {"result 1", result(1), false, true, kTransmitted, MessageIcon::Information},
        {"invalid", result(2), false, true, "Communications Error:\n\nApplication file rejected by receiver. File is invalid.",
         MessageIcon::Error},
        {"full", result(3), false, true,
         "Communications Error:\n\nReceiver's application file storage is full.\nApplication file could not be stored.",
         MessageIcon::Error},
        {"result 4", result(4), false, true, kRejected, MessageIcon::Error},
        {"result 5", result(5), false, true, kRejected, MessageIcon::Error},
        {"NAK, nothing to re-authenticate", {kNak}, false, true, kRejected, MessageIcon::Error},
        {"no answer, no port change", {}, false, true, kEmptyError, MessageIcon::Error},
        {"probe unanswered", {}, true, false, kUnconfirmed, MessageIcon::Information},
        {"probe answered", {}, true, true, kEmptyError, MessageIcon::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        rx.frames.clear();
        rx.enqs = 0;
        rx.fileAnswer = c.answer;
        rx.answerEnq = c.answersProbe;
        // The cases share one file, so the storage and serial port records and the control bytes
        // are put back before applyAtOnceWithSerialPort may set them again.
        file.setPresence(recordtype::kFileStorage, 0, false);
        file.setPresence(recordtype::kSerialPort, -1, false);
        FileControlImage control{3, 0, 0, 0};
        file.writeFileControl(control);
        if (c.switchesPort)
            applyAtOnceWithSerialPort();
        ASSERT_TRUE(send());
        EXPECT_EQ(texts(), (std::vector<std::string>{c.text}));
        EXPECT_EQ(dialogs.shown.back().icon, c.icon);
        EXPECT_EQ(rx.enqs, c.switchesPort ? 1 : 0);
    }
}

// After a silent receiver that may have taken the file's new port settings, the ENQ probe waits
// 500 ms for an answer, not the 2500 ms of a request.
TEST_F(TransmitTest, TheProbeWaitsHalfASecond)
{
    rx.fileAnswer = {};
    rx.answerEnq = false;
    applyAtOnceWithSerialPort();
    ASSERT_TRUE(send());
    ASSERT_EQ(rx.enqs, 1);
    // Measured from the ENQ to the end of the run. The upper limit leaves room for steps after the
    // timeout and still rules out 2500 ms.
    const std::int64_t waited = clock.nowMs() - rx.lastEnqAt;
    EXPECT_GE(waited, 500);
    EXPECT_LT(waited, 1000);
}

TEST_F(TransmitTest, DirectoryFailures)
{
    storeAs("Job1");
    rx.invalidDirectory = true;
    ASSERT_TRUE(send());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Communications Error:\n\nInvalid receiver directory format. Couldn't test duplication."}));

    dialogs.shown.clear();
    rx.answers[packet::kDirectoryRequest] = {};  // silence
    ASSERT_TRUE(send());
    EXPECT_EQ(texts(), (std::vector<std::string>{kEmptyError}));

    dialogs.shown.clear();
    rx.answers[packet::kDirectoryRequest] = {kNak};  // 25, and no handshake to repeat
    ASSERT_TRUE(send());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Communications Error:\n\nCouldn't get receiver directory to test duplication."}));

    // Acknowledged without a directory: the duplicate test has nothing to test against.
    for (const auto& answer : {std::vector<std::uint8_t>{kAck}, ScriptedStorageReceiver::frame(packet::kFileResult, {0, 1})}) {
        dialogs.shown.clear();
        rx.answers[packet::kDirectoryRequest] = answer;
        ASSERT_TRUE(send());
        EXPECT_EQ(texts(), (std::vector<std::string>{kEmptyError}));
    }
    // The frames were not cleared between the rounds, so this covers all five: without a directory
    // to test against, no file is sent.
    EXPECT_EQ(rx.count(packet::kApplicationFilePage), 0);
}

TEST_F(TransmitTest, ConnectFailureEndsQuietlyAfterItsMessage)
{
    rx.identification = "PRODUCT,H10;COMM,NMEA;";  // refused identification
    storeAs("Job1");
    // The failed connect has shown its own message, and the transmission must add no second one.
    ASSERT_TRUE(send());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Communications Error:\n\nInvalid receiver identification string.");
    EXPECT_TRUE(rx.frames.empty());
}

TEST_F(TransmitTest, AuthenticatedReceiverIsServedAfterTheHandshake)
{
    rx.identification = kZ60AuthReply;
    rx.requireAuthentication = true;
    storeAs("Job1");
    ASSERT_TRUE(send());
    // Three handshake messages precede the directory request, which this receiver would refuse
    // without them.
    EXPECT_EQ(rx.types(), "B6 B6 B6 66 64");
    EXPECT_EQ(texts(), (std::vector<std::string>{kTransmitted}));
    EXPECT_EQ(driver->state(), AuthenticationDriver::Authenticated);
}

TEST_F(TransmitTest, NakToRequestBEndsTheTransmission)
{
    rx.identification = kZ60AuthReply;
    rx.requireAuthentication = true;
    rx.authMode = ScriptedStorageReceiver::AuthMode::NakB;
    storeAs("Job1");
    ASSERT_TRUE(send());
    EXPECT_EQ(rx.types(), "B6 B6");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Communications Error:\n\nAuth Error: Unexpected receiver responses."}));
}

TEST_F(TransmitTest, SilentHandshakeThenRefusalRetriesAndThenNeedsAnAnswer)
{
    // The receiver ignores request A four times (served without authentication), then refuses the
    // directory: the handshake runs again and must now be answered; it is not, so step 1 times out.
    rx.identification = kZ60AuthReply;
    rx.requireAuthentication = true;
    rx.authMode = ScriptedStorageReceiver::AuthMode::SilentA;
    storeAs("Job1");
    ASSERT_TRUE(send());
    // Four tries of request A, the refused directory, then four more tries. The first silence is
    // tolerated, the second ends the transmission.
    EXPECT_EQ(rx.types(), "B6 B6 B6 B6 66 B6 B6 B6 B6");
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Communications Error:\n\nAuth Error: Authentication operation timed out on step 1"}));
}

}  // namespace
}  // namespace rigwell::test
