#include "comm/AuthenticationLink.h"

#include "base/SecretWipe.h"
#include "comm/ExchangeEngine.h"
#include "comm/Frame.h"
#include "comm/SerialLink.h"

namespace rigwell {

bool AuthenticationLink::portOpen() const
{
    return link_.currentPortOpen();
}

void AuthenticationLink::sendRequest(const std::vector<std::uint8_t>& payload, bool negativeAcknowledgeMode)
{
    if (auto frame = Frame::build(packet::kAuthentication, payload)) {
        link_.writeBytes(*frame);
        wipeSecret(std::span(*frame));  // request B carries the handshake value
    }
    engine_.runExchange(exchange::kRequestTimeoutMs, negativeAcknowledgeMode);
}

}  // namespace rigwell
