/*
 * Compares the formatting of numbers with snprintf, and that of angles and heights with fixed
 * texts.
 */
#include "report/ReportFormat.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace rigwell {
namespace {

TEST(ReportFormatTest, FixedMatchesPrintfInTheCLocale)
{
    // With three digits -0.0004 rounds to zero but keeps its sign. 0.15 and 2.675 have no exact
    // binary form, so rounding must start from the stored value.
    const double values[] = {0.0, -0.0, 12.5, -12.5, 0.05, 0.15, 2.675, 1e-7, 123456789.123, -0.0004, 52.403123};
    const std::pair<int, int> formats[] = {{8, 3}, {9, 3}, {8, 5}, {0, 1}, {2, 0}};
    for (double v : values) {
        for (auto [width, precision] : formats) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%*.*f", width, precision, v);
            EXPECT_EQ(ReportFormat::fixed(v, width, precision), expected) << v << " " << width << "." << precision;
        }
    }
}

TEST(ReportFormatTest, AngleAndHeightForms)
{
    // 0.5 radians are 28.64789 degrees; the minus sign selects the second letter.
    EXPECT_EQ(ReportFormat::angle(-0.5, false, 'N', 'S'), "S28 38 52.40312");
    EXPECT_EQ(ReportFormat::angle(0.0, true, 'E', 'W'), "E000 00  0.00000");
    EXPECT_EQ(ReportFormat::signedHeight(0.0), "    0.000");
    EXPECT_EQ(ReportFormat::signedHeight(12.5), "+  12.500");
    EXPECT_EQ(ReportFormat::signedHeight(-3.25), "   -3.250");
}

}  // namespace
}  // namespace rigwell
