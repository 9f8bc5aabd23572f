#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

// One application file in the receiver's storage, as the directory reply lists it.
struct RemoteFileEntry {
    std::uint16_t index = 0;  // the file index that get, activate and delete name
    std::string name;         // at most 8 characters, the NUL padding removed
    std::uint8_t year = 0;    // shown modulo 100
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::int16_t size = 0;    // sent as 16 bits, shown signed

    bool operator==(const RemoteFileEntry&) const = default;
};

// The receiver's directory as last fetched: held with the record set.
struct RemoteFileDirectory {
    static constexpr std::size_t kMaxEntries = 255;

    int count = 0;  // the entry count of page 0
    std::vector<RemoteFileEntry> entries;  // those read, at most kMaxEntries
    bool valid = false;  // cleared when page 0 arrives, set when the last page has been parsed
};

}  // namespace rigwell
