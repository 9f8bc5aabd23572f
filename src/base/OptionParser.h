#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// One long option of a program or command: "--name", "--name VALUE" or "--name=VALUE". An option
// with values > 1 takes that many arguments ("--area SOUTH NORTH WEST EAST"). An optional value can
// only be given as "--name=VALUE" (as getopt_long has it), so "--name" alone never takes the next
// argument.
struct OptionSpec {
    std::string name;       // without the dashes
    std::string valueName;  // "PATH"; empty for an option without a value
    std::string help;       // what it does, for --help
    int values = 1;         // arguments it takes when it has a value name
    bool optionalValue = false;
};

struct GivenOption {
    std::string name;
    std::vector<std::string> values;
};

struct ParsedArguments {
    std::vector<std::string> operands;
    std::vector<GivenOption> options;  // in the order given
    bool help = false;                 // --help (or -h) was given

    bool has(std::string_view name) const;
    // The value of the last occurrence (its first value), if the option was given.
    std::optional<std::string> value(std::string_view name) const;
    // The first value of every occurrence, in order.
    std::vector<std::string> values(std::string_view name) const;
    // Every value of the last occurrence.
    std::vector<std::string> valuesOfLast(std::string_view name) const;
};

struct ParseOutcome {
    std::optional<ParsedArguments> arguments;
    std::string error;  // "unknown option --bogus", when arguments is empty
};

// Long options as GNU programs take them, from a table: "--name=value" and "--name value" alike,
// options and operands in any order, "--" ends the options, "-" alone is an operand (standard input),
// and so is an argument that looks like a negative number ("-33.5"). "--help" and "-h" set help.
// Names are matched whole: no abbreviations, so that a new option never changes what a script meant.
ParseOutcome parseOptions(std::span<const OptionSpec> table, std::span<const std::string> args);

// Text that starts at column indent, wrapped at blanks to lines of at most width columns; the lines
// after the first are indented by indent blanks (a word longer than a line stays whole).
std::string wrapText(std::string_view text, std::size_t indent, std::size_t width);

// The "Options:" lines of a help text: "  --name VALUE   help", help aligned and wrapped within width.
std::string optionHelp(std::span<const OptionSpec> table, std::size_t width = 80);

// Aligned two-column lines ("  term   description"), descriptions wrapped within width.
std::string twoColumns(const std::vector<std::pair<std::string, std::string>>& rows, std::size_t width = 80);

}  // namespace rigwell
