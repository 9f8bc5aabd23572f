#pragma once

namespace rigwell {

// What the receive state machine needs from the exchange engine in port mode.
class ReceiveControl {
public:
    virtual ~ReceiveControl() = default;

    // Ends the running exchange with a result code (see ExchangeEngine).
    virtual void finishExchange(int code) = 0;
    // A recognised packet arrived: the exchange's time-out starts again.
    virtual void restartTimeout() = 0;
    // The negative-acknowledge mode of the running exchange: a NAK gives 25 when on, 2 when off.
    virtual bool negativeAcknowledgeMode() const = 0;
    // The device type of the receiver identified last (0 when none).
    virtual int currentDeviceType() const = 0;
};

}  // namespace rigwell
