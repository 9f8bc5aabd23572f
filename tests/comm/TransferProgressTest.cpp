#include "comm/TransferProgress.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

// A stream of three pages: two full ones (254 bytes each) and a last one of 100 bytes.
TEST(TransferProgressTest, CountsSentPagesAsTheirBytesLeaveTheQueue)
{
    TransferProgress progress;
    progress.setBaudRate(9600);
    EXPECT_EQ(progress.line(), "");
    progress.sending(608);
    struct Case {
        std::size_t sent;
        const char* line;
    };
    for (const Case& c : {Case{0, "Sending page 0 of 3, 0 of 608 bytes at 9600 baud"},
                          Case{253, "Sending page 0 of 3, 253 of 608 bytes at 9600 baud"},
                          Case{254, "Sending page 1 of 3, 254 of 608 bytes at 9600 baud"},
                          Case{607, "Sending page 2 of 3, 607 of 608 bytes at 9600 baud"},
                          Case{608, "Sending page 3 of 3, 608 of 608 bytes at 9600 baud"}}) {
        progress.sentBytes(c.sent);
        EXPECT_EQ(progress.line(), c.line);
    }
    progress.sentBytes(100);  // a queue that fills again does not count backwards
    EXPECT_EQ(progress.pagesDone(), 3);
}

TEST(TransferProgressTest, ReceivedPagesStartAgainWithPageZeroAndClearKeepsTheRate)
{
    TransferProgress progress;
    progress.setBaudRate(115200);
    progress.pageReceived(0, 1, 260);
    progress.pageReceived(0, 3, 260);  // a transfer started again
    progress.pageReceived(1, 3, 260);
    EXPECT_EQ(progress.line(), "Receiving page 2 of 4, 520 bytes at 115200 baud");
    EXPECT_EQ(progress.pageText(), "page 2 of 4");
    progress.clear();
    EXPECT_FALSE(progress.active());
    progress.sending(10);
    EXPECT_EQ(progress.line(), "Sending page 0 of 1, 0 of 10 bytes at 115200 baud");
}

}  // namespace
}  // namespace rigwell
