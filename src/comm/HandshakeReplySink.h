#pragma once

#include <cstddef>
#include <cstdint>

namespace rigwell {

// Takes authentication handshake replies (packet 0xB6): the authentication driver.
class HandshakeReplySink {
public:
    virtual ~HandshakeReplySink() = default;

    // frame: the whole checksum-correct frame from STX to ETX (length bytes, at least 7).
    // True when the reply is accepted (the exchange ends with 0), false otherwise (it ends with 11).
    virtual bool acceptReply(const std::uint8_t* frame, std::size_t length) = 0;
};

}  // namespace rigwell
