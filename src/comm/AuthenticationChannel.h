#pragma once

#include <cstdint>
#include <vector>

namespace rigwell {

// What the authentication driver needs of the line: whether the port is open, and sending one
// handshake request (packet 0xB6) followed by its exchange. AuthenticationLink binds it to the
// serial link and the exchange engine; tests script it.
class AuthenticationChannel {
public:
    virtual ~AuthenticationChannel() = default;

    virtual bool portOpen() const = 0;
    // Writes the request and runs its 2500 ms exchange. Replies reach the driver through
    // acceptReply while the exchange runs; its result goes to the exchange owner.
    virtual void sendRequest(const std::vector<std::uint8_t>& payload, bool negativeAcknowledgeMode) = 0;
};

}  // namespace rigwell
