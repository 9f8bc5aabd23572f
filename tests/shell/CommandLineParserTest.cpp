/*
 * Feeds command lines to CommandLineParser and compares the options and the warnings it leaves
 * behind. Most tests are tables of rows: expectCases parses a row, flattens the options into one
 * line of text with summary(), and compares that line and the dialog texts with the row. Argument
 * files come from an in-memory map, so parsing needs no disk, while the last test runs the real
 * CommandLineFileReader on a temporary folder. Dialogs, files and the echo stream belong to the
 * fixture and are shared by the parses within one test, so the recorded dialogs are cleared before
 * each row.
 */
#include "shell/CommandLineFileReader.h"
#include "shell/CommandLineParser.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace rigwell {
namespace {

// Paths are matched as exact strings, so a row also shows which path the parser asked for:
// "/ARGSFILE=\"last" succeeds only if the quote is gone before the lookup. A path not in the map
// gives no value, as an unreadable file would.
class FakeFiles : public CommandLineFileReader {
public:
    std::map<std::string, std::string> texts;

    std::optional<std::string> read(const std::string& path) const override
    {
        auto it = texts.find(path);
        if (it == texts.end())
            return std::nullopt;
        return it->second;
    }
};

// Every field that differs from its default, so a case also fails when it sets something it should not.
std::string summary(const CommandLineOptions& o)
{
    std::ostringstream s;
    // Both helpers end what they write with a blank and write nothing for a default value, so
    // untouched options give an empty summary.
    auto flag = [&](bool on, const char* name) {
        if (on)
            s << name << ' ';
    };
    auto text = [&](const std::string& value, const char* name) {
        if (!value.empty())
            s << name << '=' << value << ' ';
    };
    // Inverted because ok is the one flag expected to be true by default. The order of the calls
    // from here on fixes the order of the words in the expected strings, whatever the order of the
    // arguments: "/reportonly", "/nonotepad", "/cfg=r" gives "cfg=r.cfg reportOnly noNotepad".
    flag(!o.ok, "!ok");
    text(o.inputFile, "input");
    text(o.pages, "pages");
    text(o.dcFile, "dc");
    text(o.cfgFile, "cfg");
    text(o.cfg2File, "cfg2");
    text(o.cfg3File, "cfg3");
    text(o.blob1File, "blob1");
    text(o.blob2File, "blob2");
    text(o.reportName, "reportName");
    text(o.geoidSubgridFile, "geoid");
    // Reported apart from the name, since "/blob2=" sets the flag and leaves the name empty.
    flag(o.blob2Given, "blob2Given");
    flag(o.editOnly, "editOnly");
    flag(o.applyOnly, "applyOnly");
    flag(o.reportOnly, "reportOnly");
    flag(o.newCsib, "newCsib");
    flag(o.geoidSubgridGiven, "geoidGiven");
    flag(o.noNotepad, "noNotepad");
    flag(o.getConfig, "getConfig");
    flag(o.dcIn, "dcIn");
    flag(o.cfgIn, "cfgIn");
    flag(o.blobsIn, "blobsIn");
    flag(o.internalOnly, "internalOnly");
    // Ports are a list: a repeated option adds an entry, and the summary keeps their order.
    for (const auto& port : o.ports)
        s << "port=" << port << ' ';
    std::string out = s.str();
    // Drops the blank after the last word. The check is needed because pop_back on an empty string
    // is undefined.
    if (!out.empty())
        out.pop_back();
    return out;
}

std::string invalid(const std::string& argument)
{
    return "Invalid command line parameter \"" + argument + "\"";
}

struct Case {
    std::vector<std::string> args;
    std::string expected;                // summary()
    std::vector<std::string> warnings;   // in the order shown
};

class CommandLineParserTest : public ::testing::Test {
protected:
    // Each call makes a new parser, so no options carry over from an earlier row. The echo stream
    // does keep its text from call to call.
    CommandLineOptions parse(const std::vector<std::string>& args)
    {
        CommandLineParser parser(dialogs, files, &echo);
        return parser.parse(args);
    }

    void expectCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // Brackets around each argument make blanks and quotes inside it visible in the
            // failure message.
            std::string line;
            for (const auto& a : c.args)
                line += "[" + a + "] ";
            SCOPED_TRACE(line);
            dialogs.shown.clear();
            // The parse has to come before the comparison of the dialog texts, because it is what
            // produces them.
            EXPECT_EQ(summary(parse(c.args)), c.expected);
            EXPECT_EQ(dialogs.texts(), c.warnings);
        }
    }

    test::ScriptedDialogs dialogs;
    FakeFiles files;
    std::ostringstream echo;
};

TEST_F(CommandLineParserTest, CommandLineArguments)
{
    // Relative input files are expected under the folder the test runs in, so that part of the
    // expected text is worked out at run time.
    const std::string cwd = std::filesystem::current_path().string();
    // "/data/g" is the eighth argument and replaces the input files named before it. "/bogus" is
    // the ninth: had it been looked at, the row would show "!ok" and warnings.
    const std::vector<std::string> nine = {"/editonly", "a", "b", "c", "d", "e", "f", "/data/g", "/bogus"};
    // A rejected argument appears twice in the warnings here; argument files show below that the
    // two texts can differ. One argument can also carry two items: "/pages=bcd \"/data/site" sets
    // the pages and the input file.
    expectCases({
        {{}, "", {}},
        {{"/editonly", "/pages=bc"}, "pages=bc editOnly", {}},
        {{"/applyonly", "/internalonly", "/getconfig"}, "applyOnly getConfig internalOnly", {}},
        {{"/reportonly", "/nonotepad", "/cfg=r"}, "cfg=r.cfg reportOnly noNotepad", {}},
        // Extensions: appended unless the name already ends in a dot and three (".dc": two) characters.
        {{"/dc=site"}, "dc=site.dc", {}},
        {{"/dc=site.dc"}, "dc=site.dc", {}},
        {{"/reportname=out"}, "reportName=out.txt", {}},
        {{"/cfg=a.b"}, "cfg=a.b.cfg", {}},
        {{"/cfg=a.cfg", "/cfg2=b", "/cfg3=c.xyz", "/blob1=d", "/blob2=e.blb"},
         "cfg=a.cfg cfg2=b.cfg cfg3=c.xyz blob1=d.blb blob2=e.blb blob2Given", {}},
        {{"/blob2="}, "blob2Given", {}},
        {{"/GeoidSubgrid="}, "", {}},
        // Option names in any case on the command line; values keep theirs, page letters do not.
        {{"/EditOnly", "/CFG=/Data/Site", "/PAGES=BC"}, "pages=bc cfg=/Data/Site.cfg editOnly", {}},
        // A leading quote of a value goes; trailing quotes and blanks of an argument go.
        {{"/cfg=\"my site.cfg\"  "}, "cfg=my site.cfg", {}},
        // --name is /name.
        {{"--reportonly", "--cfg=/home/ann/Site", "--EDITONLY"}, "cfg=/home/ann/Site.cfg editOnly reportOnly", {}},
        {{"--port=/dev/pts/4", "/port=/dev/ttyUSB0"}, "port=/dev/pts/4 port=/dev/ttyUSB0", {}},
        // Input files: made absolute, ".cfg" appended when there is no three-letter extension.
        {{"/home/ann/site"}, "input=/home/ann/site.cfg", {}},
        {{"/home/ann/./x.CFG"}, "input=/home/ann/x.CFG", {}},
        {{"/tmp/../Site.V2.dc"}, "input=/tmp/../Site.V2.dc.cfg", {}},
        {{"site"}, "input=" + cwd + "/site.cfg", {}},
        {{"\"rel/a.cfg"}, "input=" + cwd + "/rel/a.cfg", {}},
        {{"one", "/data/two"}, "input=/data/two.cfg", {}},
        {{"/pages=bcd \"/data/site"}, "input=/data/site.cfg pages=bcd", {}},
        // Capitals of exact options are lost on the command line.
        {{"/DCIn_BlobAndConfigOut"}, "!ok", {invalid("/DCIn_BlobAndConfigOut"), invalid("/DCIn_BlobAndConfigOut")}},
        {{"/1050csib"}, "!ok", {invalid("/1050csib"), invalid("/1050csib")}},
        // Unknown options; processing stops at the first.
        {{"/bogus", "/editonly"}, "!ok", {invalid("/bogus"), invalid("/bogus")}},
        {{"/x.cfg"}, "!ok", {invalid("/x.cfg"), invalid("/x.cfg")}},
        {{"--bogus/x"}, "!ok", {invalid("--bogus/x"), invalid("--bogus/x")}},
        {{"-v"}, "!ok", {invalid("-v"), invalid("-v")}},
        // The ninth argument is ignored without a message.
        {nine, "input=/data/g.cfg editOnly", {}},
    });
}

TEST_F(CommandLineParserTest, WarningsAreWarningBoxesAndGoToTheEchoStream)
{
    parse({"/bogus"});
    // Asserted rather than expected, because the next lines index the first entry and must not run
    // on an empty list.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].caption, "Rigwell");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(echo.str(), "Rigwell: Invalid command line parameter \"/bogus\"\n"
                          "Rigwell: Invalid command line parameter \"/bogus\"\n");
}

TEST_F(CommandLineParserTest, ArgumentFiles)
{
    // Mixes both line ends and an empty line, which must all be accepted. The capitals count here:
    // the same option is refused when it stands on the command line itself.
    files.texts["dc.args"] = "/DCIn_BlobAndConfigOut\r\n\n/dc=/Data/Site.dc\n";
    files.texts["last"] = "/cfg=/data/last";  // no line end
    // The first line takes effect, the second fails on its capitals, and "/applyonly" is never
    // reached, so only editOnly is set beside "!ok".
    files.texts["lower"] = "/editonly\n/EditOnly\n/applyonly\n";
    // A file may name another file. Both fill the same options: internalOnly comes from this one,
    // newCsib and the geoid grid from the inner one.
    files.texts["outer"] = "/internalonly\n--argsfile=inner\n";
    files.texts["inner"] = "/1050CSIB\n/GeoidSubgrid=/data/Grid\n";
    // Names itself, so the parser has to give up at some point instead of reading it for ever.
    files.texts["self"] = "/argsfile=self\n";
    // The five characters of "/cfg=" put this line five over the limit.
    files.texts["long"] = "/cfg=" + std::string(CommandLineParser::kMaxArgumentFileLine, 'x') + "\n";
    files.texts["path"] = "/home/ann/Site\n/port=/dev/pts/7\n";
    // The warning quotes the line without its line end, so the newline is cut off here.
    const std::string longLine = files.texts["long"].substr(0, files.texts["long"].size() - 1);
    const std::string deepest = "Invalid command line parameter \"/argsfile=self\"";

    expectCases({
        {{"/argsfile=dc.args"}, "dc=/Data/Site.dc cfg=/Data/Site.cfg blob1=/Data/Site_Original.blb "
                                "blob2=/Data/Site_Adjusted.blb dcIn", {}},
        {{"/ARGSFILE=\"last"}, "cfg=/data/last.cfg", {}},
        {{"/argsfile=path"}, "input=/home/ann/Site.cfg port=/dev/pts/7", {}},
        {{"/argsfile=outer"}, "geoid=/data/Grid.sgd newCsib geoidGiven internalOnly", {}},
        // Lines are matched unchanged; the file stops at its first bad line and so does the command line.
        {{"/argsfile=lower", "/reportonly"}, "!ok editOnly", {invalid("/EditOnly"), invalid("/argsfile=lower")}},
        {{"/argsfile=long"}, "!ok", {invalid(longLine), invalid("/argsfile=long")}},
        {{"/argsfile=self"}, "!ok", {deepest, deepest}},
        // A file that cannot be opened only warns.
        {{"/argsfile=missing", "/editonly"}, "editOnly", {"Unable to open file: \"missing\""}},
    });
}

TEST_F(CommandLineParserTest, ChecksAfterParsing)
{
    // The derived names use the file name up to its first dot: "site.old.dc" gives "site.cfg" and
    // "site_Original.blb". Likewise "/d/a.x.cfg" below gives "/d/a.blb".
    files.texts["dc"] = "/DCIn_BlobAndConfigOut\n/dc=site.old.dc\n";
    // Names that are given stay as given, apart from the extension. Only blob1 is missing here, so
    // only it is derived from the dc file.
    files.texts["dcKeep"] = "/DCIn_BlobAndConfigOut\n/dc=/d/s\n/cfg=/o/out\n/blob2=b2\n";
    // Breaks two rules at once, no dc file and no cfg file for a report, to show that the dc check
    // comes first.
    files.texts["dcNone"] = "/DCIn_BlobAndConfigOut\n/reportonly\n";
    files.texts["cfgIn"] = "/CFGIn_BlobOut\n/cfg=/d/a.x.cfg\n";
    files.texts["cfgInNone"] = "/CFGIn_BlobOut\n";
    files.texts["blobsIn"] = "/BlobsAndCFGsIn_CFGOut\n/blob1=/d/cs\n";
    // A cfg name does not make up for the missing blob1 name, although blob1 alone is enough to
    // derive the cfg name.
    files.texts["blobsInNone"] = "/BlobsAndCFGsIn_CFGOut\n/cfg=/d/a\n";
    // The grid stands before the option it depends on and still passes, because the check waits
    // until all lines are read.
    files.texts["geoid"] = "/GeoidSubgrid=g\n/1050CSIB\n";
    const std::string dcMissing = "A DC filename to input must be provided for DCIn_BlobAndConfigOut command line option";
    const std::string cfgMissing = "You must specify an input CFG file on the command line to generate a report.";
    const std::string geoid =
        "Internal Error: 10.50 (new) CSIB support must be enabled on command line for embedded geoid grids.";

    expectCases({
        // A dc file without a folder gives names in the current folder, not in "/".
        {{"/argsfile=dc"}, "dc=site.old.dc cfg=site.cfg blob1=site_Original.blb blob2=site_Adjusted.blb dcIn", {}},
        {{"/argsfile=dcKeep"}, "dc=/d/s.dc cfg=/o/out.cfg blob1=/d/s_Original.blb blob2=b2.blb blob2Given dcIn", {}},
        // Only the first failing check warns.
        {{"/argsfile=dcNone"}, "!ok reportOnly dcIn", {dcMissing}},
        {{"/reportonly"}, "!ok reportOnly", {cfgMissing}},
        {{"/argsfile=cfgIn"}, "cfg=/d/a.x.cfg blob1=/d/a.blb cfgIn", {}},
        {{"/argsfile=cfgInNone"}, "!ok cfgIn",
         {"A CFG filename for input must be provided for CFGIn_BlobOut command line option"}},
        {{"/argsfile=blobsIn"}, "cfg=/d/cs.cfg blob1=/d/cs.blb blobsIn", {}},
        {{"/argsfile=blobsInNone"}, "!ok cfg=/d/a.cfg blobsIn",
         {"A Coordinate System filename for input must be provided for PMO BlobsAndCFGsIn_CFGOut command line "
          "option"}},
        {{"/GeoidSubgrid=grid"}, "!ok geoid=grid.sgd geoidGiven", {geoid}},
        {{"/argsfile=geoid"}, "geoid=g.sgd newCsib geoidGiven", {}},
        // The checks run after a failed parse as well.
        {{"/GeoidSubgrid=g", "/bogus"}, "!ok geoid=g.sgd geoidGiven", {invalid("/bogus"), invalid("/bogus"), geoid}},
    });
}

TEST(CommandLineFileReader, ReadsWholeFilesAndRefusesWhatCannotBeRead)
{
    const auto folder = std::filesystem::temp_directory_path() / "rigwell_cmdline_reader";
    std::filesystem::create_directories(folder);
    const auto file = folder / "args.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Binary mode keeps the bytes as written.
    std::ofstream(file, std::ios::binary) << "/editonly\r\n/cfg=x";
    CommandLineFileReader reader;
    // The text comes back byte for byte, with its "\r\n" and without an added line end.
    EXPECT_EQ(reader.read(file.string()), std::optional<std::string>("/editonly\r\n/cfg=x"));
    EXPECT_FALSE(reader.read((folder / "missing").string()).has_value());
    // On Linux a folder can be opened for reading and fails only when read, so a successful open
    // is not proof enough.
    EXPECT_FALSE(reader.read(folder.string()).has_value());
    // A device that never ends is refused, not read without end.
    EXPECT_FALSE(reader.read("/dev/zero").has_value());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rigwell
