#include "base/OptionParser.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rigwell {
namespace {

const std::vector<OptionSpec> kTable = {
    {"port", "PATH", "the device"},
    {"yes", "", "answer Yes"},
    {"area", "S N W E", "limits", 4},
    {"version", "FIELDS", "fields, or alone the version", 1, true},
};

// The parse in one line: operands, then each option with its values, or the error.
std::string parsed(std::vector<std::string> args)
{
    const ParseOutcome outcome = parseOptions(kTable, args);
    if (!outcome.arguments)
        return "error: " + outcome.error;
    std::ostringstream text;
    for (const auto& operand : outcome.arguments->operands)
        text << '[' << operand << ']';
    for (const auto& option : outcome.arguments->options) {
        text << " " << option.name;
        for (const auto& v : option.values)
            text << '=' << v;
    }
    if (outcome.arguments->help)
        text << " help";
    return text.str();
}

TEST(OptionParserTest, ParsesTheHabitsOfGnuPrograms)
{
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"--port=/dev/a", "x"}, "[x] port=/dev/a"},
        {{"--port", "/dev/a", "x"}, "[x] port=/dev/a"},
        {{"x", "--port", "--yes"}, "[x] port=--yes"},  // a value is taken whatever it looks like
        {{"--port="}, " port="},
        {{"--", "--yes", "-"}, "[--yes][-]"},
        {{"-", "--yes"}, "[-] yes"},
        {{"-33.5", "-0", "-.5"}, "[-33.5][-0][-.5]"},
        {{"--area", "-20", "-15", "175", "-178", "out"}, "[out] area=-20=-15=175=-178"},
        {{"--area=1", "2", "3", "4"}, " area=1=2=3=4"},
        {{"--version"}, " version"},
        {{"--version", "a"}, "[a] version"},
        {{"--version=a"}, " version=a"},
        {{"--port", "a", "--port", "b"}, " port=a port=b"},
        {{"x", "--help"}, "[x] help"},
        {{"-h"}, " help"},
        {{""}, "[]"},
        {{"--bogus"}, "error: unknown option --bogus"},
        {{"--bogus=1"}, "error: unknown option --bogus"},
        {{"--po", "a"}, "error: unknown option --po"},  // no abbreviations
        {{"-x"}, "error: unknown option -x"},
        {{"--yes=1"}, "error: option --yes takes no value"},
        {{"--port"}, "error: option --port needs PATH"},
        {{"--area", "1", "2", "3"}, "error: option --area needs S N W E"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + ' ';
        EXPECT_EQ(parsed(c.args), c.expected) << line;
    }
}

TEST(OptionParserTest, AnswersForTheLastOrEveryOccurrence)
{
    const std::vector<std::string> args{"--port", "a", "--port=b", "--area", "1", "2", "3", "4"};
    const auto outcome = parseOptions(kTable, args);
    ASSERT_TRUE(outcome.arguments);
    EXPECT_EQ(outcome.arguments->value("port"), "b");
    EXPECT_EQ(outcome.arguments->values("port"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(outcome.arguments->valuesOfLast("area"), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_FALSE(outcome.arguments->has("yes"));
    EXPECT_EQ(outcome.arguments->value("yes"), std::nullopt);
}

TEST(OptionParserTest, HelpLinesStayWithinTheWidthAndAligned)
{
    const std::vector<OptionSpec> table = {
        {"key-file", "PATH",
         "the key file for receivers that demand authentication (default: the setting of the program)"},
        {"a-very-long-option-name", "VALUE", "short"},
        {"yes", "", "answer Yes"},
    };
    const std::string text = optionHelp(table, 60);
    EXPECT_EQ(text,
              "  --key-file PATH  the key file for receivers that demand\n"
              "                   authentication (default: the setting of\n"
              "                   the program)\n"
              "  --a-very-long-option-name VALUE\n"
              "                   short\n"
              "  --yes            answer Yes\n");
    EXPECT_EQ(wrapText("one two three", 0, 7), "one two\nthree");
    EXPECT_EQ(wrapText("one two three", 4, 9), "one\n    two\n    three");  // the first line starts at 4 as well
    EXPECT_EQ(wrapText("unbreakable-word x", 2, 5), "unbreakable-word\n  x");
}

}  // namespace
}  // namespace rigwell
