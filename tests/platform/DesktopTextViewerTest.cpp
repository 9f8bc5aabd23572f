/*
 * Checks how the text viewer is chosen, started and handed its file. The RIGWELL_TEXT_VIEWER
 * setting is split into words much as a shell would, with xdg-open as the fallback, and start()
 * reports whether the program could be launched. The last test swaps in a small script that
 * records its arguments, so the check covers what the started process really receives.
 */
#include "platform/DesktopTextViewer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace rigwell {
namespace {

TEST(DesktopTextViewerTest, CommandFromTheSetting)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(DesktopTextViewer::command(nullptr), Words{"xdg-open"});
    EXPECT_EQ(DesktopTextViewer::command("  "), Words{"xdg-open"});
    EXPECT_EQ(DesktopTextViewer::command("gedit"), Words{"gedit"});
    EXPECT_EQ(DesktopTextViewer::command(" kate  --new\t-b "), (Words{"kate", "--new", "-b"}));
    // A program path with spaces, quoted as for a shell.
    EXPECT_EQ(DesktopTextViewer::command("\"/opt/My Editor/edit\" --new"), (Words{"/opt/My Editor/edit", "--new"}));
    EXPECT_EQ(DesktopTextViewer::command("'/opt/My Editor/edit'"), Words{"/opt/My Editor/edit"});
    // A backslash outside quotes keeps the space in the word, and an empty pair of quotes still
    // yields an empty argument.
    EXPECT_EQ(DesktopTextViewer::command("/opt/My\\ Editor/edit -t \"\""), (Words{"/opt/My Editor/edit", "-t", ""}));
    // Single quotes keep a backslash as it is, within double quotes \" gives a plain quote, and a
    // quoted part joins the text it touches: e"f g" becomes the one word ef g.
    EXPECT_EQ(DesktopTextViewer::command("'a\\b' \"c\\\"d\" e\"f g\""), (Words{"a\\b", "c\"d", "ef g"}));
    EXPECT_EQ(DesktopTextViewer::command("\"unclosed path"), Words{"unclosed path"});
}

TEST(DesktopTextViewerTest, StartErrorsMapToTheReportTexts)
{
    EXPECT_EQ(DesktopTextViewer::resultOfError(ENOENT), ViewerStart::FileNotFound);
    EXPECT_EQ(DesktopTextViewer::resultOfError(ENOMEM), ViewerStart::OutOfMemory);
    EXPECT_EQ(DesktopTextViewer::resultOfError(EACCES), ViewerStart::OtherFailure);
}

TEST(DesktopTextViewerTest, MissingViewerIsReported)
{
    ::setenv("RIGWELL_TEXT_VIEWER", "/nonexistent/rigwell-viewer", 1);
    EXPECT_EQ(DesktopTextViewer().start("/tmp/report.txt"), ViewerStart::FileNotFound);
    ::setenv("RIGWELL_TEXT_VIEWER", "true", 1);
    // The name has no folder, so it is found through the search path. The program ends at once,
    // which still counts as started.
    EXPECT_EQ(DesktopTextViewer().start("/tmp/report.txt"), ViewerStart::Started);
    ::unsetenv("RIGWELL_TEXT_VIEWER");
}

TEST(DesktopTextViewerTest, PathReachesTheViewerAsOneArgumentAndNeverAsAnOption)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "rigwell-viewer-test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path script = folder / "viewer.sh";
    const fs::path seen = folder / "seen";
    // The script writes the argument count and the first argument to a temporary name and then
    // renames it. The waiting loop below looks only for the final name, so it cannot read a
    // half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > " << seen.string() << ".tmp && mv "
                          << seen.string() << ".tmp " << seen.string() << "\n";
    fs::permissions(script, fs::perms::owner_all);
    ::setenv("RIGWELL_TEXT_VIEWER", script.c_str(), 1);

    struct Case {
        std::string path;
        std::string argument;
    };
    const Case cases[] = {
        {"/home/ann/Field Jobs/site; rm -rf x.txt", "/home/ann/Field Jobs/site; rm -rf x.txt"},
        {"-x.txt", "./-x.txt"},
    };
    for (const auto& c : cases) {
        // Without this the second case would find the first one's result and not wait for its own.
        fs::remove(seen);
        ASSERT_EQ(DesktopTextViewer().start(c.path), ViewerStart::Started);
        // The viewer runs detached; wait a bounded time for what it saw.
        for (int i = 0; i < 200 && !fs::exists(seen); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(seen);
        std::stringstream text;
        text << in.rdbuf();
        // The leading 1 is the argument count: spaces and the semicolon did not split the path. A
        // path starting with a dash arrives with ./ in front, so the viewer cannot take it for an
        // option.
        EXPECT_EQ(text.str(), "1|" + c.argument) << c.path;
    }
    ::unsetenv("RIGWELL_TEXT_VIEWER");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace rigwell
