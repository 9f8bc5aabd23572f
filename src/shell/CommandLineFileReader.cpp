#include "shell/CommandLineFileReader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rigwell {

std::optional<std::string> CommandLineFileReader::read(const std::string& path) const
{
    // A folder opens as an empty stream on Linux; it is no argument file.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return text;
}

}  // namespace rigwell
