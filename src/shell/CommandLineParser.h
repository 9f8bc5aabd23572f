#pragma once

#include "shell/CommandLineOptions.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace rigwell {

class CommandLineFileReader;
class Dialogs;

// Makes CommandLineOptions from the program's arguments (one argv element is one argument) and from
// argument files, then runs the checks that follow parsing. Every warning is a box without owner
// through Dialogs (caption "Rigwell", warning icon); when an echo stream is given it is also written
// there as "Rigwell: text", because these warnings come before any window exists.
class CommandLineParser {
public:
    // Arguments after the eighth are ignored.
    static constexpr std::size_t kMaxArguments = 8;
    // Longer lines of an argument file are refused rather than cut into a different name.
    static constexpr std::size_t kMaxArgumentFileLine = 1023;
    // Argument files may name argument files; this bounds a file that names itself.
    static constexpr int kMaxArgumentFileDepth = 8;

    CommandLineParser(Dialogs& dialogs, const CommandLineFileReader& files, std::ostream* echo = nullptr);

    // args: the arguments after the program name.
    CommandLineOptions parse(const std::vector<std::string>& args);

    // The text of --help.
    static std::string usage();

private:
    enum class Source { CommandLine, ArgumentFile };

    // depth: 0 for the command line, n for a line of the n-th nested argument file.
    bool processArgument(const std::string& argument, Source source, int depth, CommandLineOptions& options);
    bool readArgumentFile(const std::string& path, int depth, CommandLineOptions& options);
    void check(CommandLineOptions& options);
    void warn(const std::string& text);
    void warnInvalid(const std::string& argument);

    Dialogs& dialogs_;
    const CommandLineFileReader& files_;
    std::ostream* echo_;
};

}  // namespace rigwell
