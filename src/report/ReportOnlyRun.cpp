/*
 * Produces the report of one application file without an editor window. Both entry points build an
 * OpenedFile, open the file through its flows, which also receive the location, and only then
 * create the report from the two. runReportOnly runs the report and turns the outcome into an exit
 * code, while reportLines only composes it and hands back the lines.
 */
#include "report/ReportOnlyRun.h"

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "appfile/FileFlows.h"
#include "receivers/ReceiverIdentity.h"
#include "report/ApplicationFileReport.h"

#include <ostream>

namespace rigwell {
namespace {

// One opened file and everything its report needs.
struct OpenedFile {
    // The members are built in the order they are declared, so noReceiver and file exist before
    // container and flows take them. The lambda holds a reference to options, which must therefore
    // outlive this object.
    OpenedFile(const OpenFlowOptions& openOptions, const ReportRunOptions& options,
               const ReportOnlyEnvironment& environment)
        : file(environment.clock),
          container(file, environment.dialogs, [&options] { return options.internalOnly; }),
          flows(file, container, environment.dialogs, environment.fileSystem, openOptions, noReceiver)
    {
    }

    // Call this only after a successful open, since file and location have no opened file to
    // describe before that.
    ApplicationFileReport report(const ReportRunOptions& options, const ReportOnlyEnvironment& environment)
    {
        ReportServices services{environment.dialogs, environment.viewer, environment.coordinateSystems,
                                environment.antennas, &environment.fileSystem};
        ReportSettings settings{true, options.noNotepad, environment.programFolder, environment.clock,
                                [&options] { return options.internalOnly; }};
        return ApplicationFileReport(file, location, services, settings);
    }

    ReceiverIdentity noReceiver;
    ApplicationFile file;
    Container container;
    FileFlows flows;
    FileLocation location;  // the opened file's, as the configuration file window would hold it
};

}  // namespace

int runReportOnly(const OpenFlowOptions& openOptions, const ReportRunOptions& options,
                  const ReportOnlyEnvironment& environment)
{
    OpenedFile opened(openOptions, options, environment);
    if (!opened.flows.open(opened.location))
        return 1;
    ReportOutcome outcome = opened.report(options, environment).run();
    if (!outcome.path) {
        environment.err << "Rigwell: the report of \"" << opened.location.path() << "\" could not be written.\n";
        return 1;
    }
    return 0;
}

bool reportLines(const std::string& path, const ReportOnlyEnvironment& environment, std::vector<std::string>& lines)
{
    const OpenFlowOptions openOptions{};
    const ReportRunOptions options{};
    OpenedFile opened(openOptions, options, environment);
    if (!opened.flows.openPath(path, opened.location))
        return false;
    // The lines are copied out before opened goes away. When the open is refused, the caller's
    // vector stays untouched.
    lines = opened.report(options, environment).compose().lines();
    return true;
}

}  // namespace rigwell
