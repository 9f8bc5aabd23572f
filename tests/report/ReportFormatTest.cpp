#include "report/EnglishDateTime.h"
#include "report/ReportFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

namespace rigwell {
namespace {

TEST(ReportFormatTest, FixedMatchesPrintfInTheCLocale)
{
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
    EXPECT_EQ(ReportFormat::angle(-0.5, false, 'N', 'S'), "S28 38 52.40312");
    EXPECT_EQ(ReportFormat::angle(0.0, true, 'E', 'W'), "E000 00  0.00000");
    EXPECT_EQ(ReportFormat::signedHeight(0.0), "    0.000");
    EXPECT_EQ(ReportFormat::signedHeight(12.5), "+  12.500");
    EXPECT_EQ(ReportFormat::signedHeight(-3.25), "   -3.250");
}

TEST(ReportFormatTest, EnglishDatesAndTimes)
{
    const std::tuple<EnglishDateTime, const char*, const char*> cases[] = {
        {{2024, 3, 5, 0, 5, 0}, "%B %d, %Y %I:%M%p", "March 05, 2024 12:05AM"},
        {{2024, 3, 5, 12, 0, 0}, "%B %d, %Y %I:%M%p", "March 05, 2024 12:00PM"},
        {{2024, 3, 5, 23, 59, 0}, "%B %d, %Y %I:%M%p", "March 05, 2024 11:59PM"},
        {{1900, 1, 1, 0, 0, 0}, "%A, %B %d, %Y", "Monday, January 01, 1900"},
        {{2155, 12, 31, 0, 0, 0}, "%A", "Wednesday"},
        // Out-of-range fields carry over as mktime does.
        {{2023, 13, 1, 0, 0, 0}, "%B %d, %Y", "January 01, 2024"},
        {{2024, 3, 0, 0, 0, 0}, "%B %d, %Y", "February 29, 2024"},
        {{2024, 0, 0, 25, 61, 70}, "%B %d, %Y %H:%M:%S", "December 01, 2023 02:02:10"},
        {{2024, 1, 1, 0, 0, 0}, "100%% %Q", "100% %Q"},
    };
    for (const auto& [time, pattern, expected] : cases)
        EXPECT_EQ(time.format(pattern), expected);
}

}  // namespace
}  // namespace rigwell
