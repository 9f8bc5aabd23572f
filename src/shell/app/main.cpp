#include "platform/DesktopTextViewer.h"
#include "platform/PosixFileSystem.h"
#include "platform/QtSettingsStore.h"
#include "report/ReportOnlyRun.h"
#include "shell/CommandLineFileReader.h"
#include "shell/HeadlessDialogs.h"
#include "shell/Startup.h"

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
        rigwell::CommandLineOptions opened = options;
        return rigwell::runReportOnly(opened, {dialogs, fileSystem, viewer, std::cerr, rigwell::executableFolder()});
    });
    return startup.run(std::vector<std::string>(argv + 1, argv + argc));
}
