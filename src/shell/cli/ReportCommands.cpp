#include "coordsys/CoordinateSystemReportText.h"
#include "platform/DesktopTextViewer.h"
#include "platform/PosixFileSystem.h"
#include "platform/IniSettingsReader.h"
#include "platform/LazyComponentFactory.h"
#include "platform/Terminal.h"
#include "report/ReportOnlyRun.h"
#include "shell/HeadlessDialogs.h"
#include "shell/ProgramAntennas.h"
#include "shell/TerminalText.h"
#include "shell/cli/CliCommand.h"
#include "shell/cli/StandardInput.h"

#include <iostream>

namespace rigwell::cli {
namespace {

int report(const ParsedArguments& args, CliStreams& io)
{
    HeadlessDialogs dialogs(io.err);
    PosixFileSystem disk;
    StandardInputFileSystem fileSystem(disk, io.in);
    DesktopTextViewer viewer;
    const IniSettingsReader settings;
    LazyProgramAntennas antennas(settings);  // read only for a file with an Antenna record
    // The coordinate system sections as /reportonly writes them; the components (PROJ and SQLite)
    // are loaded only when the file holds a coordinate system record.
    LazyComponentFactory components(settings, io.err);
    ComponentCoordinateSystemReporter coordinateSystems(components, dialogs);
    ReportOnlyEnvironment environment{dialogs, fileSystem, viewer, io.err, executableFolder()};
    environment.antennas = &antennas;
    environment.coordinateSystems = &coordinateSystems;
    std::vector<std::string> lines;
    if (!reportLines(args.operands[0], environment, lines))
        return 1;
    // The bytes of the report file; on a terminal, what a file brought (stored names, antenna and
    // coordinate system names) is escaped where it would reach it as control bytes.
    const bool terminal = &io.out == &std::cout && standardOutputIsTerminal();
    for (const auto& line : lines)
        io.out << (terminal ? terminalSafeReport(line) : line) << "\r\n";
    return 0;
}

const CliRegistration registration({"report", "FILE",
                                    "Write the report of an application file to standard output, coordinate system sections "
                                    "included (FILE - is standard input).",
                                    {}, 1, 1, report});

}  // namespace
}  // namespace rigwell::cli
