#include "appfile/FileFrameReader.h"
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

namespace {

// Records the pages a file frame reader hands over and answers complete for a last page.
class PageLog : public PageSink {
public:
    PageResult takePage(const std::uint8_t* payload, std::size_t n) override
    {
        pages.emplace_back(payload, payload + n);
        return n >= 3 && payload[1] == payload[2] ? PageResult::Complete : PageResult::MorePagesExpected;
    }
    std::vector<std::vector<std::uint8_t>> pages;
};

std::vector<std::uint8_t> frameOf(std::uint8_t type, std::vector<std::uint8_t> payload)
{
    std::vector<std::uint8_t> f = {0x02, 0x00, type, static_cast<std::uint8_t>(payload.size())};
    f.insert(f.end(), payload.begin(), payload.end());
    f.push_back(frame::checksum(f.data() + 1, f.size() - 1));
    f.push_back(0x03);
    return f;
}

}  // namespace

// The bulk path takes whole frames from where they lie; it must end exactly where feeding the same
// bytes one at a time ends, whatever lies between and around the frames.
TEST(FileFrameReader, WholeFramesEndAsTheByteByByteReaderEnds)
{
    const auto page0 = frameOf(0x64, {7, 0, 1, 3, 0, 1, 0, 0xAA});
    const auto page1 = frameOf(0x64, {7, 1, 1, 0xBB, 0xCC});
    const auto other = frameOf(0x6E, {'A', 'B'});
    auto badChecksum = page1;
    badChecksum[badChecksum.size() - 2] ^= 1;
    auto noEtx = page1;
    noEtx.back() = 0x02;  // an STX where ETX belongs: the byte after it abandons the frame
    // A frame whose length byte claims more than is left of the input.
    const std::vector<std::uint8_t> cut(page0.begin(), page0.end() - 3);

    auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<std::vector<std::uint8_t>> inputs = {
        join({page0, page1}),
        join({page0, page1, other}),
        join({{0x06, 0x15, 0x41}, page0, {0x00}, page1}),
        join({page0, badChecksum}),
        join({page1, badChecksum}),  // the STX of a frame that fails clears the last packet type
        join({page0, noEtx, page1}),
        join({noEtx, page0, page1}),
        join({page0, cut}),
        join({{0x02, 0x00}, page0, page1}),  // a frame start that swallows what follows
        cut,
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        PageLog bytewise, bulk, chunked;
        FileFrameReader one(bytewise), all(bulk), pieces(chunked);
        for (const std::uint8_t b : inputs[i])
            one.feedBytes(&b, 1);
        all.feedAll(inputs[i].data(), inputs[i].size());
        for (std::size_t at = 0; at < inputs[i].size(); at += 5)
            pieces.feedBytes(inputs[i].data() + at, std::min<std::size_t>(5, inputs[i].size() - at));
        EXPECT_EQ(bulk.pages, bytewise.pages) << "input " << i;
        EXPECT_EQ(all.lastPacketType(), one.lastPacketType()) << "input " << i;
        EXPECT_EQ(chunked.pages, bytewise.pages) << "input " << i;
        EXPECT_EQ(pieces.lastPacketType(), one.lastPacketType()) << "input " << i;
    }
}

}  // namespace rigwell
