#include "shell/TerminalText.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(TerminalText, EscapesControlBytesAndInvalidUtf8AndKeepsValidText)
{
    const struct {
        std::string in;
        std::string out;
        std::string outKeepingNewlines;
    } cases[] = {
        {"Survey 2", "Survey 2", "Survey 2"},
        {"Zürich 北京 🛰", "Zürich 北京 🛰", "Zürich 北京 🛰"},                             // valid UTF-8 passes
        {"\x1b]0;X\x07", "\\x1b]0;X\\x07", "\\x1b]0;X\\x07"},                         // retitles a terminal
        {"A\r\nB\tC", "A\\x0d\\x0aB\\x09C", "A\\x0d\nB\\x09C"},                      // fake lines and columns
        {std::string("N\0M", 3), "N\\x00M", "N\\x00M"},
        {"\x7f", "\\x7f", "\\x7f"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J", "\\xc2\\x9b2J"},                            // C1 CSI
        {"\xff\xfeok", "\\xff\\xfeok", "\\xff\\xfeok"},                               // no UTF-8 at all
        {"\xc3", "\\xc3", "\\xc3"},                                                   // cut sequence
        {"\xe0\x80\x80", "\\xe0\\x80\\x80", "\\xe0\\x80\\x80"},                       // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},                       // surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},         // above U+10FFFF
        {"C:\\x1b", "C:\\\\x1b", "C:\\\\x1b"},                                        // a backslash is never ambiguous
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terminalSafe(c.in), c.out) << c.in;
        EXPECT_EQ(terminalSafe(c.in, true), c.outKeepingNewlines) << c.in;
    }
}

// A report line keeps the report's own tabs, line breaks and backslashes; the rest is escaped as above.
TEST(TerminalText, ReportLinesKeepTheReportsOwnBytes)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"\r\nModel Calibration for L1 (mm):", "\r\nModel Calibration for L1 (mm):"},
        {"North: 0.3  \tEast: 0.2", "North: 0.3  \tEast: 0.2"},
        {"Application filename: \x1b[31m", "Application filename: \\x1b[31m"},
        {"lone\rreturn", "lone\\x0dreturn"},
        {"lone\nfeed", "lone\\x0afeed"},
        {"C:\\x1b", "C:\\x1b"},
        {"\xc2\x9b" "2J \xff", "\\xc2\\x9b2J \\xff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terminalSafeReport(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace rigwell
