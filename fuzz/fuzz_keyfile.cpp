// libFuzzer target over the authentication key file parser: whatever the text, either keys or an
// error, never both; the keys keep their limits (at most 11, each receiver type once).
#include "FuzzSupport.h"

#include "comm/KeyFile.h"

#include <algorithm>

namespace {

using namespace rigwell;
using namespace rigwell::fuzz;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = text(std::span<const std::uint8_t>(data, size));
    const KeyFileResult result = KeyFile::parse(input);
    require(result.keys.has_value() == result.error.empty());
    if (!result.keys)
        return 0;
    const AuthenticationKeys& keys = *result.keys;
    require(keys.threshold.has_value());
    require(keys.keys.size() <= AuthenticationKeys::kMaxKeys);
    for (std::size_t i = 0; i < keys.keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.keys.size(); ++j)
            require(keys.keys[i].first != keys.keys[j].first);
    return 0;
}
