#pragma once

#include "comm/AuthenticationChannel.h"

namespace rigwell {

class ExchangeEngine;
class SerialLink;

// The authentication driver's channel on the program's serial link: one 0xB6 frame, then the
// 2500 ms exchange.
class AuthenticationLink : public AuthenticationChannel {
public:
    AuthenticationLink(SerialLink& link, ExchangeEngine& engine) : link_(link), engine_(engine) {}

    bool portOpen() const override;
    void sendRequest(const std::vector<std::uint8_t>& payload, bool negativeAcknowledgeMode) override;

private:
    SerialLink& link_;
    ExchangeEngine& engine_;
};

}  // namespace rigwell
