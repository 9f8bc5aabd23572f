/*
 * Formats calendar fields with strftime-style patterns and compares the English text, including
 * twelve-hour times at midnight and noon and weekdays in the years 1900 and 2155.
 */
#include "base/EnglishDateTime.h"

#include <gtest/gtest.h>

#include <tuple>

namespace rigwell {
namespace {

TEST(EnglishDateTimeTest, DatesAndTimes)
{
    // In the row with 25:61:70, month 0 and day 0 of 2024 mean November 30, 2023; the time then
    // carries over by one day and leaves 02:02:10.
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
