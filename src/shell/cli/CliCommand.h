#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace rigwell::cli {

// Standard streams of one command run; tests of the command functions can pass string streams.
struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using CliHandler = std::function<int(const std::vector<std::string>& args, CliStreams& io)>;

struct CliCommand {
    std::string name;   // first word on the command line: "dump", "cs", ...
    std::string usage;  // one line for --help, without the program name
    CliHandler run;
};

// Each command group's source file registers its commands with a static CliRegistration.
std::vector<CliCommand>& cliCommands();

struct CliRegistration {
    explicit CliRegistration(CliCommand command) { cliCommands().push_back(std::move(command)); }
};

}  // namespace rigwell::cli
