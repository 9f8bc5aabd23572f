#pragma once

#include "comm/AuthenticationKeys.h"

#include <optional>
#include <string>
#include <string_view>

namespace rigwell {

class FileSystem;
class SettingsStore;

// What reading a key file gave: the keys, or an error text (which never quotes key material).
struct KeyFileResult {
    std::optional<AuthenticationKeys> keys;
    std::string error;  // empty on success, and when no key file is configured
    bool openToOthers = false;  // the file may be read by other users (worth a warning)
};

// The authentication key file: a text file of the settings' choosing, one entry a line,
//   handshake HHHHHHHHHH          the 5-byte handshake value, 10 hex digits
//   threshold N                   the result threshold, 0 to 4294967295
//   key T HHHH...HHHH             receiver type byte T (0 to 255) and its 16-byte key, 32 hex digits
// with blank lines and lines starting with "#" ignored. handshake and threshold are required,
// at most 11 keys, each type once. The format is described in docs/authentication.md.
class KeyFile {
public:
    static constexpr std::size_t kMaxFileSize = 64 * 1024;

    static KeyFileResult parse(std::string_view text);
    static KeyFileResult load(FileSystem& files, const std::string& path);
    // The file named by "Authentication"/"Key File"; no keys and no error when none is named.
    static KeyFileResult fromSettings(const SettingsStore& settings, FileSystem& files);
};

}  // namespace rigwell
