#pragma once

#include "shell/CommandLineOptions.h"

#include <memory>

namespace rigwell {

class CMainFrame;
class MainFrame;
class SettingsStore;

// The desktop program, assembled: the Qt dialogs, the help window, the wait window, the serial ports
// and the clock of the machine, the main window model and its CMainFrame. Made once the QApplication
// exists.
class DesktopProgram {
public:
    DesktopProgram(const CommandLineOptions& options, SettingsStore& settings);
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // Creates the main window (ports, the start-up dispatch), warns once when the help pages are
    // missing, places and shows it (hidden under /editonly). Answers false when the program is to
    // end at once.
    bool start();
    // start(), then the event loop; the exit status.
    int run();

    MainFrame& model();
    CMainFrame& mainWindow();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The desktop road of the start: makes the QApplication and runs the program.
int runDesktopProgram(int& argc, char** argv, const CommandLineOptions& options, SettingsStore& settings);

}  // namespace rigwell
