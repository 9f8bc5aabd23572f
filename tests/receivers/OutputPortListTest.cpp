/*
 * Checks which output ports a device type and message type lead to, and what becomes of a stored
 * port that is looked up in that list. The rules come from makeCapabilities and are handed to the
 * list together with the message type, so these expectations depend on both.
 */
#include "receivers/OutputPortList.h"
#include "receivers/ReceiverCapabilities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rigwell {
namespace {

// Flattens the list into text and value pairs, so one comparison covers wording, stored value and
// order.
std::vector<std::pair<std::string, int>> items(const OutputPortList& list)
{
    std::vector<std::pair<std::string, int>> out;
    for (const auto& item : list.items())
        out.emplace_back(item.text, item.value);
    return out;
}

using Items = std::vector<std::pair<std::string, int>>;

TEST(OutputPortListTest, ItemsByRuleSet)
{
    struct Case {
        int deviceType;
        int messageType;
        Items expected;
    };
    const Case cases[] = {
        {0, 2, {{"Port 1", 0}, {"Port 2", 1}, {"Port 3", 2}, {"Port 4", 3}, {"CAN-A", 4}, {"CAN-B", 5}}},
        {6, 2, {{"Port A-1", 0}, {"Port B-1", 1}, {"Port B-2", 2}}},
        {15, 2, {{"Port 1", 0}, {"Port 2", 1}, {"Port 3", 2}, {"Radio", 3}, {"CAN1", 4}}},
        // Only the first CAN port, stored as 1 because no serial port is listed.
        {15, 36, {{"CAN1", 1}}},
        {9, 2, {{"Port 1", 0}, {"Port 2", 1}}},
    };
    for (const auto& c : cases) {
        auto rules = makeCapabilities(c.deviceType);
        EXPECT_EQ(items(OutputPortList(*rules, c.messageType)), c.expected) << c.deviceType << "/" << c.messageType;
    }
}

TEST(OutputPortListTest, ChoosingTheStoredPort)
{
    auto h20 = makeCapabilities(9);
    OutputPortList cmr(*h20, 2);
    auto kept = cmr.choose(1);
    EXPECT_FALSE(kept.illegal);
    EXPECT_EQ(kept.selected, 1U);
    EXPECT_EQ(kept.port, 1);

    // Port 3 is refused and replaced by the first listed entry, while 6 further down passes
    // through unchanged with nothing selected.
    auto moved = cmr.choose(3);
    EXPECT_TRUE(moved.illegal);
    EXPECT_EQ(moved.port, 0);
    EXPECT_EQ(moved.selected, 0U);

    auto beyond = cmr.choose(6);
    EXPECT_FALSE(beyond.illegal);
    EXPECT_FALSE(beyond.selected.has_value());
    EXPECT_EQ(beyond.port, 6);

    auto z5x = makeCapabilities(15);
    OutputPortList can(*z5x, 36);
    EXPECT_FALSE(can.serialPortListed());
    // selected is a position in the list and port is the stored value: CAN1 is stored as 1 but
    // sits at position 0.
    EXPECT_EQ(can.choose(1).selected, 0U);
    EXPECT_FALSE(can.choose(2).illegal);  // 1 and 2 pass when no serial port is listed
    // The replacement is the first entry's stored value, here 1, and not a fixed 0.
    auto serial = can.choose(0);
    EXPECT_TRUE(serial.illegal);
    EXPECT_EQ(serial.port, 1);
}

}  // namespace
}  // namespace rigwell
