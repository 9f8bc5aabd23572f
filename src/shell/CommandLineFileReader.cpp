#include "shell/CommandLineFileReader.h"

#include "base/RegularFile.h"

#include <fstream>

namespace rigwell {

std::optional<std::string> CommandLineFileReader::read(const std::string& path) const
{
    // A folder opens as an empty stream on Linux, a named pipe waits for a writer: neither is an
    // argument file.
    if (!nonRegularFileKind(path).empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Eight arguments of at most 1023 characters fit many times over; anything longer (a device such as
    // /dev/zero, a file named by mistake) is refused rather than read without end.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || static_cast<std::size_t>(in.gcount()) > kMaxBytes)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace rigwell
