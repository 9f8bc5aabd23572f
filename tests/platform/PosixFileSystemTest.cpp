#include "platform/PosixFileSystem.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rigwell {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class PosixFileSystemTest : public ::testing::Test {
protected:
    fs::path dir;
    PosixFileSystem disk;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("rigwell-posixfs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Bytes contents(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), {}};
    }
    std::size_t entries()
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
};

TEST_F(PosixFileSystemTest, ReplacesAFileAndKeepsItsPermissions)
{
    const fs::path target = dir / "a.cfg";
    ASSERT_TRUE(disk.replaceFile(target, Bytes{1, 2, 3}));
    EXPECT_EQ(contents(target), (Bytes{1, 2, 3}));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

    ASSERT_TRUE(disk.replaceFile(target, Bytes{4, 5}));
    EXPECT_EQ(contents(target), (Bytes{4, 5}));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(PosixFileSystemTest, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    const fs::path target = dir / "keep.cfg";
    ASSERT_TRUE(disk.replaceFile(target, Bytes{9, 9, 9}));
    fs::create_directories(dir / "folder.cfg");

    EXPECT_FALSE(disk.replaceFile(dir / "folder.cfg", Bytes{1}));      // not a file
    EXPECT_FALSE(disk.replaceFile(dir / "no" / "such.cfg", Bytes{1}));  // no folder
    EXPECT_EQ(contents(target), (Bytes{9, 9, 9}));
    EXPECT_EQ(entries(), 2u);
}

TEST_F(PosixFileSystemTest, SavingThroughALinkReplacesTheFileItPointsTo)
{
    const fs::path real = dir / "real.cfg";
    const fs::path link = dir / "link.cfg";
    ASSERT_TRUE(disk.replaceFile(real, Bytes{1}));
    fs::create_symlink(real, link);
    ASSERT_TRUE(disk.replaceFile(link, Bytes{2}));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(real), (Bytes{2}));
}

TEST_F(PosixFileSystemTest, ReadsAPrefixAndRefusesWhatCannotBeRead)
{
    const fs::path file = dir / "p.cfg";
    ASSERT_TRUE(disk.replaceFile(file, Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(disk.readPrefix(file, 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(disk.readPrefix(file, 100), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(disk.readPrefix(dir / "missing.cfg", 4));
    EXPECT_FALSE(disk.readPrefix(dir, 4));
}

TEST_F(PosixFileSystemTest, CreationStampIsTheBirthTimeOrElseTheModificationTime)
{
    const fs::path file = dir / "t.cfg";
    ASSERT_TRUE(disk.replaceFile(file, Bytes{1}));
    // Back-date the modification time; a changed inode time must not show through either.
    std::tm old{};
    old.tm_year = 101;
    old.tm_mon = 1;
    old.tm_mday = 3;
    old.tm_hour = 4;
    old.tm_min = 5;
    old.tm_isdst = -1;
    const std::time_t oldTime = std::mktime(&old);
    const struct timespec times[2] = {{oldTime, 0}, {oldTime, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    std::time_t now = std::time(nullptr);
    std::tm today{};
    ASSERT_NE(localtime_r(&now, &today), nullptr);
    auto stamp = disk.creationStamp(file);
    ASSERT_TRUE(stamp);
    const bool birthTime = stamp->year == today.tm_year + 1900;
    const bool modificationTime = *stamp == LocalDateTime{2001, 2, 3, 4, 5, 0};
    EXPECT_TRUE(birthTime || modificationTime) << stamp->year << "-" << stamp->month << "-" << stamp->day;
    EXPECT_FALSE(disk.creationStamp(dir / "missing.cfg"));
}

}  // namespace
}  // namespace rigwell
