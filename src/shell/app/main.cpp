#include "base/GuardedMain.h"
#include "coordsys/CoordinateSystemReportText.h"
#include "base/SettingsStore.h"
#include "platform/DesktopTextViewer.h"
#include "platform/IniSettingsReader.h"
#include "platform/LazyComponentFactory.h"
#include "platform/PosixFileSystem.h"
#include "report/ReportOnlyRun.h"
#include "shell/BatchModes.h"
#include "shell/CommandLineFileReader.h"
#include "shell/HeadlessDialogs.h"
#include "shell/ProgramAntennas.h"
#include "shell/Startup.h"

#ifdef RIGWELL_HAVE_QT
#include "platform/RuntimeLibrary.h"
#include "shell/app/DesktopEntry.h"

#include <optional>
#endif

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

int runRigwell(int argc, char** argv)
{
    // Until the desktop window exists every message goes to standard error.
    rigwell::HeadlessDialogs dialogs(std::cerr);
    rigwell::CommandLineFileReader files;
    // The command-line warnings: boxes as well when a user looks at a display (started from a
    // desktop entry, nobody reads standard error), standard error alone without one.
    std::unique_ptr<rigwell::Dialogs> warningBoxes;
#ifdef RIGWELL_HAVE_QT
    // Everything that needs Qt Widgets is in the desktop library, opened on the first road that
    // shows something; the report and the command-line checks run without it.
    std::optional<rigwell::RuntimeLibrary> desktop;
    auto desktopLibrary = [&]() -> rigwell::RuntimeLibrary& {
        if (!desktop)
            desktop.emplace(RIGWELL_DESKTOP_LIBRARY, RIGWELL_LIBRARY_FROM_BIN);
        return *desktop;
    };
    if (rigwell::Startup::hasDisplay([](const char* name) { return std::getenv(name); })) {
        if (auto make = desktopLibrary().entryAs<RigwellMakeWarningBoxes>(RIGWELL_DESKTOP_WARNING_BOXES_ENTRY))
            warningBoxes.reset(make());
    }
#endif
    // The start itself reads no setting; the desktop opens the user's settings itself.
    rigwell::InMemorySettingsStore settings;
    rigwell::Startup startup({warningBoxes ? *warningBoxes : dialogs, settings, std::cout, std::cerr, files,
                              RIGWELL_VERSION, warningBoxes == nullptr});
    rigwell::PosixFileSystem fileSystem;
    rigwell::DesktopTextViewer viewer;
    // The report names the antennas of the calibration files the user chose, and the batch
    // conversions and the report use the user's coordinate system database. The components (PROJ
    // and SQLite) are loaded only when a file holds a coordinate system or a batch mode needs one.
    const rigwell::IniSettingsReader userSettings;
    rigwell::LazyComponentFactory components(userSettings, std::cerr);
    rigwell::ComponentCoordinateSystemReporter coordinateSystems(components, dialogs);
    startup.setReportRunner([&](const rigwell::CommandLineOptions& options) {
        rigwell::LazyProgramAntennas antennas(userSettings);  // read only for a file with an Antenna record
        rigwell::ReportOnlyEnvironment environment{dialogs, fileSystem, viewer, std::cerr, rigwell::executableFolder()};
        environment.antennas = &antennas;
        environment.coordinateSystems = &coordinateSystems;
        return rigwell::runReportOnly(options.openFlow(), options.report(), environment);
    });
    // The batch conversions, like the report, run without a display and without a QApplication.
    startup.setBatchRunner([&](const rigwell::CommandLineOptions& options) {
        return rigwell::runBatchMode(options, {dialogs, settings, fileSystem, components});
    });
#ifdef RIGWELL_HAVE_QT
    // Only the desktop road makes a QApplication: the report and batch modes run without a display.
    startup.setDesktopRunner([&](const rigwell::CommandLineOptions& options) {
        // Qt would abort without a display; the desktop library is not even opened.
        const std::string missing = rigwell::Startup::missingDisplay([](const char* name) { return std::getenv(name); });
        if (!missing.empty()) {
            std::cerr << missing << '\n';
            return 1;
        }
        auto run = desktopLibrary().entryAs<RigwellRunDesktop>(RIGWELL_DESKTOP_RUN_ENTRY);
        if (!run) {
            std::cerr << "Rigwell: the desktop cannot be started: " << desktopLibrary().error() << '\n';
            return 1;
        }
        return run(&argc, argv, &options);
    });
#endif
    return startup.run(std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace

int main(int argc, char** argv)
{
    return rigwell::runGuarded("rigwell", std::cerr, [&] { return runRigwell(argc, argv); });
}
