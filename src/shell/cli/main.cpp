/*
 * Turns the command line into one run of a command and an exit status. Control goes from main
 * through runCli to dispatch, which takes the first word as a command, then the first two words as
 * a command within a group, and gives the remaining arguments to runCommand for the option and
 * operand checks. Lookups hand out pointers into the registry behind cliCommands, so it must be
 * filled before them and not grow while they are in use. With RIGWELL_CLI_HELPER defined, a
 * command line whose first word no command here starts with goes to the helper program, --version
 * alone excepted.
 */
#include "shell/cli/CliCommand.h"

#include "base/GuardedMain.h"
#include "platform/StandardOutput.h"

#ifdef RIGWELL_CLI_HELPER
#include "platform/RuntimeLibrary.h"
#endif

#include <algorithm>
#include <cstring>
#include <iostream>

namespace rigwell::cli {

std::vector<CliCommand>& cliCommands()
{
    // A local static is built on the first call, so commands can be added during static
    // initialisation, whatever order the source files are initialised in.
    static std::vector<CliCommand> commands;
    return commands;
}

}  // namespace rigwell::cli

namespace {

const rigwell::cli::CliCommand* findCommand(const std::string& name)
{
    for (const rigwell::cli::CliCommand& c : rigwell::cli::cliCommands())
        if (c.name == name)
            return &c;
    return nullptr;
}

using rigwell::cli::CliCommand;
using rigwell::cli::cliCommands;

constexpr std::size_t kHelpWidth = 80;

std::string firstWord(const std::string& name)
{
    // For a name without a space find() gives npos and substr() takes it whole: "port list" and
    // "port" both give "port".
    return name.substr(0, name.find(' '));
}

// An empty group selects every command. Pointers are sorted, not the commands, so the registry
// keeps its own order.
std::vector<const CliCommand*> sortedCommands(const std::string& group = {})
{
    std::vector<const CliCommand*> list;
    for (const CliCommand& c : cliCommands())
        if (group.empty() || firstWord(c.name) == group)
            list.push_back(&c);
    std::sort(list.begin(), list.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    return list;
}

void printCommandList(std::ostream& out, const std::vector<const CliCommand*>& commands)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const CliCommand* c : commands)
        rows.emplace_back(c->name, c->summary);
    out << "Commands:\n" << rigwell::twoColumns(rows, kHelpWidth);
}

void printUsage(std::ostream& out)
{
    out << "Usage: rigwell-cli COMMAND [OPTION]... [ARGUMENT]...\n"
           "Work with application files and receivers from scripts.\n\n";
    printCommandList(out, sortedCommands());
    const rigwell::OptionSpec general[] = {
        {"help", "", "show this text; rigwell-cli COMMAND --help shows a command's usage and options"},
        {"version", "", "show the version"},
    };
    out << "\nOptions:\n" << rigwell::optionHelp(general, kHelpWidth);
}

void printGroupUsage(std::ostream& out, const std::string& group)
{
    out << "Usage: rigwell-cli " << group << " COMMAND [OPTION]... [ARGUMENT]...\n\n";
    printCommandList(out, sortedCommands(group));
    out << "\nrigwell-cli " << group << " COMMAND --help shows a command's usage and options.\n";
}

std::string usageLine(const CliCommand& c)
{
    return rigwell::wrapText("Usage: rigwell-cli " + c.name + (c.synopsis.empty() ? "" : " " + c.synopsis), 8, kHelpWidth);
}

void printCommandHelp(std::ostream& out, const CliCommand& c)
{
    out << usageLine(c) << '\n' << rigwell::wrapText(c.summary, 0, kHelpWidth) << "\n\nOptions:\n";
    std::vector<rigwell::OptionSpec> options = c.options;
    options.push_back({"help", "", "show this text"});
    out << rigwell::optionHelp(options, kHelpWidth);
}

int usageError(const CliCommand& c, const std::string& error, std::ostream& err)
{
    err << "rigwell-cli " << c.name << ": " << error << '\n'
        << usageLine(c) << "\nTry 'rigwell-cli " << c.name << " --help' for more information.\n";
    return c.troubleStatus;
}

}  // namespace

int rigwell::cli::usageError(const std::string& command, const std::string& error, CliStreams& io)
{
    const CliCommand* c = findCommand(command);
    // The leading :: reaches the overload in the unnamed namespace; a plain usageError here would
    // find only the functions of rigwell::cli. An unregistered name has no troubleStatus to take,
    // hence the 1.
    return c == nullptr ? 1 : ::usageError(*c, error, io.err);
}

namespace {

int runCommand(const CliCommand& c, const std::vector<std::string>& args)
{
    rigwell::cli::CliStreams io{std::cin, std::cout, std::cerr};
    const rigwell::ParseOutcome parsed = rigwell::parseOptions(c.options, args);
    if (!parsed.arguments)
        return usageError(c, parsed.error, io.err);
    // Help comes before the operand counts, so that COMMAND --help works without the operands the
    // command needs.
    if (parsed.arguments->help) {
        printCommandHelp(io.out, c);
        return 0;
    }
    const auto& operands = parsed.arguments->operands;
    if (operands.size() < c.minOperands)
        return usageError(c, "missing operand", io.err);
    // The first surplus operand is the one named: with maxOperands 2 and three operands, index 2
    // is the third.
    if (operands.size() > c.maxOperands)
        return usageError(c, "extra operand \"" + operands[c.maxOperands] + '"', io.err);
    return c.run(*parsed.arguments, io);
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
    // Control comes back only when the helper couldn't be started in this process's place, so the
    // lines below are the failure path.
    const std::string why = rigwell::runInPlace(path, argv);
    std::cerr << "rigwell-cli: cannot run " << path << ": " << why << '\n';
    return 1;
}
#endif

// The status of the command line; `trouble` is set to the status a write error is to give.
int dispatch(const std::vector<std::string>& args, int& trouble)
{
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
    // A command named by one word wins over a group of the same name. Its troubleStatus is stored
    // before it runs, so that runCli has it for a write error found afterwards.
    if (const CliCommand* c = findCommand(args[0])) {
        trouble = c->troubleStatus;
        return runCommand(*c, {args.begin() + 1, args.end()});
    }
    const std::string& group = args[0];
    if (sortedCommands(group).empty()) {
        std::cerr << "rigwell-cli: unknown command \"" << group << "\" (see rigwell-cli --help)\n";
        return 1;
    }
    if (args.size() >= 2) {
        // Grouped commands are registered under both words, so "port" followed by "list" is looked
        // up as "port list", and the command's own arguments start at the third word.
        if (const CliCommand* c = findCommand(group + ' ' + args[1])) {
            trouble = c->troubleStatus;
            return runCommand(*c, {args.begin() + 2, args.end()});
        }
        if (args[1] == "--help" || args[1] == "-h") {
            printGroupUsage(std::cout, group);
            return 0;
        }
        std::cerr << "rigwell-cli " << group << ": unknown command \"" << args[1] << "\"\n";
    }
    // Reached by a group name alone and by an unknown second word; both are errors, so the usage
    // goes to standard error, unlike the --help case above.
    printGroupUsage(std::cerr, group);
    return 1;
}

int runCli(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef RIGWELL_CLI_HELPER
    // Comparing first words keeps a whole group here as soon as one of its commands is here, so an
    // unknown second word is reported by this program and not by the helper. An empty command line
    // counts as not here.
    const bool here = !args.empty() && std::any_of(cliCommands().begin(), cliCommands().end(),
                                                   [&](const auto& c) { return firstWord(c.name) == args[0]; });
    if (!here && !(args.size() == 1 && args[0] == "--version"))
        return runHelper(argv);
#endif
    // A failed write to standard output (a full disk, a closed pipe) must not pass for success.
    rigwell::StandardOutput output;
    // The status for a write error when no command was found, as with --help or --version;
    // dispatch replaces it once it has a command.
    int trouble = 1;
    const int status = dispatch(args, trouble);
    // Checked after dispatch, when the output is complete. A write error overrides the command's
    // status, even one of success.
    if (const int error = output.finish(); error != 0) {
        std::cerr << "rigwell-cli: write error: " << std::strerror(error) << '\n';
        return trouble;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    return rigwell::runGuarded("rigwell-cli", std::cerr, [&] { return runCli(argc, argv); });
}
