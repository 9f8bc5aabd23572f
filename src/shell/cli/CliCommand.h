#pragma once

#include "base/OptionParser.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <vector>

namespace rigwell::cli {

// Standard streams of one command run; tests of the command functions can pass string streams.
struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using CliHandler = std::function<int(const ParsedArguments& args, CliStreams& io)>;

constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

// One command: its name, its option table and the operands it takes. The command line is parsed
// and checked against them (and --help answered) before run is called, so a handler sees only
// options of its table and an operand count within its limits.
struct CliCommand {
    std::string name;      // "dump"; "cs csib" for a sub-command of the group "cs"
    std::string synopsis;  // what follows the name in the usage line: "[--yes] IN OUT"
    std::string summary;   // what it does, for --help
    std::vector<OptionSpec> options;
    std::size_t minOperands = 0;
    std::size_t maxOperands = 0;  // kAnyCount: no limit
    CliHandler run;
    int troubleStatus = 1;  // the exit status of a usage or write error (diff has 2)
};

// Each command group's source file registers its commands with a static CliRegistration.
std::vector<CliCommand>& cliCommands();

// Says on io.err what was wrong with the command line of the named command, with its usage line and
// where to learn more; returns the command's trouble status.
int usageError(const std::string& command, const std::string& error, CliStreams& io);

struct CliRegistration {
    explicit CliRegistration(CliCommand command) { cliCommands().push_back(std::move(command)); }
};

}  // namespace rigwell::cli
