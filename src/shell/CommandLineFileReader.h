#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace rigwell {

// Reads an argument file named by /argsfile=. Tests override read() to serve texts from memory.
class CommandLineFileReader {
public:
    virtual ~CommandLineFileReader() = default;

    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // The whole text of the file, or nothing when it cannot be opened or is longer than kMaxBytes.
    virtual std::optional<std::string> read(const std::string& path) const;
};

}  // namespace rigwell
