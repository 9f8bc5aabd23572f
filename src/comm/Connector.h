#pragma once

#include "comm/ConnectLadder.h"
#include "comm/IdentificationSink.h"

#include <cstddef>
#include <cstdint>

namespace rigwell {

class ExchangeEngine;
class SerialLink;
struct ReceiverIdentity;

// Connecting to the receiver on the current port: a break (or, in Bluetooth mode, an identification
// request) makes it identify itself; time-outs climb the retry ladder. Without Bluetooth mode a
// receiver that never answers sees a break, a second break and one request; with it two requests,
// a break and a second break. The identification reply is parsed here as well.
class Connector : public ConnectLadder, public IdentificationSink {
public:
    Connector(SerialLink& link, ExchangeEngine& engine, ReceiverIdentity& identity);

    // Connects on the current port, which the owner has opened. The owner then receives 0
    // (connected and identified) or 10 (failure, already reported); the code is also returned.
    int connect();
    void sendIdentificationRequest();

    // ConnectLadder
    bool connectInProgress() const override { return connectInProgress_; }
    bool nextAttempt() override;
    void connectSucceeded() override;
    void connectRefused() override { clearFlags(); }

    // IdentificationSink
    int takeIdentification(const std::uint8_t* payload, std::size_t n) override;
    void reportRefusal(int code) override;

private:
    // Steps 1 to 3 of a connect; false when the port could not be set or the break signalled.
    bool startAttempt();
    bool fail();
    void clearFlags();

    SerialLink& link_;
    ExchangeEngine& engine_;
    ReceiverIdentity& identity_;
    bool connectInProgress_ = false;
    bool breakDone_ = false;
    bool requestSent_ = false;
    bool requestResent_ = false;
    bool bluetoothHint_ = false;
};

}  // namespace rigwell
