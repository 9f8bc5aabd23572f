#pragma once

#include "base/FileSystem.h"

namespace rigwell {

// The file flows' file system on Linux: reads that refuse anything but a regular file, birth times
// through statx, and saves in one step: the bytes go into an unnamed file in the target's folder
// (O_TMPFILE), which is flushed, given a name and renamed over the target. Where the file system has
// no unnamed files, a named temporary <target>.tmp<pid>_<n> takes its place; a save that was killed
// on the way can leave one of those, and the next save of that target removes them.
class PosixFileSystem : public FileSystem {
public:
    std::optional<std::vector<std::uint8_t>> readPrefix(const std::string& path, std::size_t maxBytes) override;
    std::string nonRegularKind(const std::string& path) const override;
    std::optional<LocalDateTime> creationStamp(const std::string& path) override;
    bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    bool replaceDerivedFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    bool writeProtected(const std::string& path) override;
    std::string lastWriteError() const override { return lastWriteError_; }
    bool removeFile(const std::string& path) override;
    bool openToOthers(const std::string& path) override;

private:
    bool noteWrite(bool ok);

    std::string lastWriteError_;
};

}  // namespace rigwell
