#include "appfile/FrameAssembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace rigwell {

namespace {

using Step = FrameAssembler::Step;

std::vector<Step> feedAll(FrameAssembler& frames, const std::vector<std::uint8_t>& bytes)
{
    std::vector<Step> steps;
    for (std::uint8_t b : bytes)
        steps.push_back(frames.feed(b));
    return steps;
}

}  // namespace

TEST(FrameAssembler, StepsThroughFramesAndBytesBetweenThem)
{
    // STX status type len payload checksum ETX; checksum = 00 + 6E + 02 + 41 + 42 = F3.
    const std::vector<std::uint8_t> good = {0x02, 0x00, 0x6E, 0x02, 0x41, 0x42, 0xF3, 0x03};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Step last;
    };
    const Case cases[] = {
        {"a correct frame", good, Step::Complete},
        {"a byte outside any frame", {0x06}, Step::Outside},
        {"a wrong checksum", {0x02, 0x00, 0x6E, 0x02, 0x41, 0x42, 0xF4, 0x03}, Step::BadChecksum},
        // At its length without ETX the frame stays open; one byte more abandons it.
        {"no ETX at its length", {0x02, 0x00, 0x6E, 0x02, 0x41, 0x42, 0xF3, 0x04, 0x03}, Step::Abandoned},
        {"STX starts a frame", {0x02}, Step::Started},
    };
    for (const auto& c : cases) {
        FrameAssembler frames;
        EXPECT_EQ(feedAll(frames, c.bytes).back(), c.last) << c.name;
    }

    FrameAssembler frames;
    feedAll(frames, good);
    EXPECT_EQ(frames.type(), 0x6E);
    ASSERT_EQ(frames.payloadSize(), 2u);
    EXPECT_EQ(frames.payload()[1], 0x42);
    EXPECT_EQ(frames.size(), good.size());
    EXPECT_FALSE(frames.inFrame());
}

TEST(FrameAssembler, ALongFrameRunningPastItsLengthIsAbandoned)
{
    // A length of 255 claims a 261-byte frame, which the buffer holds; bytes after an abandoned frame are
    // outside any frame again.
    FrameAssembler frames;
    std::vector<std::uint8_t> bytes = {0x02, 0x00, 0x64, 0xFF};
    bytes.resize(4 + 255 + 2, 0x00);
    bytes.push_back(0x00);  // past the claimed length
    auto steps = feedAll(frames, bytes);
    EXPECT_EQ(steps.back(), Step::Abandoned);
    EXPECT_EQ(frames.feed(0x15), Step::Outside);
}

TEST(FrameAssembler, ChecksumIsTheByteSum)
{
    const std::uint8_t bytes[] = {0xFF, 0x02, 0x01};
    EXPECT_EQ(frame::checksum(bytes, 3), 0x02);
}

}  // namespace rigwell
