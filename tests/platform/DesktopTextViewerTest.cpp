#include "platform/DesktopTextViewer.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace rigwell {
namespace {

TEST(DesktopTextViewerTest, CommandFromTheSetting)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(DesktopTextViewer::command(nullptr), Words{"xdg-open"});
    EXPECT_EQ(DesktopTextViewer::command("  "), Words{"xdg-open"});
    EXPECT_EQ(DesktopTextViewer::command("gedit"), Words{"gedit"});
    EXPECT_EQ(DesktopTextViewer::command(" kate  --new\t-b "), (Words{"kate", "--new", "-b"}));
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
    EXPECT_EQ(DesktopTextViewer().start("/tmp/report.txt"), ViewerStart::Started);
    ::unsetenv("RIGWELL_TEXT_VIEWER");
}

}  // namespace
}  // namespace rigwell
