/*
 * Drives the authentication handshake with scripted replies and checks the states, the requests
 * sent and the error texts. begin() judges the receiver's identity, advance() evaluates the reply
 * that acceptReply() stored, if there is one, and sends the next request, and takeRefusal()
 * reports a NAK. The path runs from request A, which may already succeed, through B, answered by a
 * challenge, to C, which carries the response computed from it. ScriptedChannel records what goes
 * out; walkTo brings a driver to a waiting state and clears that record, so a test sees its own
 * requests alone.
 */
#include "AuthenticationTestSupport.h"

#include "comm/AuthenticationDriver.h"
#include "comm/AuthenticationResponse.h"
#include "receivers/ReceiverIdentity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rigwell::test {
namespace {

using State = AuthenticationDriver::State;

// The identity decides whether begin() asks for a handshake: in these tests Z60 with 3.30 needs
// one and H10 does not. The identified flag is set by hand because begin() refuses an identity
// without it.
ReceiverIdentity identityOf(const std::string& product, const std::string& version)
{
    ReceiverIdentity id;
    id.setProduct(product);
    id.setFirmwareVersion(version);
    id.setFirmwareText(version + " 01/01/20");
    id.identified = true;
    return id;
}

// ASSERT macros leave only the function they stand in, so a reply that is not taken is recorded as
// a failure but the caller goes on.
void deliver(AuthenticationDriver& d, const std::vector<std::uint8_t>& frame)
{
    ASSERT_TRUE(d.acceptReply(frame.data(), frame.size()));
}

// Begins on an authenticating receiver and walks to state 5, 6 or 7 through real replies; that
// state's request has just been sent. The channel's record is cleared.
void walkTo(AuthenticationDriver& d, ScriptedChannel& ch, State s)
{
    ASSERT_TRUE(d.begin(identityOf("Z60", "3.30")));
    ASSERT_TRUE(d.advance());
    if (s != State::AwaitingA) {
        deliver(d, resultFrame(0, 0));
        ASSERT_TRUE(d.advance());
    }
    // Type 20 has a key in testKeys, so this challenge lets the driver compute a response and send
    // request C. The digest must still be working at this point.
    if (s == State::AwaitingC) {
        deliver(d, challengeFrame(20));
        ASSERT_TRUE(d.advance());
    }
    ASSERT_EQ(d.state(), s);
    ch.requests.clear();
    ch.modes.clear();
}

class DriverTest : public ::testing::Test {
protected:
    DriverTest() : driver(channel, digest, testKeys()) {}

    void beginAuthenticating() { ASSERT_TRUE(driver.begin(identityOf("Z60", "3.30"))); }
    void reach(State s) { walkTo(driver, channel, s); }

    // Members are built in the order of their declaration and destroyed in reverse, so the channel
    // and the digest exist for as long as the driver that is given them.
    ScriptedChannel channel;
    MixingDigest digest;
    AuthenticationDriver driver;
};

TEST_F(DriverTest, BeginChoosesStartOrNotRequiredAndFailsWithoutIdentity)
{
    ReceiverIdentity unidentified = identityOf("Z60", "3.30");
    unidentified.identified = false;
    EXPECT_FALSE(driver.begin(unidentified));
    EXPECT_EQ(driver.state(), State::Idle);

    ASSERT_TRUE(driver.begin(identityOf("H10", "4.00")));
    EXPECT_EQ(driver.state(), State::NotRequired);
    EXPECT_TRUE(driver.complete());
    EXPECT_FALSE(driver.advance());  // nothing to do: no request goes out
    EXPECT_TRUE(channel.requests.empty());

    beginAuthenticating();
    EXPECT_EQ(driver.state(), State::ToBeStarted);
    EXPECT_FALSE(driver.complete());
    // ToBeStarted means that the choice is made but nothing has been sent. The first advance()
    // sends request A, and only then is a reply awaited.
    EXPECT_FALSE(driver.awaitingReply());
    ASSERT_TRUE(driver.advance());
    EXPECT_EQ(driver.state(), State::AwaitingA);
    EXPECT_TRUE(driver.awaitingReply());
    EXPECT_EQ(channel.requests, (std::vector<std::vector<std::uint8_t>>{{0x04}}));
    EXPECT_EQ(channel.modes, (std::vector<bool>{false}));  // a NAK to A gives 2
}

// One event in a waiting state: the next state, the request sent, what advance answered.
TEST_F(DriverTest, StateByEvent)
{
    // NoReply and PortClosed both deliver nothing and differ in the channel: with the port open,
    // advance() sends again or gives up; with it closed, the sending itself fails.
    enum class Event { NoReply, Challenge, UnknownTypeChallenge, ShortChallenge, Result, Unexpected, Nak, PortClosed };
    struct Case {
        const char* name;
        State from;
        Event event;
        std::uint8_t code;
        std::uint32_t number;
        State to;
        const char* sent;
        bool advanced;
    };
    // Code 1 counts as success only with a number of at least 1000, the threshold in testKeys.
    // With 999, as with codes 0 and 2, A leads on to B, while C, the last step, ends in BadKey.
    // Code 3 is unexpected in both. One silence makes A and C go out again but ends B at once.
    const Case cases[] = {
        {"A no reply: sent again", State::AwaitingA, Event::NoReply, 0, 0, State::AwaitingA, "A", true},
        {"A success at threshold", State::AwaitingA, Event::Result, 1, 1000, State::Authenticated, "", true},
        {"A success below threshold", State::AwaitingA, Event::Result, 1, 999, State::AwaitingB, "B", true},
        {"A result 0", State::AwaitingA, Event::Result, 0, 5000, State::AwaitingB, "B", true},
        {"A result 2", State::AwaitingA, Event::Result, 2, 5000, State::AwaitingB, "B", true},
        {"A result 3", State::AwaitingA, Event::Result, 3, 5000, State::UnexpectedResponses, "", false},
        {"A challenge", State::AwaitingA, Event::Challenge, 0, 0, State::UnexpectedResponses, "", false},
        {"A unexpected", State::AwaitingA, Event::Unexpected, 0, 0, State::UnexpectedResponses, "", false},
        {"A NAK: served without", State::AwaitingA, Event::Nak, 0, 0, State::RefusedByNak, "", true},
        {"A port closed", State::AwaitingA, Event::PortClosed, 0, 0, State::AwaitingA, "", false},
        {"B no reply", State::AwaitingB, Event::NoReply, 0, 0, State::TimedOut, "", false},
        {"B challenge", State::AwaitingB, Event::Challenge, 0, 0, State::AwaitingC, "C", true},
        {"B unknown type", State::AwaitingB, Event::UnknownTypeChallenge, 0, 0, State::TypeNotSupported, "", false},
        {"B short challenge", State::AwaitingB, Event::ShortChallenge, 0, 0, State::UnexpectedResponses, "", false},
        {"B result", State::AwaitingB, Event::Result, 1, 5000, State::UnexpectedResponses, "", false},
        {"B unexpected", State::AwaitingB, Event::Unexpected, 0, 0, State::UnexpectedResponses, "", false},
        {"B NAK", State::AwaitingB, Event::Nak, 0, 0, State::UnexpectedResponses, "", false},
        {"C no reply: sent again", State::AwaitingC, Event::NoReply, 0, 0, State::AwaitingC, "C", true},
        {"C success", State::AwaitingC, Event::Result, 1, 1000, State::Authenticated, "", true},
        {"C below threshold", State::AwaitingC, Event::Result, 1, 999, State::BadKey, "", false},
        {"C result 0", State::AwaitingC, Event::Result, 0, 5000, State::BadKey, "", false},
        {"C result 2", State::AwaitingC, Event::Result, 2, 5000, State::BadKey, "", false},
        {"C result 3", State::AwaitingC, Event::Result, 3, 5000, State::UnexpectedResponses, "", false},
        {"C challenge", State::AwaitingC, Event::Challenge, 0, 0, State::UnexpectedResponses, "", false},
        {"C NAK", State::AwaitingC, Event::Nak, 0, 0, State::UnexpectedResponses, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A channel and a driver of its own for each case keep retry counts, stored replies and a
        // closed port from reaching the next one.
        ScriptedChannel ch;
        AuthenticationDriver d(ch, digest, testKeys());
        walkTo(d, ch, c.from);
        auto deliver = [&](const std::vector<std::uint8_t>& f) { ASSERT_TRUE(d.acceptReply(f.data(), f.size())); };

        bool advanced = false;
        switch (c.event) {
        case Event::NoReply:
            advanced = d.advance();
            break;
        case Event::Challenge:
            deliver(challengeFrame(20));
            advanced = d.advance();
            break;
        case Event::UnknownTypeChallenge:
            deliver(challengeFrame(99));
            advanced = d.advance();
            break;
        case Event::ShortChallenge:
            deliver(challengeFrame(20, 13));  // a 21-byte frame is not a challenge
            advanced = d.advance();
            break;
        case Event::Result:
            deliver(resultFrame(c.code, c.number));
            advanced = d.advance();
            break;
        case Event::Unexpected:
            deliver(authFrame({9, 0, 0, 0, 0, 0}));
            advanced = d.advance();
            break;
        case Event::Nak:
            // As a flow does: the refusal, then advance unless that made the driver complete.
            ASSERT_TRUE(d.awaitingReply());
            ASSERT_TRUE(d.takeRefusal());
            // At A the refusal alone makes the driver complete, so advance() is not called and the
            // row expects true. At B and C the driver is not complete, and advance() answers
            // false.
            advanced = d.complete() || d.advance();
            break;
        case Event::PortClosed:
            // The failed send must leave the state at AwaitingA and no request in the record.
            ch.open = false;
            advanced = d.advance();
            break;
        }
        EXPECT_EQ(d.state(), c.to);
        EXPECT_EQ(ch.kinds(), c.sent);
        EXPECT_EQ(advanced, c.advanced);
    }
}

TEST_F(DriverTest, FourSilentRequestsAServeWithoutAuthenticationUnlessAnAnswerIsRequired)
{
    reach(State::AwaitingA);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(driver.advance());
    EXPECT_EQ(channel.kinds(), "AAA");  // four in all with the first
    // This call sends nothing. The four tries are used up, and because no answer is required yet,
    // silence ends the handshake as complete and advance() answers true.
    ASSERT_TRUE(driver.advance());
    EXPECT_EQ(driver.state(), State::NeverAnswered);
    EXPECT_TRUE(driver.complete());
    EXPECT_EQ(channel.kinds(), "AAA");

    // A later refusal of the flow's request starts over and now needs an answer.
    ASSERT_TRUE(driver.takeRefusal());
    EXPECT_EQ(driver.state(), State::ToBeStarted);
    // The first of these calls sends A anew and the other three repeat it, since the refusal
    // started the count again. The call after them finds the tries used up and now ends in
    // TimedOut.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(driver.advance());
    EXPECT_FALSE(driver.advance());
    EXPECT_EQ(driver.state(), State::TimedOut);
    EXPECT_EQ(driver.errorText(), "Auth Error: Authentication operation timed out on step 1");
}

TEST_F(DriverTest, RequestCIsSentThreeTimesThenTimesOutOnStep3)
{
    reach(State::AwaitingC);
    // With the request sent during walkTo these two make three; the record was cleared on arrival
    // and so shows only CC.
    ASSERT_TRUE(driver.advance());
    ASSERT_TRUE(driver.advance());
    EXPECT_FALSE(driver.advance());
    EXPECT_EQ(channel.kinds(), "CC");
    EXPECT_EQ(driver.state(), State::TimedOut);
    EXPECT_EQ(driver.errorText(), "Auth Error: Authentication operation timed out on step 3");
}

TEST_F(DriverTest, RefusalAfterANakIsRetriedOnceOnly)
{
    reach(State::AwaitingA);
    ASSERT_TRUE(driver.takeRefusal());
    EXPECT_EQ(driver.state(), State::RefusedByNak);
    EXPECT_TRUE(driver.complete());
    ASSERT_TRUE(driver.takeRefusal());  // the flow's request was refused: one more handshake
    EXPECT_EQ(driver.state(), State::ToBeStarted);
    ASSERT_TRUE(driver.advance());
    // The second handshake ends as the first did, in RefusedByNak, but the one retry is now spent.
    // Without that limit, a receiver that refuses each time would send the flow round again and
    // again.
    ASSERT_TRUE(driver.takeRefusal());
    EXPECT_EQ(driver.state(), State::RefusedByNak);
    EXPECT_FALSE(driver.takeRefusal());  // the second time it is an ordinary failure
    EXPECT_EQ(driver.state(), State::RefusedByNak);

    // Not required, authenticated and idle answer false.
    ASSERT_TRUE(driver.begin(identityOf("H10", "1.0")));
    EXPECT_FALSE(driver.takeRefusal());
}

TEST_F(DriverTest, RequestBCarriesTheHandshakeValueAndCTheResponse)
{
    reach(State::AwaitingB);
    const auto frame = challengeFrame(20, 20);
    ASSERT_TRUE(driver.acceptReply(frame.data(), frame.size()));
    ASSERT_TRUE(driver.advance());
    ASSERT_EQ(channel.requests.size(), 1u);
    const auto& c = channel.requests[0];
    ASSERT_EQ(c.size(), 17u);
    EXPECT_EQ(c[0], 0x02);
    EXPECT_EQ(channel.modes[0], true);

    const AuthenticationKeys keys = testKeys();
    // Four bytes of frame head, the kind and the receiver type precede the challenge; checksum and
    // ETX follow it. Cutting 6 and 2 from the 28 bytes leaves 20.
    const std::vector<std::uint8_t> challenge(frame.begin() + 6, frame.end() - 2);
    ASSERT_EQ(challenge.size(), 20u);
    // The response is computed a second time outside the driver, from the key for type 20, the
    // challenge, the handshake value and the type, so the comparison pins down which inputs the
    // driver must use.
    const auto expected = authenticationResponse(digest, *keys.keyOf(20), challenge, keys.handshakeValue, 20);
    ASSERT_TRUE(expected);
    EXPECT_TRUE(std::equal(expected->begin(), expected->end(), c.begin() + 1));
    EXPECT_EQ(driver.response(), *expected);

    // Request B as sent on the way here.
    ScriptedChannel ch;
    // The fixture's record lost request B when walkTo cleared it, so a second driver is walked by
    // hand on a channel that keeps it.
    AuthenticationDriver d(ch, digest, testKeys());
    ASSERT_TRUE(d.begin(identityOf("Z60", "3.30")));
    ASSERT_TRUE(d.advance());
    const auto result = resultFrame(0, 0);
    ASSERT_TRUE(d.acceptReply(result.data(), result.size()));
    ASSERT_TRUE(d.advance());
    EXPECT_EQ(ch.requests.back(), (std::vector<std::uint8_t>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ(ch.modes.back(), true);
}

TEST_F(DriverTest, RepliesAreTakenOnlyWhileAwaitedAndShortResultsAreUnexpected)
{
    const auto result = resultFrame(1, 5000);
    EXPECT_FALSE(driver.acceptReply(result.data(), result.size()));  // idle
    reach(State::AwaitingA);
    ASSERT_TRUE(driver.acceptReply(result.data(), result.size()));
    EXPECT_FALSE(driver.acceptReply(result.data(), result.size()));  // one reply per request
    EXPECT_EQ(driver.replyKind(), AuthenticationDriver::ReplyKind::Result);

    // The driver still holds a reply that was not evaluated. Starting over must discard it, or the
    // short result below would not be taken.
    reach(State::AwaitingA);
    const auto shortResult = authFrame({3, 1, 0});  // 9 bytes: too short for a result
    ASSERT_TRUE(driver.acceptReply(shortResult.data(), shortResult.size()));
    EXPECT_EQ(driver.replyKind(), AuthenticationDriver::ReplyKind::Unexpected);
    EXPECT_FALSE(driver.advance());
    EXPECT_EQ(driver.state(), State::UnexpectedResponses);

    // Kind 5 is a result as well.
    reach(State::AwaitingA);
    const auto five = resultFrame(1, 1000, 5);
    ASSERT_TRUE(driver.acceptReply(five.data(), five.size()));
    ASSERT_TRUE(driver.advance());
    EXPECT_EQ(driver.state(), State::Authenticated);
}

TEST_F(DriverTest, WithoutKeyMaterialOnlyReceiversThatNeedNoneAreServed)
{
    ScriptedChannel ch;
    AuthenticationDriver bare(ch, digest);
    ASSERT_TRUE(bare.begin(identityOf("Z60", "3.30")));
    ASSERT_TRUE(bare.advance());
    const auto success = resultFrame(1, 0xFFFFFFFF);  // no threshold: never success
    ASSERT_TRUE(bare.acceptReply(success.data(), success.size()));
    ASSERT_TRUE(bare.advance());
    EXPECT_EQ(bare.state(), State::AwaitingB);
    const auto challenge = challengeFrame(20);
    ASSERT_TRUE(bare.acceptReply(challenge.data(), challenge.size()));
    // Type 20 has a key in testKeys, but this driver was given none, so it answers as it does for
    // an unknown type.
    EXPECT_FALSE(bare.advance());
    EXPECT_EQ(bare.errorText(), "Auth Error: This version of Rigwell cannot authenticate with receiver type 20");
}

TEST_F(DriverTest, DigestFailureIsAnInternalError)
{
    reach(State::AwaitingB);
    digest.fails = true;
    // A type without a key ends in TypeNotSupported, so this case relies on testKeys having a key
    // for type 7 to get as far as the failing digest.
    const auto frame = challengeFrame(7);
    ASSERT_TRUE(driver.acceptReply(frame.data(), frame.size()));
    EXPECT_FALSE(driver.advance());
    EXPECT_EQ(driver.state(), State::InternalError);
}

TEST_F(DriverTest, ErrorTexts)
{
    // Idle is not an error state, so errorText() answers with a text about the call itself.
    EXPECT_EQ(driver.errorText(), "Internal Error: Asked to generate error string when not in an error state!");

    reach(State::AwaitingC);
    auto bad = resultFrame(0, 0);
    ASSERT_TRUE(driver.acceptReply(bad.data(), bad.size()));
    driver.advance();
    EXPECT_EQ(driver.errorText(), "Auth Error: Bad key! Could not authenticate with receiver.");

    // Each reach() starts the same driver again from the error state that the previous step left
    // behind.
    reach(State::AwaitingB);
    auto unknown = challengeFrame(201);
    ASSERT_TRUE(driver.acceptReply(unknown.data(), unknown.size()));
    driver.advance();
    EXPECT_EQ(driver.errorText(), "Auth Error: This version of Rigwell cannot authenticate with receiver type 201");

    reach(State::AwaitingB);
    driver.advance();
    EXPECT_EQ(driver.errorText(), "Auth Error: Authentication operation timed out on step 2");

    reach(State::AwaitingB);
    driver.takeRefusal();
    EXPECT_EQ(driver.errorText(), "Auth Error: Unexpected receiver responses.");

    reach(State::AwaitingB);
    // This step comes last because the flag stays set, and walking to AwaitingC needs a working
    // digest.
    digest.fails = true;
    auto challenge = challengeFrame(20);
    ASSERT_TRUE(driver.acceptReply(challenge.data(), challenge.size()));
    driver.advance();
    EXPECT_EQ(driver.errorText(), "Auth Error: Internal Error! Please contact Veradyn Support.");
}

}  // namespace
}  // namespace rigwell::test
