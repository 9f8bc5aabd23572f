/*
 * Pins the receiver that picks frames out of a byte stream, passes pages and replies to the
 * matching sink and reports the outcome to a ReceiveControl as an exchange code, 0 being success.
 * The doubles below record what they are given and return answers that the test sets beforehand.
 * ACK and NAK count as replies only outside frames, and a damaged frame is dropped without a
 * report. Bytes from a file fill the same sinks as bytes from the port, but neither end an
 * exchange nor restart its time-out.
 */
#include "appfile/PageSink.h"
#include "comm/Frame.h"
#include "comm/HandshakeReplySink.h"
#include "comm/IdentificationSink.h"
#include "comm/ReceiveControl.h"
#include "comm/ReceiveStateMachine.h"
#include "comm/TransferProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rigwell {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps the codes in order of arrival, so a test sees both which code ended an exchange and
// whether it was ended twice. nakMode and deviceType are inputs: the machine asks for them when it
// picks a code.
struct RecordingControl : ReceiveControl {
    std::vector<int> finished;
    int restarts = 0;
    bool nakMode = true;
    int deviceType = 0;
    void finishExchange(int code) override { finished.push_back(code); }
    void restartTimeout() override { ++restarts; }
    bool negativeAcknowledgeMode() const override { return nakMode; }
    int currentDeviceType() const override { return deviceType; }
};

struct ScriptedPages : PageSink {
    std::vector<Bytes> pages;
    PageResult answer = PageResult::Complete;
    int drops = 0;
    PageResult takePage(const std::uint8_t* payload, std::size_t n) override
    {
        pages.emplace_back(payload, payload + n);
        return answer;
    }
    void dropPartialTransfer() override { ++drops; }
};

struct ScriptedIdentification : IdentificationSink {
    int answer = 0;
    std::vector<int> reported;
    int takeIdentification(const std::uint8_t*, std::size_t) override { return answer; }
    void reportRefusal(int code) override { reported.push_back(code); }
};

struct ScriptedHandshake : HandshakeReplySink {
    bool answer = true;
    std::size_t lastLength = 0;
    bool acceptReply(const std::uint8_t*, std::size_t length) override
    {
        lastLength = length;
        return answer;
    }
};

Bytes frame(std::uint8_t type, Bytes payload = {})
{
    return *Frame::build(type, payload);
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ReceiveStateMachineTest : public ::testing::Test {
protected:
    ReceiveStateMachineTest()
    {
        rx.setControl(&control);
        rx.setFilePages(&files);
        rx.setDirectoryPages(&directory);
        rx.setIdentification(&identification);
        rx.setHandshake(&handshake);
    }

    // The machine takes at most 550 bytes a call and the count it returns is ignored here, so
    // longer input needs direct calls to feedBytes.
    void feed(const Bytes& b, ReceiveSource source = ReceiveSource::Port)
    {
        rx.feedBytes(b.data(), b.size(), source);
    }

    // rx is declared last and so destroyed first, while the doubles it points to still exist.
    RecordingControl control;
    ScriptedPages files;
    ScriptedPages directory;
    ScriptedIdentification identification;
    ScriptedHandshake handshake;
    ReceiveStateMachine rx;
};

TEST(FrameTest, IdentificationRequestIsTheSixDescribedBytes)
{
    EXPECT_EQ(Frame::build(packet::kIdentificationRequest), (Bytes{0x02, 0x00, 0x6F, 0x00, 0x6F, 0x03}));
    // The layout is STX, a zero byte, type, payload length, payload, checksum, ETX. The checksum
    // is the low byte of the sum from the second byte to the end of the payload: 0x65 + 0x02 +
    // 0x01 + 0xFF = 0x167, so 0x67.
    EXPECT_EQ(frame(0x65, {0x01, 0xFF}), (Bytes{0x02, 0x00, 0x65, 0x02, 0x01, 0xFF, 0x67, 0x03}));
    EXPECT_FALSE(Frame::build(0x64, Bytes(256, 0)).has_value());
}

TEST_F(ReceiveStateMachineTest, ControlBytesOutsideFramesEndTheExchange)
{
    feed({kAck});
    control.nakMode = true;
    feed({kNak});
    control.nakMode = false;
    feed({kNak, 0x41, 0x0D});
    EXPECT_EQ(control.finished, (std::vector<int>{0, 25, 2}));
}

TEST_F(ReceiveStateMachineTest, AckInsideAFrameIsFrameData)
{
    feed(frame(0x64, {0x06, 0x15, 0x06}));
    ASSERT_EQ(files.pages.size(), 1u);
    EXPECT_EQ(files.pages[0], (Bytes{0x06, 0x15, 0x06}));
    EXPECT_EQ(control.finished, (std::vector<int>{0}));  // only the completed file
    EXPECT_EQ(rx.lastPacketType(), 0x64);
}

TEST_F(ReceiveStateMachineTest, CorruptFramesAreDroppedSilently)
{
    Bytes badSum = frame(0x6E, {'A'});
    // Index 5 is the checksum: four header bytes and one payload byte come before it.
    badSum[5] ^= 0xFF;
    Bytes badEnd = frame(0x6E, {'A'});
    badEnd.back() = 0x04;
    for (const Bytes& b : {badSum, badEnd}) {
        feed(b);
        EXPECT_TRUE(control.finished.empty());
        EXPECT_EQ(control.restarts, 0);
    }
    // A good frame right after a wrong end byte: the abandoning byte is lost, so resynchronise on the
    // next STX.
    feed(Bytes{0x00} + frame(0x70, {0x00, 0x01}));
    EXPECT_EQ(control.finished, (std::vector<int>{0}));
}

TEST_F(ReceiveStateMachineTest, OversizedFrameIsAbandonedAndTheNextFrameCounts)
{
    Bytes longer = frame(0x70, {0x00, 0x01});
    longer[3] = 1;  // says 1 payload byte; the ETX is not where the length puts it
    // The 0x01 is now taken as the checksum and the real checksum, 0x73, as the end byte. It is
    // not ETX, so the frame is dropped, and the real ETX falls outside any frame.
    feed(longer);
    EXPECT_TRUE(control.finished.empty());
    EXPECT_FALSE(rx.inPacket());
    feed(frame(0x70, {0x00, 0x02}));
    EXPECT_EQ(control.finished, (std::vector<int>{12}));
}

TEST_F(ReceiveStateMachineTest, UnknownTypeIsRememberedWithoutEndingOrRestarting)
{
    feed(frame(0x41, {1, 2, 3}));
    EXPECT_EQ(rx.lastPacketType(), 0x41);
    EXPECT_TRUE(control.finished.empty());
    EXPECT_EQ(control.restarts, 0);
}

TEST_F(ReceiveStateMachineTest, FileResultMapping)
{
    struct Case {
        std::uint8_t result;
        int deviceType;
        int code;
    };
    // Results 2 to 5 give 10 more than the result. The values 0 and 9 give 16, or 11 when 9 comes
    // from device type 2; the last row shows that this type changes nothing when the result is 1.
    for (const Case c : {Case{1, 0, 0}, Case{2, 0, 12}, Case{3, 0, 13}, Case{4, 0, 14}, Case{5, 0, 15},
                         Case{9, 0, 16}, Case{9, 2, 11}, Case{0, 20, 16}, Case{1, 2, 0}}) {
        control.finished.clear();
        control.deviceType = c.deviceType;
        feed(frame(0x70, {0x00, c.result}));
        EXPECT_EQ(control.finished, (std::vector<int>{c.code})) << int(c.result) << " type " << c.deviceType;
        EXPECT_EQ(rx.lastPacketType(), 0x70);
    }
    EXPECT_EQ(control.restarts, 9);
}

TEST_F(ReceiveStateMachineTest, PagedTransfersByOutcome)
{
    files.answer = PageResult::MorePagesExpected;
    feed(frame(0x64, {0, 0, 1}));
    EXPECT_TRUE(control.finished.empty());
    // It reads 0 while pages are outstanding, so an unfinished transfer cannot pass for a complete
    // one.
    EXPECT_EQ(rx.lastPacketType(), 0);
    EXPECT_EQ(control.restarts, 1);  // pages keep a long transfer alive

    files.answer = PageResult::Failed;
    feed(frame(0x64, {0, 1, 1}));
    directory.answer = PageResult::Failed;
    feed(frame(0x67, {0, 0, 0, 0}));
    directory.answer = PageResult::Complete;
    feed(frame(0x67, {0, 0, 0, 1}));
    EXPECT_EQ(control.finished, (std::vector<int>{19, 18, 0}));
    EXPECT_EQ(rx.lastPacketType(), 0x67);
}

TEST_F(ReceiveStateMachineTest, IdentificationAndHandshakeReplies)
{
    feed(frame(0x6E, {'X'}));
    identification.answer = 23;
    // A refusal ends the exchange with 10; the sink's own code, 23, goes out through
    // reportRefusal.
    feed(frame(0x6E, {'Y'}));
    EXPECT_EQ(identification.reported, (std::vector<int>{23}));
    handshake.answer = true;
    feed(frame(0xB6, {0x03, 1, 0, 0, 0, 0}));
    // The sink is given the length of the whole frame, 6 payload bytes and 6 around them.
    EXPECT_EQ(handshake.lastLength, 12u);
    handshake.answer = false;
    feed(frame(0xB6, {0x01}));
    EXPECT_EQ(control.finished, (std::vector<int>{0, 10, 0, 11}));
}

TEST_F(ReceiveStateMachineTest, HandshakeFrameOfSixBytesIsRefusedWithoutAsking)
{
    feed(frame(0xB6));
    EXPECT_EQ(handshake.lastLength, 0u);
    EXPECT_EQ(control.finished, (std::vector<int>{11}));
}

TEST_F(ReceiveStateMachineTest, FileModeTakesPagesButEndsNoExchange)
{
    feed(Bytes{kAck, kNak} + frame(0x64, {0, 0, 0}) + frame(0x70, {0, 1}), ReceiveSource::File);
    EXPECT_EQ(files.pages.size(), 1u);
    EXPECT_TRUE(control.finished.empty());
    EXPECT_EQ(control.restarts, 0);
    EXPECT_EQ(rx.lastPacketType(), 0x70);  // a file must end with its last page to be complete
    files.answer = PageResult::Failed;
    feed(frame(0x64, {0, 0, 0}), ReceiveSource::File);
    EXPECT_EQ(rx.lastPacketType(), 0);
}

TEST_F(ReceiveStateMachineTest, FeedsAtMost550BytesAndResumesAcrossChunks)
{
    const Bytes f = frame(0x70, {0, 1});
    Bytes big(548, 0x00);
    big.insert(big.end(), f.begin(), f.end());  // the frame straddles the 550-byte cut
    // The filler and the first two bytes of the frame make the 550; the caller has to feed the
    // rest itself, starting at the returned count.
    EXPECT_EQ(rx.feedBytes(big.data(), big.size(), ReceiveSource::Port), 550u);
    EXPECT_TRUE(rx.inPacket());
    rx.feedBytes(big.data() + 550, big.size() - 550, ReceiveSource::Port);
    EXPECT_EQ(control.finished, (std::vector<int>{0}));
}

TEST_F(ReceiveStateMachineTest, ResetForgetsThePartialFrameAndTransfers)
{
    const Bytes f = frame(0x70, {0, 1});
    feed(Bytes(f.begin(), f.begin() + 4));
    rx.resetReceiver();
    EXPECT_FALSE(rx.inPacket());
    EXPECT_EQ(files.drops, 1);
    EXPECT_EQ(directory.drops, 1);
    // These bytes would complete the frame if the machine still held its first half.
    feed(Bytes(f.begin() + 4, f.end()));
    EXPECT_TRUE(control.finished.empty());
}

}  // namespace
}  // namespace rigwell

namespace rigwell {
namespace {

// Pages from the port count for the progress; failed pages and pages read from a file do not.
TEST_F(ReceiveStateMachineTest, CountsTheFilePagesTakenFromThePort)
{
    TransferProgress progress;
    rx.setProgress(&progress);
    files.answer = PageResult::MorePagesExpected;
    feed(frame(0x64, {7, 0, 2, 0xAA}));
    feed(frame(0x64, {7, 1, 2, 0xBB, 0xCC}));
    // Pages are numbered from 0 and the third payload byte is the last number, so 1 and 2 read as
    // page 2 of 3.
    EXPECT_EQ(progress.pageText(), "page 2 of 3");
    // Whole frames are counted: 4 and 5 payload bytes with 6 more each.
    EXPECT_EQ(progress.bytesDone(), 10u + 11u);
    files.answer = PageResult::Failed;
    feed(frame(0x64, {7, 2, 2}));
    feed(frame(0x64, {7, 2, 2}), ReceiveSource::File);
    EXPECT_EQ(progress.pagesDone(), 2);
}

}  // namespace
}  // namespace rigwell
