#pragma once

#include <cstddef>
#include <cstdint>

// The entry point of the digest library (librigwell-digest.so): the MD5 digest of size bytes into
// out (16 bytes); 1 on success, 0 when it could not be computed. Plain C types, so that nothing of
// the library's own copies of the program's code crosses into the program.
extern "C" {
using RigwellDigestMd5 = int (*)(const std::uint8_t* bytes, std::size_t size, std::uint8_t* out);
}

#define RIGWELL_DIGEST_MD5_ENTRY "rigwell_digest_md5"
