#pragma once

#include "base/LocalDateTime.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rigwell {

// The file operations of the file flows. The core declares them so that the flows run against an
// in-memory file system in tests; src/platform/PosixFileSystem implements them on Linux.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // At most maxBytes from the start of the file; nothing when it cannot be opened for reading or
    // is no regular file (a named pipe, socket or device is refused without waiting on it).
    virtual std::optional<std::vector<std::uint8_t>> readPrefix(const std::string& path, std::size_t maxBytes) = 0;

    // For a message after readPrefix failed: what the path names when it is no regular file ("a
    // named pipe", see nonRegularFileKind); empty otherwise.
    virtual std::string nonRegularKind(const std::string& path) const
    {
        (void)path;
        return {};
    }

    // When the file was made, in local time: its birth time where the file system records one,
    // otherwise its last modification (the inode change time would change with every chmod).
    // Nothing when the file cannot be examined.
    virtual std::optional<LocalDateTime> creationStamp(const std::string& path) = 0;

    // Replaces the file with these bytes as one step: on failure the file that was there is untouched.
    virtual bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
    // The same for a file the program makes again from what it holds each time it is asked for (a
    // report): replaced in one step all the same, but without waiting until the disk holds it.
    virtual bool replaceDerivedFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        return replaceFile(path, bytes);
    }

    // Why the last replaceFile or replaceDerivedFile failed, in the system's words ("No such file
    // or directory"); empty when it cannot say.
    virtual std::string lastWriteError() const { return {}; }

    // True when the file a save would replace exists and is protected against writing: the user may
    // not write it, or nobody may (mode 444 guards a file even from the superuser). A save asks, or
    // refuses, before it replaces such a file.
    virtual bool writeProtected(const std::string& path)
    {
        (void)path;
        return false;
    }

    // Removes the file; false when there was none or it could not be removed.
    virtual bool removeFile(const std::string& path) = 0;

    // True when users other than the owner may read or change the file (a key file should be private).
    virtual bool openToOthers(const std::string& /*path*/) { return false; }
};

}  // namespace rigwell
