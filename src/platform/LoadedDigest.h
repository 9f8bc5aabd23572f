#pragma once

#include "comm/ResponseDigest.h"
#include "platform/RuntimeLibrary.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace rigwell {

// The MD5 digest of the digest library (librigwell-digest.so, OpenSSL's EVP digest), opened when the
// first digest is asked for: only an exchange that answers a receiver's challenge loads OpenSSL.
// When the library cannot be opened every digest fails (the authentication then fails as it does
// for any digest that cannot be computed) and the reason is written to diagnostics once.
class LoadedDigest : public ResponseDigest {
public:
    explicit LoadedDigest(std::ostream& diagnostics, std::string fileName = kFileName);

    std::optional<Md5> md5(std::span<const std::uint8_t> bytes) override;

    static const char* const kFileName;

private:
    using Entry = int (*)(const std::uint8_t* bytes, std::size_t size, std::uint8_t* out);

    std::ostream& diagnostics_;
    std::string fileName_;
    std::optional<RuntimeLibrary> library_;
    Entry entry_ = nullptr;
};

}  // namespace rigwell
