#include "appfile/PagedTransfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rigwell {
namespace {

using Page = std::vector<std::uint8_t>;

// Takes one leading byte off page 0 and keeps what the transfer joined, in a small buffer.
class RecordingTransfer : public PagedTransfer {
public:
    RecordingTransfer() : PagedTransfer(8) {}

    std::string log;
    std::vector<std::uint8_t> joined;

private:
    bool startTransfer(std::span<const std::uint8_t>& data) override
    {
        log += 'S';
        if (data.empty() || data[0] == 0)
            return false;
        data = data.subspan(1);
        return true;
    }
    bool finishTransfer(std::span<const std::uint8_t> bytes) override
    {
        log += 'F';
        joined.assign(bytes.begin(), bytes.end());
        return true;
    }
    void transferFailed(bool started) override { log += started ? 'x' : 'o'; }
};

TEST(PagedTransfer, FollowsThePageRules)
{
    struct Case {
        const char* what;
        std::vector<Page> pages;
        PageResult last;
        std::string log;
        std::vector<std::uint8_t> joined;
    };
    // In the row for a full buffer, page 0 leaves four bytes once its leading one is taken off and
    // page 1 brings four more. That makes 8, equal to the constructor's size, and already counts
    // as full.
    const std::vector<Case> cases = {
        {"one page", {{7, 0, 0, 1, 10, 11}}, PageResult::Complete, "SF", {10, 11}},
        {"two pages", {{7, 0, 1, 1, 10}, {7, 1, 1, 11, 12}}, PageResult::Complete, "SF", {10, 11, 12}},
        {"page 0 again starts over", {{7, 0, 1, 1, 10}, {8, 0, 0, 1, 20}}, PageResult::Complete, "SSF", {20}},
        {"other transaction", {{7, 0, 1, 1}, {8, 1, 1}}, PageResult::Failed, "Sx", {}},
        {"transaction 255", {{255, 0, 1, 1}, {255, 1, 1}}, PageResult::Failed, "Sx", {}},
        {"page skipped", {{7, 0, 2, 1}, {7, 2, 2}}, PageResult::Failed, "Sx", {}},
        {"beyond the last", {{7, 0, 0, 1}, {7, 1, 0}}, PageResult::Failed, "SFo", {}},
        {"no page 0", {{7, 1, 1}}, PageResult::Failed, "o", {}},
        {"short header", {{7, 0}}, PageResult::Failed, "o", {}},
        {"page 0 refused", {{7, 0, 0, 0}}, PageResult::Failed, "Sx", {}},
        {"buffer full", {{7, 0, 1, 1, 1, 2, 3, 4}, {7, 1, 1, 5, 6, 7, 8}}, PageResult::Failed, "Sx", {}},
    };
    for (const auto& c : cases) {
        RecordingTransfer t;
        PageResult result = PageResult::MorePagesExpected;
        for (const auto& page : c.pages)
            result = t.takePage(page.data(), page.size());
        EXPECT_EQ(result, c.last) << c.what;
        EXPECT_EQ(t.log, c.log) << c.what;
        EXPECT_EQ(t.joined, c.joined) << c.what;
        EXPECT_FALSE(t.transferInProgress()) << c.what;
    }
}

TEST(PagedTransfer, DroppingActsOnlyOnATransferInProgress)
{
    RecordingTransfer t;
    t.dropPartialTransfer();
    const Page first{7, 0, 1, 1, 10};
    t.takePage(first.data(), first.size());
    EXPECT_TRUE(t.transferInProgress());
    t.dropPartialTransfer();
    EXPECT_EQ(t.log, "Sx");
    // Page 1 would have continued the transfer, but after the drop there is no page 0 before it,
    // so it fails.
    const Page second{7, 1, 1, 11};
    EXPECT_EQ(t.takePage(second.data(), second.size()), PageResult::Failed);
}

}  // namespace
}  // namespace rigwell
