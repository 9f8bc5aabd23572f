#include "platform/DesktopTextViewer.h"
#include "platform/PosixFileSystem.h"
#include "platform/QtSettingsStore.h"
#include "report/ReportOnlyRun.h"
#include "shell/CommandLineFileReader.h"
#include "shell/HeadlessDialogs.h"
#include "shell/Startup.h"

#ifdef RIGWELL_HAVE_QT
#include "shell/qt/DesktopProgram.h"
#endif

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    rigwell::QtSettingsStore settings;
    // Until the desktop window exists every message goes to standard error.
    rigwell::HeadlessDialogs dialogs(std::cerr);
    rigwell::CommandLineFileReader files;
    rigwell::Startup startup({dialogs, settings, std::cout, std::cerr, files, RIGWELL_VERSION, true});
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
