/*
 * Checks what Startup makes of a command line: help and version output, warnings, the choice
 * between batch, report and desktop, and the exit status. The runners are lambdas set by the
 * tests, so no real mode starts, and output is caught in string streams. The display checks take a
 * lookup function in place of the process environment, which lets a table of variables stand for
 * each situation.
 */
#include "base/SettingsStore.h"
#include "shell/CommandLineFileReader.h"
#include "shell/HeadlessDialogs.h"
#include "shell/Startup.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace rigwell {
namespace {

// Answers that no file can be read, so a parameter naming a file brings nothing in from the disk.
class NoFiles : public CommandLineFileReader {
public:
    std::optional<std::string> read(const std::string&) const override { return std::nullopt; }
};

class StartupTest : public ::testing::Test {
protected:
    // Uses the fixture's own dialogs and streams, so a test can look at them after the run. The
    // flag says that the dialogs already write to err themselves, in which case Startup must not
    // repeat their messages there.
    Startup::Environment environment(bool dialogsWriteToErr = false)
    {
        return {dialogs, settings, out, err, files, "9.8.7", dialogsWriteToErr};
    }

    test::ScriptedDialogs dialogs;
    InMemorySettingsStore settings;
    NoFiles files;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(StartupTest, HelpAndVersionEndWithoutParsing)
{
    Startup startup(environment());
    // The unknown parameter comes first and would fail if it were parsed; status 0 and the empty
    // err below show that help was noticed before that.
    EXPECT_EQ(startup.run({"/bogus", "--help"}), 0);
    EXPECT_NE(out.str().find("Usage: rigwell"), std::string::npos);
    EXPECT_NE(out.str().find("--port=PATH"), std::string::npos);
    // The next check compares the whole output, so the help text has to go first.
    out.str("");
    EXPECT_EQ(startup.run({"--version"}), 0);
    EXPECT_EQ(out.str(), "Rigwell 9.8.7\n");
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(err.str(), "");
}

TEST_F(StartupTest, InvalidCommandLineWarnsOnTheDialogsAndStandardErrorAndFails)
{
    bool ran = false;
    Startup startup(environment());
    startup.setDesktopRunner([&](const CommandLineOptions&) {
        ran = true;
        return 0;
    });
    EXPECT_EQ(startup.run({"/bogus"}), 1);
    EXPECT_FALSE(ran);
    // One wrong parameter is expected to warn twice, in two boxes and in two lines on err.
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(err.str(), "Rigwell: Invalid command line parameter \"/bogus\"\n"
                         "Rigwell: Invalid command line parameter \"/bogus\"\n");
}

TEST_F(StartupTest, HeadlessDialogsAreNotEchoedTwice)
{
    HeadlessDialogs headless(err);
    // These dialogs write to the same err as Startup. With the flag set the message must stand
    // there once; an echo would make it two lines.
    Startup startup({headless, settings, out, err, files, "1", true});
    EXPECT_EQ(startup.run({"/reportonly"}), 1);
    EXPECT_EQ(err.str(), "Rigwell: You must specify an input CFG file on the command line to generate a report.\n");
}

// Command-line warnings are boxes only where a user looks at a screen; a desktop entry has a display
// and nobody reading standard error, a terminal over ssh or a test run none.
TEST(StartupDisplay, BoxesNeedADisplayThatAUserSees)
{
    struct Case {
        std::map<std::string, std::string> environment;
        bool display;
    };
    // An empty variable counts as unset. The Qt platforms offscreen and minimal draw nothing a
    // user could see, so they outweigh a DISPLAY that is set.
    const std::vector<Case> cases = {
        {{}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"DISPLAY", ""}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, false},
        {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "minimal"}}, false},
        {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb"}}, true},
    };
    for (const Case& c : cases) {
        // Returns nullptr for a variable that is not set and "" for an empty one, as the real
        // getenv does. The pointer stays valid because the cases outlive the call.
        const auto getenv = [&](const char* name) -> const char* {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(Startup::hasDisplay(getenv), c.display) << ::testing::PrintToString(c.environment);
    }
}

TEST(StartupDisplay, TheDesktopNamesTheDisplayItLacks)
{
    struct Case {
        std::map<std::string, std::string> environment;
        const char* missing;  // nullptr: a window can open
    };
    // The platform decides which variable counts: xcb needs DISPLAY even when WAYLAND_DISPLAY is
    // set, and wayland the reverse. For offscreen nothing is missing, although hasDisplay says
    // false for it, since a window can open there without being seen.
    const std::vector<Case> cases = {
        {{}, "DISPLAY"},
        {{{"DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, "DISPLAY"},
        {{{"DISPLAY", ":0"}}, nullptr},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, nullptr},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}}, "DISPLAY"},
        {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, "WAYLAND_DISPLAY"},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, nullptr},
    };
    for (const Case& c : cases) {
        const auto getenv = [&](const char* name) -> const char* {
            auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        const std::string expected =
            c.missing == nullptr ? std::string()
                                 : std::string("Rigwell: no display (") + c.missing +
                                       " is not set). The desktop needs one; /reportonly, the batch options and "
                                       "rigwell-cli work without.";
        EXPECT_EQ(Startup::missingDisplay(getenv), expected) << ::testing::PrintToString(c.environment);
    }
}

TEST_F(StartupTest, OptionsChooseTheRoad)
{
    struct Road {
        std::vector<std::string> args;
        std::string runner;
    };
    // The second row gives both options and shows that batch goes before report.
    const std::vector<Road> roads = {
        {{"/getconfig", "/dc=site"}, "batch"},
        {{"/getconfig", "/reportonly", "/cfg=a"}, "batch"},
        {{"/reportonly", "/cfg=a"}, "report"},
        {{"/editonly"}, "desktop"},
        {{}, "desktop"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.runner);
        std::string chosen;
        Startup startup(environment());
        // Makes a runner that notes its name and returns its own status. The inner lambda copies
        // name and status, because it is called after this one has returned; chosen is a
        // reference, so the loop sees the result.
        auto runner = [&](const char* name, int status) {
            return [&chosen, name, status](const CommandLineOptions& options) {
                EXPECT_TRUE(options.ok);
                chosen = name;
                return status;
            };
        };
        // The statuses 3, 4 and 5 differ from the 0 and 1 that Startup gives by itself, so the
        // value returned must have come from the runner.
        startup.setBatchRunner(runner("batch", 3));
        startup.setReportRunner(runner("report", 4));
        startup.setDesktopRunner(runner("desktop", 5));
        const int status = startup.run(road.args);
        EXPECT_EQ(chosen, road.runner);
        EXPECT_EQ(status, road.runner == "batch" ? 3 : road.runner == "report" ? 4 : 5);
    }
}

TEST_F(StartupTest, RoadsNotBuiltYetSaySoAndOnlyTheDesktopEndsWell)
{
    // No runner is set, so each road ends in its message. One Startup serves all three runs, and
    // err gathers their lines in order.
    Startup startup(environment());
    EXPECT_EQ(startup.run({"/getconfig"}), 1);
    EXPECT_EQ(startup.run({"/reportonly", "/cfg=a"}), 1);
    // A path also begins with a slash, yet it is taken as the input file and not refused like
    // "/bogus".
    EXPECT_EQ(startup.run({"/home/ann/site.cfg"}), 0);
    EXPECT_EQ(startup.options().inputFile, "/home/ann/site.cfg");
    EXPECT_EQ(err.str(), "Rigwell: the batch mode is not built yet.\n"
                         "Rigwell: the report mode is not built yet.\n"
                         "Rigwell: the desktop window is not built yet.\n");
}

}  // namespace
}  // namespace rigwell
