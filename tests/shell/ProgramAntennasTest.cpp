#include "../coordsys/PageFixtures.h"
#include "base/SettingsStore.h"
#include "base/TextViewer.h"
#include "platform/PosixFileSystem.h"
#include "report/ReportOnlyRun.h"
#include "shell/ProgramAntennas.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rigwell::test {
namespace {

struct NoViewer : TextViewer {
    ViewerStart start(const std::string&) override { return ViewerStart::OtherFailure; }
};

// The report reads the antenna catalogue and the calibration files only for a file that has an
// Antenna or a custom antenna model record; a file without them is reported without them.
TEST(LazyProgramAntennas, AreLoadedOnlyForAFileWithAnAntennaRecord)
{
    const std::string source = std::string(RIGWELL_SOURCE_DIR);
    struct Case {
        const char* file;
        bool hasAntenna;
    };
    for (const Case& c : {Case{"/tests/shell/data/scaled-site.cfg", false}, Case{"/examples/rover-z6x.cfg", true},
                          Case{"/examples/machine-control-q-series.cfg", true}}) {
        InMemorySettingsStore settings;
        LazyProgramAntennas antennas(settings);
        ScriptedDialogs dialogs;
        PosixFileSystem files;
        NoViewer viewer;
        std::ostringstream err;
        ReportOnlyEnvironment environment{dialogs, files, viewer, err, "/opt/rigwell/bin"};
        environment.antennas = &antennas;
        std::vector<std::string> lines;
        ASSERT_TRUE(reportLines(source + c.file, environment, lines)) << c.file;
        EXPECT_EQ(antennas.loaded(), c.hasAntenna) << c.file;
    }
}

}  // namespace
}  // namespace rigwell::test
