/*
 * Writes a text and a number through one settings store, reads them back through a second one
 * opened on the same file, and checks that writing empty text removes the entry.
 */
#include "platform/QtSettingsStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rigwell {

TEST(QtSettingsStore, KeepsValuesBySectionAcrossInstancesAndDeletesOnEmptyText)
{
    auto path = std::filesystem::temp_directory_path() / ("rigwell-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".conf");
    // The name can repeat between runs, so a leftover file is removed before the checks that
    // nothing is stored yet.
    std::filesystem::remove(path);
    {
        QtSettingsStore store(path.string());
        EXPECT_FALSE(store.readString("Dirs", "App Files"));
        EXPECT_EQ(store.integer("Ports", "Current", 0), 0);
        store.writeString("Dirs", "App Files", "/home/user/Field Jobs/");
        store.writeInteger("Ports", "Current", 3);
    }
    {
        QtSettingsStore store(path.string());
        EXPECT_EQ(store.string("Dirs", "App Files"), "/home/user/Field Jobs/");
        EXPECT_EQ(store.integer("Ports", "Current", 0), 3);
        store.writeString("Dirs", "App Files", "");
        EXPECT_FALSE(store.readString("Dirs", "App Files"));
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The number is still stored, so its section outlives the deletion in Dirs.
    EXPECT_NE(text.str().find("[Ports]"), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace rigwell
