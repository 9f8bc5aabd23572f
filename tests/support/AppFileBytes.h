#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace rigwell::test {

using Bytes = std::vector<std::uint8_t>;

// Fixtures built by hand, independently of the container's writer.

// A record: type, length byte, data.
inline Bytes rec(std::uint8_t type, Bytes data)
{
    Bytes r{type, static_cast<std::uint8_t>(data.size())};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The payload of a page packet (what takePage receives): transaction, index, last index, data.
inline Bytes pagePayload(std::uint8_t transaction, std::uint8_t index, std::uint8_t last, const Bytes& data)
{
    Bytes p{transaction, index, last};
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

// One framed 0x64 packet.
inline Bytes packet(std::uint8_t type, const Bytes& payload)
{
    Bytes f{0x02, 0x00, type, static_cast<std::uint8_t>(payload.size())};
    f.insert(f.end(), payload.begin(), payload.end());
    unsigned sum = 0;
    for (std::size_t i = 1; i < f.size(); ++i)
        sum += f[i];
    f.push_back(static_cast<std::uint8_t>(sum));
    f.push_back(0x03);
    return f;
}

// Pages of at most 245 payload bytes, framed.
inline Bytes pagesOf(const Bytes& payload, std::uint8_t transaction = 0)
{
    const std::size_t pages = std::max<std::size_t>(1, (payload.size() + 244) / 245);
    Bytes out;
    for (std::size_t p = 0; p < pages; ++p) {
        const auto first = payload.begin() + static_cast<std::ptrdiff_t>(p * 245);
        const auto last = payload.begin() + static_cast<std::ptrdiff_t>(std::min(payload.size(), (p + 1) * 245));
        auto page = packet(0x64, pagePayload(transaction, static_cast<std::uint8_t>(p),
                                             static_cast<std::uint8_t>(pages - 1), Bytes(first, last)));
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

// A file on disk: L little-endian, then the framed bytes.
inline Bytes withLength(const Bytes& pages)
{
    Bytes out{static_cast<std::uint8_t>(pages.size() & 0xFF), static_cast<std::uint8_t>(pages.size() >> 8)};
    out.insert(out.end(), pages.begin(), pages.end());
    return out;
}

inline Bytes fileOf(const Bytes& payload, std::uint8_t transaction = 0)
{
    return withLength(pagesOf(payload, transaction));
}

// File Control record bytes, then the records.
inline Bytes payloadOf(Bytes fileControl, std::initializer_list<Bytes> records)
{
    Bytes out = std::move(fileControl);
    for (const auto& r : records)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace rigwell::test
