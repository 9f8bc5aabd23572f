/*
 * Finds a CSIB's byte order by testing which reading of its version field gives a plausible
 * number.
 */
#include "coordsys/CsibVersionField.h"

#include <bit>

namespace rigwell {

CsibVersionField readCsibVersionField(std::span<const std::uint8_t> block)
{
    if (block.size() < 16)
        return {};
    // Byte 8 ends up highest in big and lowest in little.
    std::uint64_t big = 0;
    std::uint64_t little = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        big = big << 8 | block[8 + i];
        little = little << 8 | block[15 - i];
    }
    // A NaN fails both comparisons.
    auto inRange = [](double v) { return v >= 1.0 && v <= 20.0; };
    if (double v = std::bit_cast<double>(big); inRange(v))
        return {v, false};
    if (double v = std::bit_cast<double>(little); inRange(v))
        return {v, true};
    return {};
}

}  // namespace rigwell
