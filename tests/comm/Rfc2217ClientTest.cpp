/*
 * Feeds hand-written telnet byte sequences to an Rfc2217Client and compares the exact bytes that
 * come back, so no socket or server takes part. One half of the tests covers the receiving side:
 * received bytes are split into serial data and negotiation replies, while baud rate, line state
 * and the state of the com port offer are read from the client afterwards. That state lasts from
 * one call to the next, so the order of the feeds within a test matters. The last test covers the
 * static encoders, which need no client and append to a buffer the caller owns.
 */
#include "comm/Rfc2217Client.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace telnet;

struct Received {
    Bytes data;
    Bytes reply;
};

// Starts with empty buffers on each call, so the result holds only what this input produced, while
// the client carries its parser and option state on to the next call.
Received feed(Rfc2217Client& c, const Bytes& in)
{
    Received r;
    c.receive(in.data(), in.size(), r.data, r.reply);
    return r;
}

TEST(Rfc2217ClientTest, OffersTheOptionAndAnswersTheServerOnceEach)
{
    Rfc2217Client c;
    EXPECT_EQ(c.start(), (Bytes{kIac, kWill, kComPort, kIac, kWill, kBinary, kIac, kWill, kSuppressGoAhead, kIac, kDo,
                                kBinary, kIac, kDo, kSuppressGoAhead}));
    EXPECT_EQ(c.comPort(), Rfc2217Client::Offer::Pending);
    // Agreement to what was offered is not answered; an option nobody offered is refused.
    Received r = feed(c, {kIac, kDo, kComPort, kIac, kWill, kBinary, kIac, kDo, 24, kIac, kWill, 1});
    EXPECT_EQ(c.comPort(), Rfc2217Client::Offer::Accepted);
    // A DO for an unoffered option draws WONT and a WILL draws DONT; the two agreements before
    // them add nothing to the reply.
    EXPECT_EQ(r.reply, (Bytes{kIac, kWont, 24, kIac, kDont, 1}));
    EXPECT_TRUE(r.data.empty());
    // Asked again for what is on: no answer, so a server that repeats itself cannot start a loop.
    r = feed(c, {kIac, kDo, kComPort, kIac, kDo, kComPort, kIac, kWill, kBinary});
    EXPECT_TRUE(r.reply.empty());
    // Withdrawn: acknowledged once, and the option counts as refused.
    r = feed(c, {kIac, kDont, kComPort, kIac, kDont, kComPort});
    EXPECT_EQ(r.reply, (Bytes{kIac, kWont, kComPort}));
    EXPECT_EQ(c.comPort(), Rfc2217Client::Offer::Refused);
}

TEST(Rfc2217ClientTest, ARefusedOfferIsNotAnswered)
{
    Rfc2217Client c;
    c.start();
    // The option was never on, so this DONT gets no WONT, unlike a withdrawal after acceptance.
    const Received r = feed(c, {kIac, kDont, kComPort});
    EXPECT_TRUE(r.reply.empty());
    EXPECT_EQ(c.comPort(), Rfc2217Client::Offer::Refused);
}

TEST(Rfc2217ClientTest, DataComesOutOfTheStreamAcrossAnySplit)
{
    // Data with a doubled IAC, a NOP, a baud answer, a line state notification and more data.
    const Bytes stream = {0x02, kIac, kIac, 0x03, kIac, 241, kIac, kSb, kComPort, 101, 0, 0, 0x96, 0x00, kIac, kSe,
                          kIac, kSb, kComPort, 106, 0x60, kIac, kSe, 0x6E};
    // Both ends are included, so each half is empty once, and the cuts between them also fall
    // inside IAC pairs and subnegotiations.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        Rfc2217Client c;
        Received a = feed(c, Bytes(stream.begin(), stream.begin() + static_cast<long>(cut)));
        const Received b = feed(c, Bytes(stream.begin() + static_cast<long>(cut), stream.end()));
        a.data.insert(a.data.end(), b.data.begin(), b.data.end());
        EXPECT_EQ(a.data, (Bytes{0x02, kIac, 0x03, 0x6E}));
        // The four payload bytes are big-endian: 0x96 * 256 = 38400.
        EXPECT_EQ(c.serverBaudRate(), 38400u);
        EXPECT_EQ(c.lineState(), 0x60);
    }
}

TEST(Rfc2217ClientTest, AnOverlongSubnegotiationIsDroppedAndTheStreamGoesOn)
{
    Rfc2217Client c;
    Bytes in = {kIac, kSb, kComPort, 101};
    in.insert(in.end(), 1000, 0x01);
    in.insert(in.end(), {kIac, kSe, 0x42});
    const Received r = feed(c, in);
    // Still zero: a parser that kept the first four payload bytes would report 0x01010101 here.
    EXPECT_EQ(c.serverBaudRate(), 0u);
    EXPECT_EQ(r.data, Bytes{0x42});
}

TEST(Rfc2217ClientTest, LineSettingsBreakAndPurgeAsTheServerReadsThem)
{
    Bytes out;
    SerialLineSettings s;
    s.baudRate = 65535;  // bytes 0xFF are doubled inside the command
    s.dataBits = 7;
    s.parity = 2;
    s.stopBits = 1;
    s.flow = FlowControl::XonXoffRtsOn;
    ASSERT_TRUE(Rfc2217Client::encodeLine(s, out));
    EXPECT_EQ(out, (Bytes{kIac, kSb, kComPort, 1, 0, 0, kIac, kIac, kIac, kIac, kIac, kSe,  // baud
                          kIac, kSb, kComPort, 2, 7, kIac, kSe,                             // seven bits
                          kIac, kSb, kComPort, 3, 3, kIac, kSe,                             // even
                          kIac, kSb, kComPort, 4, 3, kIac, kSe,                             // 1.5 stop bits
                          kIac, kSb, kComPort, 5, 2, kIac, kSe,                             // XON/XOFF
                          kIac, kSb, kComPort, 5, 11, kIac, kSe}));                         // RTS on
    s.dataBits = 4;
    out.clear();
    EXPECT_FALSE(Rfc2217Client::encodeLine(s, out));
    // Rejected settings must leave no partial commands in the buffer.
    EXPECT_TRUE(out.empty());

    Rfc2217Client::encodeBreak(true, out);
    Rfc2217Client::encodeBreak(false, out);
    Rfc2217Client::encodePurge(comport::kPurgeReceive, out);
    EXPECT_EQ(out, (Bytes{kIac, kSb, kComPort, 5, 5, kIac, kSe, kIac, kSb, kComPort, 5, 6, kIac, kSe, kIac, kSb,
                          kComPort, 12, 1, kIac, kSe}));
    out.clear();
    const Bytes data = {0x10, kIac, 0x20};
    Rfc2217Client::encodeData(data.data(), data.size(), out);
    // Plain data gets no command framing; only the IAC byte is doubled.
    EXPECT_EQ(out, (Bytes{0x10, kIac, kIac, 0x20}));
}

}  // namespace
}  // namespace rigwell
