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
        EXPECT_EQ(folderOf(path) + std::string(path).substr(folderOf(path).size()), path);
    }
}

}  // namespace
}  // namespace rigwell
