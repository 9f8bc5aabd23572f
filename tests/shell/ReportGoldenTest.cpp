/*
 * Reports application files from the source tree and compares the complete text with golden files.
 * The coordinate systems are described by the real components working on a small test database,
 * and reportLines returns the lines, which are joined with CR LF as in a report file. Whatever
 * depends on the day or the machine is fixed first: the clock returns a constant, and the
 * directory in the text is replaced by a short word.
 */
#include "../coordsys/PageFixtures.h"
#include "base/TextViewer.h"
#include "coordsys/CoordinateSystemReportText.h"
#include "platform/PosixFileSystem.h"
#include "report/ReportOnlyRun.h"
#include "base/SettingsEntries.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rigwell::test {
namespace {

// Refuses each start, so a test can never open a viewer window.
struct NoViewer : TextViewer {
    ViewerStart start(const std::string&) override { return ViewerStart::OtherFailure; }
};

// Binary mode keeps the CR LF pairs as they are. A missing file reads as an empty text, which then
// shows as a difference.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The report of an application file holding both coordinate system records (a scaled DC site as the
// DC batch mode writes it: the adjusted CSIB 1.1 in record 15, the original 1.4 in record 39).
// RIGWELL_UPDATE_GOLDEN=1 writes the golden text afresh.
TEST(ReportGolden, FileWithBothCoordinateSystemRecords)
{
    const std::string data = std::string(RIGWELL_SOURCE_DIR) + "/tests/shell/data/";
    TestFactory components;
    setting::kCoordinateSystemDatabase.setValue(components.settings, smallDatabase("golden.db"));
    ScriptedDialogs dialogs;
    PosixFileSystem files;
    NoViewer viewer;
    std::ostringstream err;
    ComponentCoordinateSystemReporter coordinateSystems(components, dialogs);
    ReportOnlyEnvironment environment{dialogs, files, viewer, err, "/opt/rigwell/bin", &coordinateSystems};
    // The report prints its creation time, so a running clock would change the text at each run.
    environment.clock = [] { return LocalDateTime{2026, 12, 18, 9, 30, 0}; };
    std::vector<std::string> lines;
    ASSERT_TRUE(reportLines(data + "scaled-site.cfg", environment, lines)) << dialogs.lastText();
    // The bytes of a report file.
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    // No box may appear for this file; the test of the examples instead adds the boxes to the
    // compared text.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    // The file's line names where the test tree is.
    const auto at = text.find(data);
    // Must stop the test here, because replace() throws when it is given npos. Only the first
    // occurrence of the directory is replaced.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, data.size(), "DATA/");

    const std::string golden = data + "scaled-site-report.txt";
    // Written before the comparison reads it back, so an update run compares the text with itself.
    if (std::getenv("RIGWELL_UPDATE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, readText(golden)) << "run with RIGWELL_UPDATE_GOLDEN=1 after checking the difference";
}

// The report of every example file, each against its golden text in tests/shell/data.
TEST(ReportGolden, EveryExampleFile)
{
    const std::string data = std::string(RIGWELL_SOURCE_DIR) + "/tests/shell/data/";
    const std::string examples = std::string(RIGWELL_SOURCE_DIR) + "/examples/";
    TestFactory components;
    setting::kCoordinateSystemDatabase.setValue(components.settings, smallDatabase("examples.db"));
    PosixFileSystem files;
    NoViewer viewer;
    for (const char* name : {"any-receiver", "base-station-z5x", "machine-control-q-series", "rover-z6x"}) {
        SCOPED_TRACE(name);
        // The dialogs and the reporter that uses them are made anew for each file, so that no
        // message is carried into the next text.
        ScriptedDialogs dialogs;
        std::ostringstream err;
        ComponentCoordinateSystemReporter coordinateSystems(components, dialogs);
        ReportOnlyEnvironment environment{dialogs, files, viewer, err, "/opt/rigwell/bin", &coordinateSystems};
        environment.clock = [] { return LocalDateTime{2026, 12, 18, 9, 30, 0}; };
        std::vector<std::string> lines;
        ASSERT_TRUE(reportLines(examples + name + ".cfg", environment, lines)) << dialogs.lastText();
        std::string text;
        for (const auto& line : lines)
            text += line + "\r\n";
        for (const auto& shown : dialogs.shown)
            text += "(dialog) " + shown.text + "\r\n";
        const auto at = text.find(examples);
        // A failed ASSERT ends the whole test and leaves out the remaining examples, while a
        // differing text at the end of the loop lets them go on.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, examples.size(), "EXAMPLES/");

        const std::string golden = data + name + "-report.txt";
        if (std::getenv("RIGWELL_UPDATE_GOLDEN") != nullptr)
            std::ofstream(golden, std::ios::binary) << text;
        EXPECT_TRUE(text == readText(golden)) << golden << " differs; run with RIGWELL_UPDATE_GOLDEN=1 after checking the difference";
    }
}

}  // namespace
}  // namespace rigwell::test
