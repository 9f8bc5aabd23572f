/*
 * Computes an MD5 digest in one pass through an OpenSSL context, which the unique_ptr frees on
 * each return path.
 */
#include "platform/OpenSslDigest.h"

#include <openssl/evp.h>

#include <memory>

namespace rigwell {

std::optional<ResponseDigest::Md5> OpenSslDigest::md5(std::span<const std::uint8_t> bytes)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context)
        return std::nullopt;
    Md5 out{};
    unsigned int length = 0;
    // The steps must run in this order; the first failure skips the rest.
    if (EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), out.data(), &length) != 1 || length != out.size())
        return std::nullopt;
    return out;
}

}  // namespace rigwell
