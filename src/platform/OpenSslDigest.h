#pragma once

#include "comm/ResponseDigest.h"

namespace rigwell {

// MD5 through OpenSSL's EVP digest interface.
class OpenSslDigest : public ResponseDigest {
public:
    std::optional<Md5> md5(std::span<const std::uint8_t> bytes) override;
};

}  // namespace rigwell
