#include "shell/Startup.h"

#include "base/Dialogs.h"
#include "shell/CommandLineParser.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

namespace rigwell {

Startup::Startup(Environment environment) : environment_(std::move(environment)) {}

bool Startup::hasDisplay(const std::function<const char*(const char*)>& getenv)
{
    auto set = [&](const char* name) {
        const char* value = getenv(name);
        return value != nullptr && *value != '\0';
    };
    // The platform is judged before the display variables, so "offscreen" wins even when DISPLAY
    // is set. The names are compared as prefixes, so a value with options after the name matches
    // too.
    if (const char* platform = getenv("QT_QPA_PLATFORM"); platform != nullptr) {
        const std::string name(platform);
        // Nobody could answer a box on these.
        if (name.rfind("offscreen", 0) == 0 || name.rfind("minimal", 0) == 0 || name.rfind("vnc", 0) == 0)
            return false;
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

void Startup::setBatchRunner(Runner runner)
{
    batch_ = std::move(runner);
}

void Startup::setReportRunner(Runner runner)
{
    report_ = std::move(runner);
}

std::string Startup::missingDisplay(const std::function<const char*(const char*)>& getenv)
{
    auto set = [&](const char* name) {
        const char* value = getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* platform = getenv("QT_QPA_PLATFORM");
    const std::string name = platform != nullptr ? platform : "";
    const char* missing = nullptr;
    if (name.empty()) {
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
            missing = "DISPLAY";
    } else if (name.rfind("xcb", 0) == 0) {
        if (!set("DISPLAY"))
            missing = "DISPLAY";
    } else if (name.rfind("wayland", 0) == 0) {
        if (!set("WAYLAND_DISPLAY"))
            missing = "WAYLAND_DISPLAY";
    }
    if (missing == nullptr)
        return {};
    return std::string(kMainWindowTitle) + ": no display (" + missing +
           " is not set). The desktop needs one; /reportonly, the batch options and rigwell-cli work without.";
}

void Startup::setDesktopRunner(Runner runner)
{
    desktop_ = std::move(runner);
}

int Startup::run(const std::vector<std::string>& args)
{
    // Looks for the exact word anywhere in the arguments, ahead of the parser, so --help works
    // even beside arguments the parser would refuse.
    auto given = [&](const char* flag) { return std::find(args.begin(), args.end(), flag) != args.end(); };
    if (given("--help") || given("-h")) {
        environment_.out << CommandLineParser::usage();
        return 0;
    }
    if (given("--version")) {
        environment_.out << kMainWindowTitle << ' ' << environment_.version << '\n';
        return 0;
    }

    CommandLineParser parser(environment_.dialogs, environment_.files,
                             environment_.dialogsWriteToErr ? nullptr : &environment_.err);
    options_ = parser.parse(args);
    if (!options_.ok)
        return 1;

    auto runOrExplain = [&](const Runner& runner, const char* road, int statusWhenMissing) {
        if (runner)
            return runner(options_);
        environment_.err << kMainWindowTitle << ": " << road << " is not built yet.\n";
        return statusWhenMissing;
    };
    // A report or conversion that did not run must not end as a success.
    if (options_.anyBatchMode())
        return runOrExplain(batch_, "the batch mode", 1);
    if (options_.reportOnly)
        return runOrExplain(report_, "the report mode", 1);
    return runOrExplain(desktop_, "the desktop window", 0);
}

}  // namespace rigwell
