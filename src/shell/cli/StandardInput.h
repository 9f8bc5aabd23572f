#pragma once

#include "base/FileSystem.h"

#include <iosfwd>

namespace rigwell::cli {

// The file system of a command that reads the path "-" as its standard input, as Unix programs do;
// every other path, and every write, goes to the file system it wraps. Standard input is read once,
// up to the limit the first read asks for.
class StandardInputFileSystem : public FileSystem {
public:
    static constexpr const char* kPath = "-";

    StandardInputFileSystem(FileSystem& files, std::istream& in) : files_(files), in_(in) {}

    std::optional<std::vector<std::uint8_t>> readPrefix(const std::string& path, std::size_t maxBytes) override;
    std::string nonRegularKind(const std::string& path) const override;
    std::optional<LocalDateTime> creationStamp(const std::string& path) override;
    bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override
    {
        return files_.replaceFile(path, bytes);
    }
    bool replaceDerivedFile(const std::string& path, const std::vector<std::uint8_t>& bytes) override
    {
        return files_.replaceDerivedFile(path, bytes);
    }
    bool writeProtected(const std::string& path) override { return files_.writeProtected(path); }
    bool removeFile(const std::string& path) override { return files_.removeFile(path); }
    bool openToOthers(const std::string& path) override { return files_.openToOthers(path); }

private:
    FileSystem& files_;
    std::istream& in_;
    std::optional<std::vector<std::uint8_t>> read_;
};

}  // namespace rigwell::cli
