#pragma once

#include <cstddef>
#include <cstdint>

namespace rigwell {

// Takes identification replies (packet 0x6E).
class IdentificationSink {
public:
    virtual ~IdentificationSink() = default;

    // 0 when the receiver was identified, otherwise the refusal code (17, 20 to 24).
    virtual int takeIdentification(const std::uint8_t* payload, std::size_t n) = 0;
    // Shows the message of a refusal; called after the exchange has been ended with 10.
    virtual void reportRefusal(int code) = 0;
};

}  // namespace rigwell
