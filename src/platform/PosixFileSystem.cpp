#include "platform/PosixFileSystem.h"

#include "base/RegularFile.h"
#include "base/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rigwell {

namespace {

LocalDateTime stampOf(std::time_t t)
{
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, so that a failing close (a full disk on some file systems) can be seen.
    bool close()
    {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string baseNameOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder to open for a path; a bare name is in the working folder.
std::string openableFolderOf(const std::string& path)
{
    std::string folder = folderOf(path);
    return folder.empty() ? "." : folder;
}

// Saving through a symbolic link replaces the file it points to, not the link; a link whose file
// does not exist yet (a dangling link) is written through, creating that file.
std::string resolvedTarget(const std::string& path)
{
    std::string target = path;
    // As many links as the kernel follows; a loop of links stays as it is and fails to save.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) != nullptr)
            return resolved;
        const ssize_t n = ::readlink(target.c_str(), resolved, sizeof resolved - 1);
        if (n <= 0)
            return target;
        const std::string link(resolved, static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : folderOf(target) + link;
    }
    return target;
}

// Makes a rename durable; the file is already complete, so a failure here is not a failed save.
void syncFolder(const std::string& target)
{
    FileDescriptor dir(::open(openableFolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

const char* const kTemporaryMark = ".tmp";

std::string temporaryName(const std::string& target, unsigned attempt)
{
    return target + kTemporaryMark + std::to_string(::getpid()) + "_" + std::to_string(attempt);
}

// The pid in a name made by temporaryName for this target; 0 when the name is not one of those.
pid_t temporaryOwner(const std::string& name, const std::string& targetName)
{
    const std::string prefix = targetName + kTemporaryMark;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string rest = name.substr(prefix.size());
    const auto underscore = rest.find('_');
    if (underscore == std::string::npos || underscore == 0 || underscore + 1 == rest.size() ||
        rest.find_first_not_of("0123456789_") != std::string::npos || rest.find('_', underscore + 1) != std::string::npos)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(rest.c_str(), &end, 10);
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporaries of earlier saves of this target whose process has ended: a save killed
// between making its temporary and the rename leaves one. Only regular files of this user whose
// name is exactly that of a temporary of this target are touched.
void removeStaleTemporaries(const std::string& target)
{
    const std::string folder = openableFolderOf(target);
    const std::string targetName = baseNameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = temporaryOwner(entry->d_name, targetName);
        if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// How a replaced file is flushed: to the disk before it gets its name (a rename that survives a
// crash), or left to the kernel (still one step for every reader and against a killed program).
enum class Flush { ToDisk, Kernel };

// Writes, keeps the permissions of the file it replaces (a new one has those of 0666 and the
// umask) and flushes; the descriptor is left open.
bool fillTemporary(int fd, const std::vector<std::uint8_t>& bytes, const struct stat* old, Flush flush)
{
    if (!writeAll(fd, bytes.data(), bytes.size()))
        return false;
    if (old != nullptr && ::fchmod(fd, old->st_mode & 07777) != 0)
        return false;
    return flush == Flush::Kernel || ::fsync(fd) == 0;
}

bool replaceAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, Flush flush);

}  // namespace

std::optional<std::vector<std::uint8_t>> PosixFileSystem::readPrefix(const std::string& path, std::size_t maxBytes)
{
    // O_NONBLOCK: opening a named pipe must not wait for a writer. Whatever is not a regular file
    // is then refused before a byte is read from it.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Room for what the file holds and one byte more, which shows the end without a second read
    // into new room; a file that grows meanwhile, or whose size the system does not record (under
    // /proc), gets more room as it is read, never beyond maxBytes.
    const auto recorded = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, recorded + 1)));
    std::size_t got = 0;
    while (got < maxBytes) {
        if (got == bytes.size())
            bytes.resize(std::min(maxBytes, std::max<std::size_t>(bytes.size() * 2, 4096)));
        ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;  // a folder opens but cannot be read
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::string PosixFileSystem::nonRegularKind(const std::string& path) const
{
    return nonRegularFileKind(path);
}

std::optional<LocalDateTime> PosixFileSystem::creationStamp(const std::string& path)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0)
        return std::nullopt;
    if ((sx.stx_mask & STATX_BTIME) != 0)
        return stampOf(static_cast<std::time_t>(sx.stx_btime.tv_sec));
    return stampOf(static_cast<std::time_t>(sx.stx_mtime.tv_sec));
}

bool PosixFileSystem::writeProtected(const std::string& path)
{
    const std::string target = resolvedTarget(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0;
}

bool PosixFileSystem::noteWrite(bool ok)
{
    lastWriteError_ = ok || errno == 0 ? std::string() : std::string(std::strerror(errno));
    return ok;
}

bool PosixFileSystem::replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    errno = 0;
    return noteWrite(replaceAtomically(path, bytes, Flush::ToDisk));
}

bool PosixFileSystem::replaceDerivedFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    errno = 0;
    return noteWrite(replaceAtomically(path, bytes, Flush::Kernel));
}

namespace {

bool replaceAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, Flush flush)
{
    const std::string target = resolvedTarget(path);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    removeStaleTemporaries(target);

    // An unnamed file first: a save killed before the rename leaves nothing behind.
    FileDescriptor unnamed(::open(openableFolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (unnamed.get() >= 0) {
        if (!fillTemporary(unnamed.get(), bytes, existed ? &old : nullptr, flush))
            return false;
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed.get());
        bool ok = false;
        // A new file gets its name in one step; an existing one is replaced by a rename.
        if (!existed)
            ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
        for (unsigned attempt = 0; !ok && attempt < 100; ++attempt) {
            const std::string temp = temporaryName(target, attempt);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                if (errno == EEXIST)
                    continue;
                break;  // /proc missing or links refused: the named temporary below
            }
            ok = ::rename(temp.c_str(), target.c_str()) == 0;
            if (!ok) {
                ::unlink(temp.c_str());
                return false;
            }
        }
        if (ok) {
            if (flush == Flush::ToDisk)
                syncFolder(target);
            return true;  // the bytes were flushed before the file got its name
        }
    }

    // O_EXCL with a name of our own: never write into a file someone else placed there.
    std::string temp;
    int raw = -1;
    for (unsigned attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp = temporaryName(target, attempt);
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST)
            return false;
    }
    if (raw < 0)
        return false;
    FileDescriptor fd(raw);

    bool ok = fillTemporary(fd.get(), bytes, existed ? &old : nullptr, flush);
    ok = fd.close() && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (flush == Flush::ToDisk)
        syncFolder(target);
    return true;
}

}  // namespace

bool PosixFileSystem::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool PosixFileSystem::openToOthers(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

}  // namespace rigwell
