/*
 * Checks that the window starts at 15% and 10% of the desktop and covers 70% of it.
 */
#include "shell/MainFrame.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(WindowPlacement, FifteenTenAndSeventyPercentCutToWholePixels)
{
    struct Case {
        int width, height;
        WindowPlacement expected;
    };
    // For 1366 x 768 the exact values 204.9, 76.8, 956.2 and 537.6 lose their fractions.
    const Case cases[] = {
        {1920, 1080, {288, 108, 1344, 756}},
        {1366, 768, {204, 76, 956, 537}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::onDesktop(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

}  // namespace
}  // namespace rigwell
