#pragma once

#include "base/FileSystem.h"

namespace rigwell {

// The file flows' file system on Linux: birth times through statx, saves through a temporary file
// in the target's folder that is flushed and renamed over the target.
class PosixFileSystem : public FileSystem {
public:
    std::optional<std::vector<std::uint8_t>> readPrefix(const std::string& path, std::size_t maxBytes) override;
    std::optional<LocalDateTime> creationStamp(const std::string& path) override;
    bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
    bool openToOthers(const std::string& path) override;
};

}  // namespace rigwell
