#pragma once

#include <cstdint>

namespace rigwell::cs {

// Component result codes follow the COM convention: negative is failure, 0 success, positive
// success with a notice. The codes themselves are listed in CsResultCodes.h.
using HResult = std::int32_t;

constexpr bool succeeded(HResult code) { return code >= 0; }
constexpr bool failed(HResult code) { return code < 0; }

// A value read from a component together with the result code of the read. `value` is meaningful
// only when the code is not negative.
template <typename T>
struct CsResult {
    HResult code = 0;
    T value{};

    bool ok() const { return code >= 0; }
};

}  // namespace rigwell::cs
