#pragma once

#include "base/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rigwell::test {

// Files held in memory. A file's creation time is its entry in `created`, else `everyFileCreated`
// for any file that exists; writes fail while `failWrites` is set.
class MemoryFileSystem : public FileSystem {
public:
    explicit MemoryFileSystem(std::optional<LocalDateTime> everyFile = LocalDateTime{2020, 1, 2, 3, 4, 0})
        : everyFileCreated(everyFile)
    {
    }

    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<std::string, LocalDateTime> created;
    std::optional<LocalDateTime> everyFileCreated;
    bool failWrites = false;
    std::set<std::string> readOnly;  // write-protected files

    // Sets up a file for the test, replacing earlier contents; failWrites has no effect here.
    void put(const std::string& path, const std::string& text) { files[path].assign(text.begin(), text.end()); }

    std::optional<std::vector<std::uint8_t>> readPrefix(const std::string& path, std::size_t maxBytes) override
    {
        auto it = files.find(path);
        if (it == files.end())
            return std::nullopt;
        const auto size = static_cast<std::ptrdiff_t>(std::min(maxBytes, it->second.size()));
        return std::vector<std::uint8_t>(it->second.begin(), it->second.begin() + size);
    }
    std::optional<LocalDateTime> creationStamp(const std::string& path) override
    {
        if (auto it = created.find(path); it != created.end())
            return it->second;
        if (files.count(path) == 0)
            return std::nullopt;
        return everyFileCreated;
    }
    bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override
    {
        if (failWrites)
            return false;
        files[path] = bytes;
        return true;
    }
    bool writeProtected(const std::string& path) override { return files.count(path) && readOnly.count(path); }
    bool removeFile(const std::string& path) override { return files.erase(path) > 0; }
};

}  // namespace rigwell::test
