/*
 * Finds the command named by the first argument and runs it with the arguments that follow.
 * Commands are looked up in the table behind cliCommands, which must be filled before main looks
 * into it. In a build with a helper program, what this table does not hold is handed over with the
 * original argv.
 */
#include "shell/cli/CliCommand.h"

#include "base/GuardedMain.h"

#ifdef RIGWELL_CLI_HELPER
#include "platform/RuntimeLibrary.h"
#endif

#include <algorithm>
#include <iostream>

namespace rigwell::cli {

std::vector<CliCommand>& cliCommands()
{
    // Built on first use, so a registration object at namespace scope can reach it during
    // start-up, whatever the order in which the source files are initialised.
    static std::vector<CliCommand> commands;
    return commands;
}

}  // namespace rigwell::cli

namespace {

void printUsage(std::ostream& out)
{
    // Sorted in a copy, which leaves the table itself in its own order.
    auto commands = rigwell::cli::cliCommands();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.usage < b.usage; });
    out << "Usage: rigwell-cli COMMAND [ARGS...]\n\nCommands:\n";
    for (const auto& c : commands)
        out << "  " << c.usage << '\n';
    out << "\n  --help       show this text\n  --version    show the version\n";
}

#ifdef RIGWELL_CLI_HELPER
// This program holds the commands that need neither PROJ, OpenSSL nor Qt, so that they start as
// fast as the file they read allows; every other command, and the usage that names them all, is
// the helper program's, which runs in this one's place.
int runHelper(char** argv)
{
    const std::string path = rigwell::helperProgramPath(RIGWELL_CLI_HELPER, RIGWELL_CLI_HELPER_FOLDER);
    if (path.empty()) {
        std::cerr << "rigwell-cli: " << RIGWELL_CLI_HELPER << " is not installed beside rigwell-cli nor in "
                  << RIGWELL_CLI_HELPER_FOLDER << '\n';
        return 1;
    }
    // A return means the helper did not take over, and the text says why.
    const std::string why = rigwell::runInPlace(path, argv);
    std::cerr << "rigwell-cli: cannot run " << path << ": " << why << '\n';
    return 1;
}
#endif

int runCli(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef RIGWELL_CLI_HELPER
    // The empty test comes first because args[0] needs an element. Without arguments the result is
    // false and the helper takes over.
    const bool here = !args.empty() && std::any_of(rigwell::cli::cliCommands().begin(), rigwell::cli::cliCommands().end(),
                                                   [&](const auto& c) { return c.name == args[0]; });
    // Only a lone --version is answered here; with a further argument it goes to the helper.
    if (!here && !(args.size() == 1 && args[0] == "--version"))
        return runHelper(argv);
#endif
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
