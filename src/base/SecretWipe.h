#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rigwell {

// Clears memory that held secrets (key material, handshake values, the pads of a keyed digest) in a
// way the compiler may not leave out because the memory is not read again.
void wipeSecret(void* data, std::size_t size);

template <typename T, std::size_t N>
void wipeSecret(std::span<T, N> bytes)
{
    wipeSecret(bytes.data(), bytes.size_bytes());
}

// Clears the bytes on every way out of the scope it lives in (they must stay where they are).
class WipedOnExit {
public:
    explicit WipedOnExit(std::span<std::uint8_t> bytes) : bytes_(bytes) {}
    ~WipedOnExit() { wipeSecret(bytes_); }
    WipedOnExit(const WipedOnExit&) = delete;
    WipedOnExit& operator=(const WipedOnExit&) = delete;

private:
    std::span<std::uint8_t> bytes_;
};

}  // namespace rigwell
