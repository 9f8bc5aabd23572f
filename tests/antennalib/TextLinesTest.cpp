#include "antennalib/files/TextLines.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell {
namespace {

TEST(TextLines, OnlyLinesWithContentAreKeptWithTheirNumbers)
{
    // Pieces split anywhere, even inside a line end or the blanks that start a line.
    TextLines lines;
    for (std::string_view piece : {"\n\n  ", "\tNORTH \r", "\n \t \r\n", "\r\n", "  x\r\r", "\nlast"})
        lines.add(piece);
    lines.finish();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "  \tNORTH ");
    EXPECT_EQ(lines.number(0), 3u);
    EXPECT_EQ(lines[1], "  x\r");  // only the one carriage return before the line end goes
    EXPECT_EQ(lines.number(1), 6u);
    EXPECT_EQ(lines[2], "last");
    EXPECT_EQ(lines.number(2), 7u);

    // A million line ends hold nothing; what follows them keeps its number.
    const TextLines many = TextLines::of(std::string(1000000, '\n') + "end\n");
    ASSERT_EQ(many.size(), 1u);
    EXPECT_EQ(many.number(0), 1000001u);
}

TEST(TextLines, ReadNumberTakesOneWholeFiniteNumber)
{
    // Overflow and underflow differ: 1e400 is refused, while 1e-400 is accepted and becomes 0. A
    // leading plus is accepted as well, although from_chars itself does not take one.
    const std::pair<std::string, std::optional<double>> cases[] = {
        {"1.5", 1.5},     {" -2 \t", -2.0}, {"+3", 3.0},     {"-0.35", -0.35}, {"2.5E+02", 250.0},
        {"1e-400", 0.0},  {"", std::nullopt}, {"  ", std::nullopt}, {"1e400", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1,5", std::nullopt}, {"+-1", std::nullopt},
        {"1.5x", std::nullopt}, {"1 2", std::nullopt}, {"+", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        double value = -99;
        const bool read = readNumber(text, value);
        EXPECT_EQ(read, expected.has_value()) << '"' << text << '"';
        if (read && expected) {
            EXPECT_DOUBLE_EQ(value, *expected) << '"' << text << '"';
        }
    }
}

// Plain decimals are read directly; every one must be the number from_chars reads, to the last bit.
TEST(TextLines, PlainDecimalsReadAsFromCharsReadsThem)
{
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        std::string text = (next() % 2 ? "-" : "") + std::to_string(next() % 100000);
        if (const unsigned decimals = next() % 8; decimals > 0) {
            std::string fraction = std::to_string(next());
            // Cuts or zero-pads to exactly 1 to 7 digits: 42 with four decimals becomes .4200.
            fraction.resize(decimals, '0');
            text += "." + fraction;
        }
        if (next() % 10 == 0)
            text = "." + std::to_string(next() % 1000);
        double read = 0;
        ASSERT_TRUE(readNumber(text, read)) << text;
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << text;
    }
    // The sixteen-digit 9999999999999999 lies above 2^53 and has no exact double, so it must round
    // to 10000000000000000.
    for (const std::string text : {"-0", "-0.0", "0.000000000000001", "999999999999999", "9999999999999999",
                                   "1234567890.12345", "1.", "-.5"}) {
        // The two starting values differ, so the comparison fails if neither call stores a result.
        // Comparing bits also separates -0 from 0, which == treats as equal.
        double read = 1;
        double expected = 2;
        ASSERT_TRUE(readNumber(text, read)) << text;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

TEST(TextLines, ReadNumbersSplitsAtAnyBlank)
{
    std::vector<float> numbers;
    EXPECT_TRUE(readNumbers("  1.0 -2\t3.25\r\n", numbers));
    EXPECT_EQ(numbers, (std::vector<float>{1.0f, -2.0f, 3.25f}));
    numbers.clear();
    EXPECT_TRUE(readNumbers("   ", numbers));
    EXPECT_TRUE(numbers.empty());
    EXPECT_FALSE(readNumbers("1.0 x 3", numbers));
}

}  // namespace
}  // namespace rigwell
