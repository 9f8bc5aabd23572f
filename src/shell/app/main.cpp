#include "base/GuardedMain.h"
#include "platform/DesktopTextViewer.h"
#include "platform/PosixFileSystem.h"
#include "platform/QtSettingsStore.h"
#include "report/ReportOnlyRun.h"
#include "shell/CommandLineFileReader.h"
#include "shell/HeadlessDialogs.h"
#include "shell/Startup.h"

#ifdef RIGWELL_HAVE_QT
#include "shell/qt/CommandLineWarningBoxes.h"
#include "shell/qt/DesktopProgram.h"
#endif

#include <cstdlib>
#include <memory>

#include <iostream>
#include <string>
#include <vector>

namespace {

int runRigwell(int argc, char** argv)
{
    rigwell::QtSettingsStore settings;
    // Until the desktop window exists every message goes to standard error.
    rigwell::HeadlessDialogs dialogs(std::cerr);
    rigwell::CommandLineFileReader files;
    // The command-line warnings: boxes as well when a user looks at a display (started from a
    // desktop entry, nobody reads standard error), standard error alone without one.
    std::unique_ptr<rigwell::Dialogs> warningBoxes;
#ifdef RIGWELL_HAVE_QT
    if (rigwell::Startup::hasDisplay([](const char* name) { return std::getenv(name); }))
        warningBoxes = std::make_unique<rigwell::CommandLineWarningBoxes>();
#endif
    rigwell::Startup startup({warningBoxes ? *warningBoxes : dialogs, settings, std::cout, std::cerr, files,
                              RIGWELL_VERSION, warningBoxes == nullptr});
    rigwell::PosixFileSystem fileSystem;
    rigwell::DesktopTextViewer viewer;
    startup.setReportRunner([&](const rigwell::CommandLineOptions& options) {
        return rigwell::runReportOnly(options.openFlow(), options.report(),
                                      {dialogs, fileSystem, viewer, std::cerr, rigwell::executableFolder()});
    });
#ifdef RIGWELL_HAVE_QT
    // Only the desktop road makes a QApplication: the report and batch modes run without a display.
    startup.setDesktopRunner([&](const rigwell::CommandLineOptions& options) {
        return rigwell::runDesktopProgram(argc, argv, options, settings);
    });
#endif
    return startup.run(std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace

int main(int argc, char** argv)
{
    return rigwell::runGuarded("rigwell", std::cerr, [&] { return runRigwell(argc, argv); });
}
