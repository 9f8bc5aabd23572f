#pragma once

#include "shell/CommandLineOptions.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace rigwell {

class CommandLineFileReader;
class Dialogs;
class SettingsStore;

// The program's start without a display: reads the command line, ends on --help, --version or an
// invalid command line, and otherwise hands the options to the road they choose: a batch conversion,
// the report of /reportonly, or the desktop (main window, or the configuration file window alone
// under /editonly). Each road is a runner that gives the exit status.
class Startup {
public:
    // What the start needs from outside; main() fills it, tests pass fakes and string streams.
    struct Environment {
        Dialogs& dialogs;
        SettingsStore& settings;
        std::ostream& out;
        std::ostream& err;
        const CommandLineFileReader& files;
        std::string version;  // shown by --version
        // True when dialogs already write every message to err (the headless dialogs), so that the
        // command-line warnings are not written there twice.
        bool dialogsWriteToErr = false;
    };

    using Runner = std::function<int(const CommandLineOptions& options)>;

    explicit Startup(Environment environment);

    // Whether the program has a display a user looks at, judged from the environment (getenv):
    // an X or Wayland display, and no Qt platform without a screen ("offscreen", "minimal"). With
    // one the command-line warnings are message boxes as well; without one, standard error alone.
    static bool hasDisplay(const std::function<const char*(const char*)>& getenv);
    // Why the desktop cannot open a window, judged from the environment: the message naming the
    // variable that Qt's platform needs and that is not set, or empty when a window can open (a
    // display, or a Qt platform without one such as "offscreen").
    static std::string missingDisplay(const std::function<const char*(const char*)>& getenv);

    void setBatchRunner(Runner runner);
    void setReportRunner(Runner runner);
    void setDesktopRunner(Runner runner);

    // args: the arguments after the program name. Returns the exit status: 0 on success, 1 when the
    // command line is invalid or the chosen road fails.
    int run(const std::vector<std::string>& args);

    // The dialogs, settings and streams, for the runners of the roads.
    const Environment& environment() const { return environment_; }

    // The options of the last run().
    const CommandLineOptions& options() const { return options_; }

private:
    Environment environment_;
    Runner batch_;
    Runner report_;
    Runner desktop_;
    CommandLineOptions options_;
};

}  // namespace rigwell
