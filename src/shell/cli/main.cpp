#include "shell/cli/CliCommand.h"

#include "base/GuardedMain.h"

#include <algorithm>
#include <iostream>

namespace rigwell::cli {

std::vector<CliCommand>& cliCommands()
{
    static std::vector<CliCommand> commands;
    return commands;
}

}  // namespace rigwell::cli

namespace {

void printUsage(std::ostream& out)
{
    auto commands = rigwell::cli::cliCommands();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.usage < b.usage; });
    out << "Usage: rigwell-cli COMMAND [ARGS...]\n\nCommands:\n";
    for (const auto& c : commands)
        out << "  " << c.usage << '\n';
    out << "\n  --help       show this text\n  --version    show the version\n";
}

int runCli(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(std::cerr);
        return 1;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        printUsage(std::cout);
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "rigwell-cli " << RIGWELL_VERSION << '\n';
        return 0;
    }
    for (const auto& c : rigwell::cli::cliCommands()) {
        if (c.name == args[0]) {
            rigwell::cli::CliStreams io{std::cin, std::cout, std::cerr};
            return c.run(std::vector<std::string>(args.begin() + 1, args.end()), io);
        }
    }
    std::cerr << "rigwell-cli: unknown command \"" << args[0] << "\" (see rigwell-cli --help)\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    return rigwell::runGuarded("rigwell-cli", std::cerr, [&] { return runCli(argc, argv); });
}
