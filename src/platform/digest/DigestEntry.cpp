/*
 * Computes an MD5 digest behind a C entry point, exported under its unmangled name for lookup at
 * run time; on failure out is left untouched.
 */
#include "platform/digest/DigestEntry.h"

#include "platform/OpenSslDigest.h"

#include <algorithm>

extern "C" __attribute__((visibility("default"))) int rigwell_digest_md5(const std::uint8_t* bytes, std::size_t size,
                                                                        std::uint8_t* out)
{
    rigwell::OpenSslDigest digest;
    const auto md5 = digest.md5({bytes, size});
    if (!md5)
        return 0;
    std::copy(md5->begin(), md5->end(), out);
    return 1;
}
