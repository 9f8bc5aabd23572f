/*
 * Checks that the plain INI reader returns the values that a Qt-backed store wrote, and that it
 * finds the user's settings file in the configuration folder. The first test writes with one class
 * and reads with the other through a shared temporary file. The others cover a missing file, a
 * malformed one and the path lookup.
 */
#include "platform/IniSettingsReader.h"
#include "platform/QtSettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace rigwell {

namespace {

struct Entry {
    std::string section;
    std::string name;
    std::string value;
};

}  // namespace

// The headless roads read what the desktop's QSettings wrote, value for value.
TEST(IniSettingsReader, ReadsWhatQSettingsWrites)
{
    // The values hold characters the INI format has to escape or quote: semicolons, commas,
    // quotes, backslashes, outer spaces, a tab and non-ASCII letters, the last also in a key.
    const std::vector<Entry> entries = {
        {"Antenna", "Calibration Files", "/usr/share/rtklib/ngs_abs.pcv:IFE=/data/igs14.atx"},
        {"Dirs", "App Files", "/home/ann/Field Jobs/"},
        {"Ports", "Current", "3"},
        {"Coordinate Systems", "Database", "/home/ann/cs db;old.db"},
        {"Authentication", "Key File", " \"quoted\" and \\backslash, comma "},
        {"Ports", "Extra", "/dev/pts/4;/dev/pts/5"},
        {"Dirs", "Ünïcode", "Größe €"},
        {"Misc", "Tab", "a\tb"},
    };
    const auto path = std::filesystem::temp_directory_path() /
                      ("rigwell-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini");
    std::filesystem::remove(path);
    {
        // The block destroys the store before the reader opens the file, as QSettings may hold
        // back writes until it is synced or destroyed.
        QtSettingsStore store(path.string());
        for (const Entry& e : entries)
            store.writeString(e.section, e.name, e.value);
    }
    IniSettingsReader reader(path.string());
    // The fallback text differs from each stored value, so a key that is not found shows up as a
    // mismatch.
    for (const Entry& e : entries)
        EXPECT_EQ(reader.string(e.section, e.name, "<missing>"), e.value) << e.section << "/" << e.name;
    EXPECT_FALSE(reader.readString("Antenna", "Other"));
    // Shows the file as written, which must happen before it is removed.
    if (::testing::Test::HasFailure()) {
        std::ifstream in(path, std::ios::binary);
        std::cerr << in.rdbuf();
    }
    std::filesystem::remove(path);
}

TEST(IniSettingsReader, AMissingOrForeignFileGivesNoValues)
{
    IniSettingsReader missing("/nonexistent/Rigwell.ini");
    EXPECT_FALSE(missing.readString("Dirs", "App Files"));
    const auto path = std::filesystem::temp_directory_path() / "rigwell-ini-garbage.ini";
    {
        std::ofstream out(path, std::ios::binary);
        // Holds text before any section, an empty key, a section without its closing bracket and a
        // key without a value.
        out << "\x01\x02 no section\n=\n[unclosed\nkey\n";
    }
    IniSettingsReader garbage(path.string());
    EXPECT_FALSE(garbage.readString("Dirs", "App Files"));
    std::filesystem::remove(path);
}

TEST(IniSettingsReader, FindsTheUserFileAsQSettingsDoes)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer getenv returned. Afterwards the pointer
    // serves only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/rigwell-xdg", 1);
    EXPECT_EQ(IniSettingsReader::userSettingsPath(), "/tmp/rigwell-xdg/Veradyn/Rigwell.ini");
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace rigwell
