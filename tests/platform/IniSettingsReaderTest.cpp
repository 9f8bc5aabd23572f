/*
 * Checks the reader of INI settings that works without QSettings against files that QSettings
 * wrote. Two tests write a temporary file through Qt, close it and read it back: one expects the
 * texts that were written, the other expects whatever QtSettingsStore answers for the same key.
 * The rest cover files that hold nothing usable and the place of the user's file. The writer has
 * to be gone before a reader opens the file, which the inner blocks see to.
 */
#include "platform/IniSettingsReader.h"
#include "platform/QtSettingsStore.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace rigwell {

namespace {

// One setting, addressed by section and name as both the store and the reader take them.
struct Entry {
    std::string section;
    std::string name;
    std::string value;
};

}  // namespace

// The headless roads read what the desktop's QSettings wrote, value for value.
TEST(IniSettingsReader, ReadsWhatQSettingsWrites)
{
    // The values hold characters with a meaning in INI files or in QSettings' escaping:
    // semicolons, commas, quotes, backslashes, a leading space and a tab. One name is outside
    // ASCII, since keys are escaped as well as values.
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
    // QSettings merges into an existing file, so keys left by an earlier run would otherwise stay
    // in it.
    std::filesystem::remove(path);
    {
        QtSettingsStore store(path.string());
        for (const Entry& e : entries)
            store.writeString(e.section, e.name, e.value);
    }
    IniSettingsReader reader(path.string());
    // The fallback text equals none of the values, so a key that was not found shows up as a
    // mismatch.
    for (const Entry& e : entries)
        EXPECT_EQ(reader.string(e.section, e.name, "<missing>"), e.value) << e.section << "/" << e.name;
    // The section exists but the name does not, and the answer must be no value.
    EXPECT_FALSE(reader.readString("Antenna", "Other"));
    // On failure the raw file goes to the error stream before it is removed, as its escapes are
    // what explains a mismatch.
    if (::testing::Test::HasFailure()) {
        std::ifstream in(path, std::ios::binary);
        std::cerr << in.rdbuf();
    }
    std::filesystem::remove(path);
}

// Values QSettings itself writes in special forms: a leading "@" (doubled, so that it is no type
// marker), lists (comma-separated), empty texts, and the escapes. The reader answers what
// QtSettingsStore, which reads with QSettings, answers.
TEST(IniSettingsReader, ReadsTrickyValuesAsQSettingsReadsThem)
{
    // No expected texts stand here, because QtSettingsStore supplies them; a new odd value needs
    // just a line of its own. The QVariant types matter: byte arrays and lists are written in
    // other forms than plain strings.
    const std::vector<std::pair<QString, QVariant>> values = {
        {QStringLiteral("Coordinate Systems/Database"), QStringLiteral("@@rel.db")},
        {QStringLiteral("A/At"), QStringLiteral("@rel.db")},
        {QStringLiteral("A/AtOnly"), QStringLiteral("@")},
        {QStringLiteral("A/Marker"), QStringLiteral("@Invalid()")},
        {QStringLiteral("A/Bytes"), QByteArray("raw\x01bytes")},
        {QStringLiteral("A/Empty"), QString()},
        {QStringLiteral("A/Blank"), QStringLiteral(" ")},
        {QStringLiteral("A/Quotes"), QStringLiteral("say \"hi\"")},
        {QStringLiteral("A/QuotedWhole"), QStringLiteral("\"x\"")},
        {QStringLiteral("A/Backslashes"), QStringLiteral("C:\\dir\\\\server\\")},
        {QStringLiteral("A/NonAscii"), QStringLiteral("Größe € 測量 \U0001F4E1")},
        {QStringLiteral("A/Comma"), QStringLiteral("a, b")},
        {QStringLiteral("A/Semicolon"), QStringLiteral("a;b ; c")},
        {QStringLiteral("A/Equals"), QStringLiteral("k=v")},
        {QStringLiteral("A/Hash"), QStringLiteral("#not a comment")},
        {QStringLiteral("A/Newline"), QStringLiteral("one\ntwo\r\n")},
        {QStringLiteral("A/Control"), QStringLiteral("bell\a nul-free \x7f")},
        {QStringLiteral("A/List"), QStringList{QStringLiteral("/dev/pts/4"), QStringLiteral("tcp://h:1")}},
        {QStringLiteral("A/OneItemList"), QStringList{QStringLiteral("only")}},
        {QStringLiteral("A/EmptyList"), QStringList{}},
        {QStringLiteral("A/Number"), 42},
        {QStringLiteral("A/Flag"), true},
        {QStringLiteral("Ünï Section/Kéy"), QStringLiteral("v")},
        {QStringLiteral("Dirs/App Files"), QStringLiteral("/home/ann/Field Jobs/")},
    };
    const auto path = std::filesystem::temp_directory_path() /
                      ("rigwell-ini-tricky-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini");
    std::filesystem::remove(path);
    {
        // QSettings is used directly to write typed values, which writeString with its text could
        // not. Its destructor writes pending changes to the file, so the block must end before the
        // readers are made.
        QSettings settings(QString::fromStdString(path.string()), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
    }
    const QtSettingsStore qt(path.string());
    const IniSettingsReader reader(path.string());
    for (const auto& [key, value] : values) {
        // The key is split at its first slash: "Dirs/App Files" gives the section "Dirs" and the
        // name "App Files". Further slashes would stay in the name.
        const std::string section = key.section(QLatin1Char('/'), 0, 0).toStdString();
        const std::string name = key.section(QLatin1Char('/'), 1).toStdString();
        // Whether there is a value at all is compared too, which matters for the empty text and
        // the empty list.
        EXPECT_EQ(reader.readString(section, name), qt.readString(section, name)) << key.toStdString();
    }
    // A fixed expectation beside the comparison, since two readers that both found nothing would
    // agree as well.
    EXPECT_EQ(reader.readString("A", "At"), "@rel.db");  // "@@rel.db" in the file
    if (::testing::Test::HasFailure()) {
        std::ifstream in(path, std::ios::binary);
        std::cerr << in.rdbuf();
    }
    std::filesystem::remove(path);
}

// Neither a missing file nor a malformed one is an error to the caller; both answer every lookup
// made here with no value.
TEST(IniSettingsReader, AMissingOrForeignFileGivesNoValues)
{
    IniSettingsReader missing("/nonexistent/Rigwell.ini");
    EXPECT_FALSE(missing.readString("Dirs", "App Files"));
    const auto path = std::filesystem::temp_directory_path() / "rigwell-ini-garbage.ini";
    {
        std::ofstream out(path, std::ios::binary);
        // Stray bytes before any section, a line with an empty key, a section header without its
        // bracket and a key without a value.
        out << "\x01\x02 no section\n=\n[unclosed\nkey\n";
    }
    IniSettingsReader garbage(path.string());
    EXPECT_FALSE(garbage.readString("Dirs", "App Files"));
    std::filesystem::remove(path);
}

TEST(IniSettingsReader, FindsTheUserFileAsQSettingsDoes)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/rigwell-xdg", 1);
    EXPECT_EQ(IniSettingsReader::userSettingsPath(), "/tmp/rigwell-xdg/Veradyn/Rigwell.ini");
    // The pointer is tested only for null, so a variable that was unset is unset again rather than
    // left empty.
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace rigwell
