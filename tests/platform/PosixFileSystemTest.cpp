/*
 * Runs PosixFileSystem against real files, links, pipes, sockets and processes in a temporary
 * folder. The tests save through replaceFile, then look at the folder with the standard library
 * and system calls, so that a save is judged by what is on the disk. Besides the contents they
 * count the folder's entries, because a save must leave no temporary file of its own. Two tests
 * fork processes to get temporaries whose writer has ended, one of them by killing savers in the
 * middle of their work.
 */
#include "platform/PosixFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rigwell {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Gives each test an empty folder, so entry counts start from zero.
class PosixFileSystemTest : public ::testing::Test {
protected:
    fs::path dir;
    PosixFileSystem disk;

    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart; the folder is cleared
        // first in case an earlier process with the same id left one.
        dir = fs::temp_directory_path() / ("rigwell-posixfs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be opened gives empty bytes, not a failure, so callers compare with
    // contents that are not empty.
    Bytes contents(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), {}};
    }
    // Counts files, links and folders directly in dir, whatever their names, so a temporary is
    // noticed without knowing how it is named.
    std::size_t entries()
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
};

// A saved file and a report (which is not flushed to the disk) are replaced in the same way.
TEST_F(PosixFileSystemTest, ReplacesAFileAndKeepsItsPermissions)
{
    using Replace = bool (PosixFileSystem::*)(const std::string&, const std::vector<std::uint8_t>&);
    for (Replace replace : {&PosixFileSystem::replaceFile, &PosixFileSystem::replaceDerivedFile}) {
        const fs::path target = dir / "a.cfg";
        // Starts each round without the file: the first replace has to create it, and the
        // permissions set in the previous round are gone.
        fs::remove(target);
        ASSERT_TRUE((disk.*replace)(target, Bytes{1, 2, 3}));
        EXPECT_EQ(contents(target), (Bytes{1, 2, 3}));
        // Set by hand after the first save, so that the second has to carry these permissions over
        // to the new file.
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

        ASSERT_TRUE((disk.*replace)(target, Bytes{4, 5}));
        EXPECT_EQ(contents(target), (Bytes{4, 5}));
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The mask drops the file type bits, which st_mode holds together with the permissions.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
        // The parent folder is missing, and a save does not create it.
        EXPECT_FALSE((disk.*replace)(dir / "no" / "such.txt", Bytes{1}));
    }
}

// A key file that its group or anyone else may read, write or run is open to others.
TEST_F(PosixFileSystemTest, OpenToOthersWhenTheGroupOrOthersHaveAnyRight)
{
    const fs::path keys = dir / "site.keys";
    std::ofstream(keys) << "key";
    for (const ::mode_t mode : {0600U, 0700U, 0400U}) {
        ASSERT_EQ(::chmod(keys.c_str(), mode), 0);
        EXPECT_FALSE(disk.openToOthers(keys.string())) << std::oct << mode;
    }
    for (const ::mode_t mode : {0640U, 0620U, 0610U, 0604U, 0602U, 0601U, 0644U}) {
        ASSERT_EQ(::chmod(keys.c_str(), mode), 0);
        EXPECT_TRUE(disk.openToOthers(keys.string())) << std::oct << mode;
    }
    // A missing file is not reported as open to others.
    EXPECT_FALSE(disk.openToOthers((dir / "missing.keys").string()));
}

TEST_F(PosixFileSystemTest, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    const fs::path target = dir / "keep.cfg";
    ASSERT_TRUE(disk.replaceFile(target, Bytes{9, 9, 9}));
    fs::create_directories(dir / "folder.cfg");

    EXPECT_FALSE(disk.replaceFile(dir / "folder.cfg", Bytes{1}));      // not a file
    EXPECT_FALSE(disk.replaceFile(dir / "no" / "such.cfg", Bytes{1}));  // no folder
    EXPECT_EQ(contents(target), (Bytes{9, 9, 9}));
    // The two entries are keep.cfg and folder.cfg; a third would be a temporary from a failed
    // save.
    EXPECT_EQ(entries(), 2u);
}

TEST_F(PosixFileSystemTest, SavingThroughALinkReplacesTheFileItPointsTo)
{
    const fs::path real = dir / "real.cfg";
    const fs::path link = dir / "link.cfg";
    ASSERT_TRUE(disk.replaceFile(real, Bytes{1}));
    fs::create_symlink(real, link);
    ASSERT_TRUE(disk.replaceFile(link, Bytes{2}));
    // A rename onto the link's own name would put a regular file in its place and leave real.cfg
    // with the old byte.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(real), (Bytes{2}));
}

TEST_F(PosixFileSystemTest, ReadsAPrefixAndRefusesWhatCannotBeRead)
{
    const fs::path file = dir / "p.cfg";
    ASSERT_TRUE(disk.replaceFile(file, Bytes{1, 2, 3, 4, 5, 6}));
    // A limit below the file's size cuts it, a larger one gives all six bytes, and what cannot be
    // read gives no value rather than an empty one.
    EXPECT_EQ(disk.readPrefix(file, 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(disk.readPrefix(file, 100), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(disk.readPrefix(dir / "missing.cfg", 4));
    EXPECT_FALSE(disk.readPrefix(dir, 4));
}

// A small file under a large limit costs its own size, not the limit's; a file beyond the limit gives
// exactly the limit's bytes, by which the callers refuse it; a file whose size the system does not
// record (/proc) is read whole all the same.
TEST_F(PosixFileSystemTest, ReadsWhatTheFileHoldsUpToTheLimit)
{
    constexpr std::size_t kLimit = 16u << 20;
    struct Case {
        // The sizes cover an empty file, a file of exactly the limit, and files beyond it: 3 *
        // 4096 + 5 is 12293 bytes, of which 4096 are wanted, and 4096 under 4095 is over by one.
        std::size_t size;
        std::size_t limit;
    } cases[] = {{0, kLimit}, {6, kLimit}, {70000, kLimit}, {kLimit, kLimit}, {3 * 4096 + 5, 4096}, {4096, 4095}};
    for (const Case& c : cases) {
        Bytes bytes(c.size);
        // With i * 7 alone the bytes would repeat every 256, and a 4096-byte block read twice
        // would look right; i / 251 shifts the pattern along the file.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        const fs::path file = dir / ("f" + std::to_string(c.size));
        ASSERT_TRUE(disk.replaceFile(file, bytes));
        const auto got = disk.readPrefix(file, c.limit);
        ASSERT_TRUE(got) << c.size;
        const std::size_t want = std::min(c.size, c.limit);
        EXPECT_TRUE(std::equal(got->begin(), got->end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(want)))
            << c.size;
        EXPECT_EQ(got->size(), want) << c.size;
        // The capacity shows what was allocated: for 6 bytes under the 16 MiB limit it may be at
        // most 4102.
        EXPECT_LE(got->capacity(), want + 4096) << c.size << " bytes under a limit of " << c.limit;
    }
    const auto status = disk.readPrefix("/proc/self/status", kLimit);
    ASSERT_TRUE(status);
    ASSERT_GE(status->size(), 5u);
    EXPECT_EQ(std::string(status->begin(), status->begin() + 5), "Name:");
    EXPECT_NE(std::string(status->begin(), status->end()).find("\nPid:"), std::string::npos);
}

TEST_F(PosixFileSystemTest, CreationStampIsTheBirthTimeOrElseTheModificationTime)
{
    const fs::path file = dir / "t.cfg";
    ASSERT_TRUE(disk.replaceFile(file, Bytes{1}));
    // Back-date the modification time; a changed inode time must not show through either.
    std::tm old{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 3 February 2001, 04:05 local time, as
    // compared below. With tm_isdst at -1, mktime works out daylight saving itself.
    old.tm_year = 101;
    old.tm_mon = 1;
    old.tm_mday = 3;
    old.tm_hour = 4;
    old.tm_min = 5;
    old.tm_isdst = -1;
    const std::time_t oldTime = std::mktime(&old);
    // The first entry is the access time, the second the modification time.
    const struct timespec times[2] = {{oldTime, 0}, {oldTime, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    std::time_t now = std::time(nullptr);
    std::tm today{};
    ASSERT_NE(localtime_r(&now, &today), nullptr);
    auto stamp = disk.creationStamp(file);
    ASSERT_TRUE(stamp);
    // Where a birth time is recorded it is that of the file just made, so this year is accepted;
    // otherwise the stamp must be the back-dated time.
    const bool birthTime = stamp->year == today.tm_year + 1900;
    const bool modificationTime = *stamp == LocalDateTime{2001, 2, 3, 4, 5, 0};
    EXPECT_TRUE(birthTime || modificationTime) << stamp->year << "-" << stamp->month << "-" << stamp->day;
    EXPECT_FALSE(disk.creationStamp(dir / "missing.cfg"));
}

TEST_F(PosixFileSystemTest, RefusesWhatIsNoRegularFileWithoutWaitingOnIt)
{
    const fs::path fifo = dir / "pipe.cfg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = dir / "socket.cfg";
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const fs::path file = dir / "p.cfg";
    ASSERT_TRUE(disk.replaceFile(file, Bytes{1}));

    const struct {
        fs::path path;
        const char* kind;
    } cases[] = {
        {fifo, "a named pipe"}, {socketPath, "a socket"}, {"/dev/zero", "a device"}, {dir, "a folder"},
        {file, ""}, {dir / "missing.cfg", ""},
    };
    for (const auto& c : cases) {
        // A named pipe without a writer would hold an ordinary open for ever.
        if (c.path != file) {
            EXPECT_FALSE(disk.readPrefix(c.path, 16)) << c.path;
        }
        // The text is empty for a regular file and for a missing one, so an empty answer does not
        // prove that the file exists.
        EXPECT_EQ(disk.nonRegularKind(c.path), c.kind) << c.path;
    }
    ::close(s);
}

TEST_F(PosixFileSystemTest, RemovesTheTemporariesOfEndedSavesOfThatTargetOnly)
{
    const fs::path target = dir / "a.cfg";
    ASSERT_TRUE(disk.replaceFile(target, Bytes{1}));
    // The pid of a process that has ended, and one that is alive (this process's parent).
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    // Until it is waited for, an ended child still holds its process id and would look alive.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string stale = "a.cfg.tmp" + std::to_string(ended) + "_0";
    const std::string live = "a.cfg.tmp" + std::to_string(::getppid()) + "_3";
    // Four names that must survive: one whose process is alive, one of another target, one without
    // the number after the underscore, and one whose process id is no number.
    const std::string others[] = {live, "b.cfg.tmp" + std::to_string(ended) + "_0", "a.cfg.tmp" + std::to_string(ended),
                                  "a.cfg.tmpx_0"};
    for (const auto& name : others)
        std::ofstream(dir / name) << "x";
    std::ofstream(dir / stale) << "x";

    ASSERT_TRUE(disk.replaceFile(target, Bytes{2}));
    EXPECT_FALSE(fs::exists(dir / stale));
    for (const auto& name : others)
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(contents(target), (Bytes{2}));
}

// Saves killed at random moments: the target is always the old or the new file, never a mix, and
// no temporary file outlives the next save.
TEST_F(PosixFileSystemTest, KilledSavesLeaveTheOldOrTheNewFileAndNothingElse)
{
    const fs::path target = dir / "target.cfg";
    // The two contents differ in length and in every byte, so a mixed or shortened file equals
    // neither.
    const Bytes first(40000, 0x11);
    const Bytes second(30000, 0x22);
    ASSERT_TRUE(disk.replaceFile(target, first));

    // The fixed seed repeats the same delays in every run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(21);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int leftovers = 0;
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        // The child saves in an endless loop and never returns into the test framework; SIGKILL is
        // what ends it.
        if (saver == 0) {
            PosixFileSystem own;
            for (unsigned n = 0;; ++n)
                own.replaceFile(target, n % 2 == 0 ? second : first);
        }
        ::usleep(static_cast<useconds_t>(500 + delayUs(random)));
        ::kill(saver, SIGKILL);
        // The saver is waited for before the folder is read, so nothing is still writing.
        ASSERT_EQ(::waitpid(saver, nullptr, 0), saver);

        const Bytes now = contents(target);
        ASSERT_TRUE(now == first || now == second) << "kill " << kill << ": " << now.size() << " bytes";
        // The target itself is taken off. The count is summed over the kills, and a temporary
        // still there after a later kill is counted again; the bound below is 10 for 40 kills.
        leftovers += static_cast<int>(entries()) - 1;
    }
    ASSERT_TRUE(disk.replaceFile(target, first));
    EXPECT_EQ(entries(), 1u) << "the next save removes what killed saves left";
    // With unnamed temporaries a kill leaves a name only between giving it and the rename.
    EXPECT_LE(leftovers, kKills / 4);
}

}  // namespace
}  // namespace rigwell
