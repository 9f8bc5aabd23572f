/*
 * Checks helpers for letter case, folder paths, UTF-8 validity and joining lines by comparing
 * small inputs with the exact text or answer expected.
 */
#include "base/TextHelpers.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(TextHelpers, LowerCaseTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(lowerCase("Power_UP.Cfg 9"), "power_up.cfg 9");
    // Bytes above 127 (a Latin-1 or UTF-8 name) pass unchanged.
    EXPECT_EQ(lowerCase("\xC4X\xC3\xA9"), "\xC4x\xC3\xA9");
    EXPECT_TRUE(equalsIgnoringCase("POWER_up", "power_UP"));
    EXPECT_FALSE(equalsIgnoringCase("power_up", "power_up2"));
    EXPECT_FALSE(equalsIgnoringCase("power-up", "power_up"));
}

TEST(TextHelpers, FolderOfKeepsTheClosingSlash)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/home/user/file.cfg", "/home/user/"}, {"/file.cfg", "/"}, {"file.cfg", ""},
        {"dir/", "dir/"},                       {"", ""},
    };
    for (const auto& [path, folder] : cases) {
        EXPECT_EQ(folderOf(path), folder) << path;
        // Folder and remainder must give the path back, so the folder has to be an unchanged
        // prefix whose length tells where the file name starts.
        EXPECT_EQ(folderOf(path) + std::string(path).substr(folderOf(path).size()), path);
    }
}

TEST(TextHelpers, Utf8ValidityFollowsTheEncodingRules)
{
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    // C0 AF would decode to U+002F, which fits in one byte; ED A0 80 to U+D800, a surrogate; F4 90
    // 80 80 to U+110000, one past the limit. E2 82 lacks its third byte, and FC starts no valid
    // sequence.
    const Case cases[] = {
        {"ASCII", "Zone 33N", true},
        {"two, three and four bytes", "\xC3\xA9tendu \xE2\x82\xAC \xF0\x9F\x8C\x8D", true},
        {"Latin-1 byte", "Z\xFCrich", false},
        {"stray continuation", "\x80", false},
        {"cut at the end", "Zone \xE2\x82", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"empty", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.what;
}

TEST(TextHelpers, OneLineJoinsLinesWithSingleBlanks)
{
    // Blanks, tabs and line ends count alike: a run of them becomes one blank between words and
    // nothing at either end, so a text of line ends alone becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Communications Error:\n\nData was corrupted.", "Communications Error: Data was corrupted."},
        {"  a \n b\t\tc\n", "a b c"},
        {"\n\n", ""},
        {"plain", "plain"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(oneLine(text), expected) << text;
}

}  // namespace
}  // namespace rigwell
