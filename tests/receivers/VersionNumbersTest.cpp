/*
 * Pins down how numbers are read from version texts: leading white space is skipped, reading stops
 * at the first character that does not fit, and text without a number gives 0.
 */
#include "receivers/VersionNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace rigwell {
namespace {

TEST(VersionNumbers, FirmwareValueReadsLikeAtof)
{
    struct Case {
        const char* text;
        double expected;
    };
    // An exponent without digits is left unread, so "1e+" gives 1, and "0x" without a hex digit
    // gives just its leading 0.
    const Case cases[] = {
        {"3.19", 3.19}, {"  3.19 01/02/03", 3.19}, {"\t+2.21", 2.21}, {"-1.5x", -1.5}, {"3.1.4", 3.1},
        {".5", 0.5}, {"7.", 7.0}, {"1e2", 100.0}, {"1e", 1.0}, {"1e+", 1.0}, {"2E-1b", 0.2},
        {"0x1A", 26.0}, {"0x", 0.0}, {"0xg", 0.0}, {"", 0.0}, {"abc", 0.0}, {"+-1", 0.0}, {"- 1", 0.0},
        {"1e-400", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(firmwareValue(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(firmwareValue("1e400"), HUGE_VAL);
    EXPECT_EQ(firmwareValue("-1e400"), -HUGE_VAL);
    // Overflow and underflow must also be handled when they come from sheer digit count, with no
    // exponent written.
    EXPECT_EQ(firmwareValue(std::string(400, '9')), HUGE_VAL);
    EXPECT_EQ(firmwareValue("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_TRUE(std::isinf(firmwareValue("inf")));
    EXPECT_TRUE(std::isnan(firmwareValue("nan")));
}

TEST(VersionNumbers, LeadingIntegerReadsLikeAtoi)
{
    struct Case {
        const char* text;
        int expected;
    };
    // A leading zero does not mean octal, so "09" is 9. Values beyond the int range stop at
    // INT_MAX or INT_MIN.
    const Case cases[] = {
        {"09/14/99", 9}, {"14/99", 14}, {" 10", 10}, {"+7x", 7}, {"-12", -12}, {"", 0}, {"abc", 0},
        {"- 1", 0}, {"3.9", 3}, {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leadingInteger(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace rigwell
