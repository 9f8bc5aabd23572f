/*
 * Serves the path "-" from standard input and passes other paths on to the wrapped file system;
 * the bytes of the first successful read are kept, since a stream can't be read twice.
 */
#include "shell/cli/StandardInput.h"

#include <algorithm>
#include <istream>

namespace rigwell::cli {

std::optional<std::vector<std::uint8_t>> StandardInputFileSystem::readPrefix(const std::string& path, std::size_t maxBytes)
{
    if (path != kPath)
        return files_.readPrefix(path, maxBytes);
    if (!read_) {
        std::vector<std::uint8_t> bytes;
        char block[65536];
        while (bytes.size() < maxBytes && in_) {
            // The last block may come up short, so only the gcount() bytes that arrived are
            // appended.
            in_.read(block, static_cast<std::streamsize>(std::min(sizeof block, maxBytes - bytes.size())));
            bytes.insert(bytes.end(), block, block + in_.gcount());
        }
        // End of input sets eofbit and failbit, not badbit, so only a real read error returns
        // nothing, and then nothing is kept.
        if (in_.bad())
            return std::nullopt;
        read_ = std::move(bytes);
    }
    return std::vector<std::uint8_t>(read_->begin(), read_->begin() + static_cast<std::ptrdiff_t>(std::min(maxBytes, read_->size())));
}

std::string StandardInputFileSystem::nonRegularKind(const std::string& path) const
{
    return path == kPath ? std::string() : files_.nonRegularKind(path);
}

std::optional<LocalDateTime> StandardInputFileSystem::creationStamp(const std::string& path)
{
    return path == kPath ? std::nullopt : files_.creationStamp(path);
}

}  // namespace rigwell::cli
