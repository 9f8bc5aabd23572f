/*
 * Feeds hand-built reply pages to DirectoryPageTaker and checks the result of each step, the
 * parsed directory and the lines RemoteFileDialog makes of it. Each page carries transaction,
 * index and last index before a slice of the payload, and the joined payload is one count byte
 * followed by 17-byte entries. A taker keeps state from page to page, so pages go in order and
 * each sequence gets its own taker.
 */
#include "comm/DirectoryPageTaker.h"
#include "comm/RemoteFileDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rigwell::test {
namespace {

// Builds one entry: index (high byte first), name padded with zeros to 8 bytes, five date and time
// bytes, size (high byte first). An 8-letter name such as "defaults" has no closing zero, and a
// longer one is cut.
std::vector<std::uint8_t> entry(std::uint16_t index, const std::string& name, std::uint8_t year, std::uint16_t size)
{
    std::vector<std::uint8_t> e{static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
    for (std::size_t i = 0; i < 8; ++i)
        e.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
    e.insert(e.end(), {year, 7, 4, 9, 5, static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
    return e;
}

std::vector<std::uint8_t> page(std::uint8_t transaction, std::uint8_t index, std::uint8_t last,
                               const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> p{transaction, index, last};
    p.insert(p.end(), bytes.begin(), bytes.end());
    return p;
}

PageResult take(DirectoryPageTaker& taker, const std::vector<std::uint8_t>& p)
{
    return taker.takePage(p.data(), p.size());
}

TEST(DirectoryPageTaker, JoinsPagesAndReadsEntriesAcrossPageBoundaries)
{
    std::vector<std::uint8_t> all{3};
    for (const auto& e : {entry(1, "current", 120, 310), entry(2, "defaults", 99, 40), entry(0x8003, "hidden", 5, 65535)})
        all.insert(all.end(), e.begin(), e.end());
    // 52 bytes cut into pages of 20, 20 and 12: the second entry straddles pages 0 and 1.
    DirectoryPageTaker taker;
    // Entries start at bytes 1, 18 and 35. Page 0 ends at byte 19, so it holds just the two index
    // bytes of the second entry; the third is split 5 and 12 between pages 1 and 2.
    EXPECT_EQ(take(taker, page(9, 0, 2, {all.begin(), all.begin() + 20})), PageResult::MorePagesExpected);
    EXPECT_FALSE(taker.directory().valid);
    EXPECT_EQ(take(taker, page(9, 1, 2, {all.begin() + 20, all.begin() + 40})), PageResult::MorePagesExpected);
    EXPECT_EQ(take(taker, page(9, 2, 2, {all.begin() + 40, all.end()})), PageResult::Complete);

    const RemoteFileDirectory& d = taker.directory();
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.count, 3);
    ASSERT_EQ(d.entries.size(), 3u);
    EXPECT_EQ(d.entries[0].name, "current");
    EXPECT_EQ(d.entries[1].name, "defaults");
    EXPECT_EQ(d.entries[2].index, 0x8003);
    EXPECT_EQ(d.entries[2].size, -1);

    // Year bytes 120, 99 and 5 show as 20, 99 and 05, and the size sent as 65535 reads as -1.
    // Names are padded to 8 places and sizes to 5.
    EXPECT_EQ(RemoteFileDialog::listLine(d.entries[0]), "current \t310  \t07-04-20\t09:05");
    EXPECT_EQ(RemoteFileDialog::listLine(d.entries[1]), "defaults\t40   \t07-04-99\t09:05");
    EXPECT_EQ(RemoteFileDialog::listLine(d.entries[2]), "hidden  \t-1   \t07-04-05\t09:05");

    // The top-bit entry is never listed; delete mode also hides the receiver's own files.
    const auto get = RemoteFileDialog::listedLines(d, RemoteFileDialog::Mode::Get);
    ASSERT_EQ(get.size(), 2u);
    EXPECT_EQ(get[1].fileIndex, 2);
    EXPECT_TRUE(RemoteFileDialog::listedLines(d, RemoteFileDialog::Mode::Delete).empty());
}

TEST(DirectoryPageTaker, RefusesBrokenReplies)
{
    const auto one = entry(1, "a", 1, 1);
    std::vector<std::uint8_t> first{1};
    first.insert(first.end(), one.begin(), one.end());
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> pages;
    };
    const Case cases[] = {
        {"entry count 0", {page(1, 0, 0, {0})}},
        {"empty page 0", {page(1, 0, 0, {})}},
        {"page out of sequence", {page(1, 0, 2, first), page(1, 2, 2, {})}},
        {"other transaction", {page(1, 0, 1, first), page(2, 1, 1, {})}},
        {"transaction 255", {page(255, 0, 1, first), page(255, 1, 1, {})}},
        {"index above last", {page(1, 0, 1, first), page(1, 1, 0, {})}},
        {"no page 0", {page(1, 1, 1, first)}},
    };
    for (const auto& c : cases) {
        DirectoryPageTaker taker;
        PageResult r = PageResult::MorePagesExpected;
        // r keeps the result of the last page alone; a case's earlier pages set up the state in
        // which that page must fail.
        for (const auto& p : c.pages)
            r = take(taker, p);
        EXPECT_EQ(r, PageResult::Failed) << c.name;
        EXPECT_FALSE(taker.directory().valid) << c.name;
    }
}

TEST(DirectoryPageTaker, HoldsAtMost255EntriesAndOnlyWholeOnes)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 260; ++i) {
        const auto e = entry(static_cast<std::uint16_t>(i), "f" + std::to_string(i), 1, 1);
        bytes.insert(bytes.end(), e.begin(), e.end());
    }
    // The bytes start at the first entry, without a count byte. All 260 entries are present, so
    // 255 comes from the cap.
    EXPECT_EQ(DirectoryPageTaker::parseEntries(bytes.data(), bytes.size(), 260).size(), 255u);
    // A count above what the bytes hold stops at the last whole entry.
    EXPECT_EQ(DirectoryPageTaker::parseEntries(bytes.data(), 17 * 2 + 16, 200).size(), 2u);

    // The joined payload may not reach 32000 bytes.
    DirectoryPageTaker taker;
    std::vector<std::uint8_t> chunk(240, 0);
    chunk[0] = 200;
    ASSERT_EQ(take(taker, page(1, 0, 200, chunk)), PageResult::MorePagesExpected);
    PageResult r = PageResult::MorePagesExpected;
    int index = 1;
    // The last index is 200 and the loop stops short of it, so no page here can complete the
    // reply; Failed has to come from the size limit.
    for (; index < 200; ++index) {
        r = take(taker, page(1, static_cast<std::uint8_t>(index), 200, std::vector<std::uint8_t>(240, 0)));
        if (r != PageResult::MorePagesExpected)
            break;
    }
    EXPECT_EQ(r, PageResult::Failed);
    EXPECT_EQ(index, 133);  // 239 + 132 * 240 = 31919 bytes fit; the next page would reach 32000
}

}  // namespace
}  // namespace rigwell::test
