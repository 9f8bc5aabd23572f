#include "antennalib/files/TextLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rigwell {
namespace {

TEST(TextLines, ReadNumberTakesOneWholeFiniteNumber)
{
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
