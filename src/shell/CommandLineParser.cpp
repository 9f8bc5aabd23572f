/*
 * Turns program arguments into a CommandLineOptions and checks that the chosen modes have the file
 * names they need. parse() trims each argument and gives it to processArgument(), which treats it
 * as an argument file, an entry of kOptions or the name of the input file. Argument files come
 * back into processArgument() line by line through readArgumentFile(), with a depth that bounds
 * the nesting. All levels write into the same options object, so a later value replaces an earlier
 * one, except for ports, which add up. check() has to run last, because it derives missing names
 * from values that may arrive in any order.
 */
#include "shell/CommandLineParser.h"

#include "base/OptionParser.h"

#include "base/Dialogs.h"
#include "base/TextHelpers.h"
#include "shell/CommandLineFileReader.h"
#include "base/RegularFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <string_view>

namespace rigwell {

namespace {

// Only the option name is compared without regard to case: "/CFG=Site" matches "/cfg=", and the
// caller cuts "Site" from the untouched argument.
bool startsWithAnyCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Removes one leading quote only. On the command line the closing quote is already gone, cut by
// trimmedArgument(); lines of an argument file do not pass through that step.
std::string unquoted(std::string_view value)
{
    if (!value.empty() && value.front() == '"')
        value.remove_prefix(1);
    return std::string(value);
}

// ".cfg" is appended unless the name already ends in a dot and three characters; ".dc" unless it ends
// in a dot and two. Nothing is appended to an empty value.
std::string withExtension(std::string name, std::string_view extension)
{
    // For ".cfg" the tail is 4, so the fourth character from the end decides: "site.v10" has its
    // dot there and stays, while "site.v1" becomes "site.v1.cfg". The size test comes first, so a
    // name shorter than the extension is not indexed out of range.
    const std::size_t tail = extension.size();  // the dot and the characters after it
    if (name.empty() || (name.size() >= tail && name[name.size() - tail] == '.'))
        return name;
    return name + std::string(extension);
}

// The name as an absolute path. "." and empty steps are dropped; ".." is kept, because what it means
// depends on symbolic links. A name that cannot be made absolute is used unchanged.
std::string absolutePath(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(name, error);
    if (error)
        return name;
    // The path is rebuilt from its root, so the result stays absolute: "./site" in /home/ann first
    // becomes "/home/ann/./site" and leaves here as "/home/ann/site". A trailing slash gives an
    // empty step and disappears too.
    std::filesystem::path out = path.root_path();
    for (const auto& step : path.relative_path())
        if (!step.empty() && step != ".")
            out /= step;
    return out.string();
}

// The one file name that is made absolute; the values of the other file options only get their
// extension. An empty name keeps the input file set before, any other name replaces it.
void setInputFile(std::string_view name, CommandLineOptions& options)
{
    const std::string unquotedName = unquoted(name);
    if (unquotedName.empty())
        return;
    options.inputFile = withExtension(absolutePath(unquotedName), ".cfg");
}

// folder/name-before-the-first-dot + suffix, for the names the batch modes derive from one another.
std::string derivedName(const std::string& path, std::string_view suffix)
{
    // The folder is split off first, so that dots in folder names do not count:
    // "/data/job.v2/site.a.dc" with "_Original.blb" gives "/data/job.v2/site_Original.blb". The
    // folder keeps its final slash; a path without one gets no folder.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    return folder + name + std::string(suffix);
}

using Apply = void (*)(CommandLineOptions& options, const std::string& value, bool fromCommandLine);

// One row of the option table. The handlers are lambdas without captures, which is what lets them
// convert to the plain function pointer Apply; anything they need must come through their
// parameters.
struct Option {
    std::string_view name;
    bool prefix;  // exact options must equal the whole argument; prefix options carry a value
    Apply apply;
};

// Searched from the top, and the first match wins. The "=" belongs to the name of a prefix option,
// which keeps "/cfg=" from also taking "/cfg2=". Handlers get the value with its leading quote
// already removed, and an empty string for exact options.
const std::array kOptions{
    Option{"/editonly", false, [](CommandLineOptions& o, const std::string&, bool) { o.editOnly = true; }},
    Option{"/1050CSIB", false, [](CommandLineOptions& o, const std::string&, bool) { o.newCsib = true; }},
    Option{"/applyonly", false, [](CommandLineOptions& o, const std::string&, bool) { o.applyOnly = true; }},
    Option{"/pages=", true,
           [](CommandLineOptions& o, const std::string& value, bool fromCommandLine) {
               // Letters, then optionally a space and a quoted input file name.
               const std::size_t space = value.find(' ');
               // Without a space, find() returns npos and substr() takes the whole value. For
               // /pages=b "/home/ann/site.cfg" as one argument, the letters are "b" and the rest
               // goes to setInputFile(), which drops the opening quote.
               const std::string letters = value.substr(0, space);
               // The letters were always lower case on the command line; only file names keep case.
               o.pages = fromCommandLine ? lowerCase(letters) : letters;
               if (space != std::string::npos)
                   setInputFile(std::string_view(value).substr(space + 1), o);
           }},
    Option{"/getconfig", false, [](CommandLineOptions& o, const std::string&, bool) { o.getConfig = true; }},
    Option{"/DCIn_BlobAndConfigOut", false, [](CommandLineOptions& o, const std::string&, bool) { o.dcIn = true; }},
    Option{"/CFGIn_BlobOut", false, [](CommandLineOptions& o, const std::string&, bool) { o.cfgIn = true; }},
    Option{"/BlobsAndCFGsIn_CFGOut", false, [](CommandLineOptions& o, const std::string&, bool) { o.blobsIn = true; }},
    Option{"/internalonly", false, [](CommandLineOptions& o, const std::string&, bool) { o.internalOnly = true; }},
    Option{"/reportonly", false, [](CommandLineOptions& o, const std::string&, bool) { o.reportOnly = true; }},
    Option{"/nonotepad", false, [](CommandLineOptions& o, const std::string&, bool) { o.noNotepad = true; }},
    Option{"/dc=", true,
           [](CommandLineOptions& o, const std::string& v, bool) { o.dcFile = withExtension(v, ".dc"); }},
    Option{"/reportname=", true,
           [](CommandLineOptions& o, const std::string& v, bool) { o.reportName = withExtension(v, ".txt"); }},
    Option{"/GeoidSubgrid=", true,
           [](CommandLineOptions& o, const std::string& v, bool) {
               o.geoidSubgridFile = withExtension(v, ".sgd");
               // Follows the value, so a later /GeoidSubgrid= without one clears both the name and
               // the flag, and check() then no longer asks for /1050CSIB.
               o.geoidSubgridGiven = !v.empty();
           }},
    Option{"/cfg=", true,
           [](CommandLineOptions& o, const std::string& v, bool) { o.cfgFile = withExtension(v, ".cfg"); }},
    Option{"/cfg2=", true,
           [](CommandLineOptions& o, const std::string& v, bool) { o.cfg2File = withExtension(v, ".cfg"); }},
    Option{"/cfg3=", true,
           [](CommandLineOptions& o, const std::string& v, bool) { o.cfg3File = withExtension(v, ".cfg"); }},
    Option{"/blob1=", true,
           [](CommandLineOptions& o, const std::string& v, bool) { o.blob1File = withExtension(v, ".blb"); }},
    Option{"/blob2=", true,
           [](CommandLineOptions& o, const std::string& v, bool) {
               o.blob2File = withExtension(v, ".blb");
               // Set even for an empty value, so that giving the option can be told apart from
               // blob2File being filled in by check().
               o.blob2Given = true;
           }},
    Option{"/port=", true,
           [](CommandLineOptions& o, const std::string& v, bool) {
               if (!v.empty())
                   o.ports.push_back(v);
           }},
};

// Kept out of kOptions because it needs the nesting depth and the reader, which an Apply function
// does not get.
constexpr std::string_view kArgumentFileOption = "/argsfile=";

// On the command line, arguments lose trailing blanks and double quotes, as they always did when the
// program cut its command line itself.
std::string trimmedArgument(std::string argument)
{
    // Blanks and quotes are cut in any mixture: /cfg="my site" followed by a blank becomes
    // /cfg="my site, and unquoted() later removes the opening quote. An argument made of nothing
    // else ends up empty, which processArgument() accepts and ignores.
    while (!argument.empty() && (argument.back() == ' ' || argument.back() == '"'))
        argument.pop_back();
    return argument;
}

}  // namespace

// The dialogs and the file reader are held by reference, the echo stream by pointer, so they must
// outlive the parser. A null echo means that warnings go to the dialogs alone.
CommandLineParser::CommandLineParser(Dialogs& dialogs, const CommandLineFileReader& files, std::ostream* echo)
    : dialogs_(dialogs), files_(files), echo_(echo)
{
}

CommandLineOptions CommandLineParser::parse(const std::vector<std::string>& args)
{
    CommandLineOptions options;
    const std::size_t count = std::min(args.size(), kMaxArguments);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string argument = trimmedArgument(args[i]);
        if (!processArgument(argument, Source::CommandLine, 0, options)) {
            // Named once more: for an argument file this is the argument that named it.
            warnInvalid(argument);
            options.ok = false;
            break;
        }
    }
    // Runs even after a refused argument, so a second, different warning can follow. It can only
    // clear ok, so the earlier failure stands.
    check(options);
    return options;
}

// Handles one argument, or one line of an argument file, and returns false when the whole parse
// must stop. The order of the tests matters: options are tried before paths, so "/dc=/data/site"
// is an option although it holds a second slash.
bool CommandLineParser::processArgument(const std::string& argument, Source source, int depth,
                                        CommandLineOptions& options)
{
    if (argument.empty())
        return true;
    // "--name" is another spelling of "/name"; a lone "-x" is no file name a user means to open.
    const bool dashed = argument.starts_with("--");
    if (!dashed && argument.size() > 1 && argument.front() == '-') {
        warnInvalid(argument);
        return false;
    }
    // From here on "--name" and "/name" are the same text. Warnings still quote the argument as it
    // was given.
    const std::string spelled = dashed ? "/" + argument.substr(2) : argument;
    if (spelled.front() != '/') {
        setInputFile(spelled, options);
        return true;
    }

    if (startsWithAnyCase(spelled, kArgumentFileOption)) {
        // With a limit of 8, a file that names itself is read eight times: its lines run at depths
        // 1 to 8, and the /argsfile= met at depth 8 is refused. The false then passes up through
        // every open level and ends the parse.
        if (depth >= kMaxArgumentFileDepth) {
            warnInvalid(argument);
            return false;
        }
        return readArgumentFile(unquoted(std::string_view(spelled).substr(kArgumentFileOption.size())), depth + 1,
                                options);
    }

    const bool fromCommandLine = source == Source::CommandLine;
    // Exact options: the command line was always lower-cased before matching, so option names with
    // capitals match only in an argument file. Values keep their case: Linux file names depend on it.
    const std::string exactKey = fromCommandLine ? lowerCase(spelled) : spelled;
    for (const Option& option : kOptions) {
        if (option.prefix ? startsWithAnyCase(spelled, option.name) : exactKey == option.name) {
            const std::string value = option.prefix ? unquoted(std::string_view(spelled).substr(option.name.size()))
                                                    : std::string();
            option.apply(options, value, fromCommandLine);
            return true;
        }
    }

    // "/home/ann/site.cfg" is a path, not an option.
    if (!dashed && spelled.find('/', 1) != std::string::npos) {
        setInputFile(spelled, options);
        return true;
    }
    // Also reached by a lone "/" and by a "--" argument that matches no option, even if it
    // contains a slash.
    warnInvalid(argument);
    return false;
}

// Feeds the lines of one file to processArgument() at the given depth. False means a line was
// refused; options set by earlier lines stay set.
bool CommandLineParser::readArgumentFile(const std::string& path, int depth, CommandLineOptions& options)
{
    const std::optional<std::string> text = files_.read(path);
    if (!text) {
        warn("Unable to open file: \"" + path + "\"" + nonRegularFileNote(nonRegularFileKind(path)));
        // An unreadable file is only a warning: the remaining arguments are still processed and ok
        // stays true.
        return true;
    }
    std::size_t position = 0;
    while (position < text->size()) {
        const std::size_t end = text->find('\n', position);
        std::string line = text->substr(position, end == std::string::npos ? std::string::npos : end - position);
        // Moves past the line break, or to the end of the text when the last line has none, which
        // ends the loop.
        position = end == std::string::npos ? text->size() : end + 1;
        // Files with CR LF line ends are accepted. The CR goes before the length test, so a line
        // of exactly 1023 characters passes with either line end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.size() > kMaxArgumentFileLine) {
            warnInvalid(line);
            return false;
        }
        if (!processArgument(line, Source::ArgumentFile, depth, options))
            return false;
    }
    return true;
}

// The first failure returns at once, so at most one warning comes from here. Names given by the
// user are kept; only empty ones are derived.
void CommandLineParser::check(CommandLineOptions& options)
{
    auto fail = [&](const char* text) {
        warn(text);
        options.ok = false;
    };

    // Comes before the other checks because it can fill in cfgFile, which they test.
    // "/data/site.dc" gives "/data/site.cfg", "/data/site_Original.blb" and
    // "/data/site_Adjusted.blb". A derived blob2File leaves blob2Given false.
    if (options.dcIn) {
        if (options.dcFile.empty())
            return fail("A DC filename to input must be provided for DCIn_BlobAndConfigOut command line option");
        if (options.cfgFile.empty())
            options.cfgFile = derivedName(options.dcFile, ".cfg");
        if (options.blob1File.empty())
            options.blob1File = derivedName(options.dcFile, "_Original.blb");
        if (options.blob2File.empty())
            options.blob2File = derivedName(options.dcFile, "_Adjusted.blb");
    }
    if (options.reportOnly && options.cfgFile.empty())
        return fail("You must specify an input CFG file on the command line to generate a report.");
    if (options.cfgIn) {
        if (options.cfgFile.empty())
            return fail("A CFG filename for input must be provided for CFGIn_BlobOut command line option");
        if (options.blob1File.empty())
            options.blob1File = derivedName(options.cfgFile, ".blb");
    }
    // The reverse of the step above: here blob1File is the required input and the CFG name is
    // derived from it, "/data/site.blb" giving "/data/site.cfg".
    if (options.blobsIn) {
        if (options.blob1File.empty())
            return fail("A Coordinate System filename for input must be provided for PMO BlobsAndCFGsIn_CFGOut "
                        "command line option");
        if (options.cfgFile.empty())
            options.cfgFile = derivedName(options.blob1File, ".cfg");
    }
    if (options.geoidSubgridGiven && !options.newCsib)
        return fail("Internal Error: 10.50 (new) CSIB support must be enabled on command line for embedded geoid "
                    "grids.");
}

void CommandLineParser::warn(const std::string& text)
{
    // Standard error first: it is there at once, while the box waits for its OK.
    if (echo_) {
        *echo_ << kMainWindowTitle << ": " << text << '\n';
        echo_->flush();
    }
    dialogs_.message({text, kMainWindowTitle, MessageIcon::Warning, MessageButtons::Ok, MessageAnswer::Ok});
}

void CommandLineParser::warnInvalid(const std::string& argument)
{
    warn("Invalid command line parameter \"" + argument + "\"");
}

std::string CommandLineParser::usage()
{
    // Written by hand and not built from kOptions, so a new option has to be added in both places.
    // --help and --version have no entry in kOptions; parse() would refuse them, so they must be
    // handled before it is called.
    const std::vector<std::pair<std::string, std::string>> options = {
        {"/editonly", "only the configuration file window; closing it ends the program"},
        {"/applyonly", "opened files are applied in the receiver, not stored there"},
        {"/pages=LETTERS", "only the pages of these record types (\"b\" is type 1, ...)"},
        {"/internalonly", "internal features"},
        {"/reportonly", "write the report of the /cfg= file without a window, then end"},
        {"/nonotepad", "with /reportonly: do not open the report in the text viewer"},
        {"/reportname=FILE", "report file name (\".txt\" added)"},
        {"/getconfig", "batch mode: DC file to application file"},
        {"/dc=FILE", "DC file of the batch modes (\".dc\" added)"},
        {"/cfg=FILE, /cfg2=FILE, /cfg3=FILE", "application files (\".cfg\" added)"},
        {"/blob1=FILE, /blob2=FILE", "CSIB files of the batch modes (\".blb\" added)"},
        {"/GeoidSubgrid=FILE", "geoid subgrid to embed in the batch modes (\".sgd\" added)"},
        {"/argsfile=FILE", "read further arguments from FILE, one per line, unchanged"},
        {"--port=PATH", "offer this serial device or network port as well (may be repeated)"},
        {"--help", "show this text and end"},
        {"--version", "show the version and end"},
    };
    return "Usage: rigwell [OPTION]... [FILE]\n\n" +
           wrapText("Opens FILE, an application file (\".cfg\" is added when the name has no three-letter extension), "
                    "in the configuration file window, or writes a report or runs a batch conversion without a "
                    "window. Every option may be written /name or --name. At most 8 arguments are read. An argument "
                    "that starts with \"/\", is no option and holds a further \"/\" is a path: the FILE.",
                    0, 80) +
           "\n\n" + twoColumns(options, 80) +
           "\nThese options are recognised only in an argument file, with their capitals:\n"
           "  /1050CSIB  /DCIn_BlobAndConfigOut  /CFGIn_BlobOut  /BlobsAndCFGsIn_CFGOut\n";
}

}  // namespace rigwell
