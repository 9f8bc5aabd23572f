/*
 * Runs the exchange engine directly on an open fake port and checks its result codes, its timing
 * in simulated time and how the owner is told. Results reach the owner through the post queue, so
 * a test calls runPending() before it expects a code there.
 */
#include "CommFixture.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

class ExchangeEngineTest : public CommFixture {
protected:
    ExchangeEngineTest()
    {
        comm->link.setOwner(&owner);
        comm->link.openCurrentPort();
    }
};

TEST_F(ExchangeEngineTest, NotificationIsPostedNotCalled)
{
    line.deliver({kAck}, 100);
    EXPECT_EQ(comm->engine.runExchange(2500, true), 0);
    EXPECT_TRUE(owner.codes.empty());
    posts.runPending();
    EXPECT_EQ(owner.codes, (std::vector<int>{0}));
}

TEST_F(ExchangeEngineTest, NakGives2WithTheModeOffAnd25WithItOn)
{
    line.deliver({kNak}, 100);
    EXPECT_EQ(comm->engine.runExchange(2500, false), 2);
    line.deliver({kNak}, 100);
    EXPECT_EQ(comm->engine.runExchange(2500, true), 25);
}

TEST_F(ExchangeEngineTest, CorruptReplyTimesOutAfterTheExchangeTimeout)
{
    auto reply = *Frame::build(packet::kFileResult, std::vector<std::uint8_t>{0, 1});
    reply[6] ^= 0x55;
    line.deliver(reply, 100);
    const std::int64_t start = clock.nowMs();
    // The broken frame arrives at 100 ms, well inside the timeout, yet neither ends the exchange
    // nor extends it.
    EXPECT_EQ(comm->engine.runExchange(500, true), 16);
    EXPECT_EQ(clock.nowMs() - start, 50 + 500);  // the first poll ends the drain phase
}

TEST_F(ExchangeEngineTest, UnknownPacketDoesNotKeepTheExchangeAlive)
{
    // Frames come every 400 ms until 4900; if each restarted the 2500 ms timeout, the exchange
    // would run well past 2550.
    for (int t = 100; t < 5000; t += 400)
        line.deliver(*Frame::build(0x41, std::vector<std::uint8_t>{1}), t);
    const std::int64_t start = clock.nowMs();
    EXPECT_EQ(comm->engine.runExchange(2500, true), 16);
    EXPECT_EQ(comm->receiver.lastPacketType(), 0x41);
    EXPECT_EQ(clock.nowMs() - start, 50 + 2500);
}

TEST_F(ExchangeEngineTest, FinishWithoutAWaitPostsToTheOwnerIfAny)
{
    comm->engine.finishExchange(10);
    // The 10 still arrives, because a post is bound to the owner set when it was made. The 12 has
    // no owner and is lost.
    comm->link.setOwner(nullptr);
    comm->engine.finishExchange(12);
    posts.runPending();
    EXPECT_EQ(owner.codes, (std::vector<int>{10}));
}

TEST_F(ExchangeEngineTest, NotificationToAnOwnerThatIsGoneIsDropped)
{
    auto gone = std::make_unique<RecordingOwner>();
    comm->link.setOwner(gone.get());
    comm->engine.finishExchange(0);
    comm->link.setOwner(nullptr);
    // Destroying the object is what voids the post; clearing the link's owner alone does not, as
    // the test above shows.
    gone.reset();
    EXPECT_EQ(posts.runPending(), 1u);  // ran, delivered nothing (ASan would catch a stale call)
}

}  // namespace
}  // namespace rigwell::test
