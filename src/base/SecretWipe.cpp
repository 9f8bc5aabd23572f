#include "base/SecretWipe.h"

#include <cstring>

namespace rigwell {

void wipeSecret(void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return;
#if defined(__GLIBC__)
    explicit_bzero(data, size);
#else
    // Writes through a volatile pointer are never left out.
    auto* p = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        p[i] = 0;
#endif
}

}  // namespace rigwell
