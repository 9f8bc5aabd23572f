/*
 * Classifies a path by its file status, without opening it, and words the result for messages.
 */
#include "base/RegularFile.h"

#include <filesystem>

namespace rigwell {

namespace {

constexpr const char* kUnknownKind = "not a regular file";

}  // namespace

std::string nonRegularFileKind(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // This overload reports failure through error instead of throwing. It follows symbolic links,
    // so a link to a pipe counts as a pipe.
    switch (fs::status(path, error).type()) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a named pipe";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    case fs::file_type::unknown: return kUnknownKind;
    default: return {};  // regular, or nothing there (not_found, none)
    }
}

std::string nonRegularFileNote(const std::string& kind)
{
    if (kind.empty())
        return {};
    // The unknown kind already says "not a regular file", so the ending is left off.
    return kind == kUnknownKind ? " (it is " + kind + ")" : " (it is " + kind + ", not a regular file)";
}

}  // namespace rigwell
