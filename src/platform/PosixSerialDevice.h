#pragma once

#include "comm/SerialDevice.h"

namespace rigwell {

// An open serial device (or pseudo-terminal) through termios, non-blocking. Settings are read back
// after they are set: a device that silently keeps other values has refused them. Only what the
// device can hold is compared: a pseudo-terminal carries no parity and always eight data bits, so
// those are not held against it.
class PosixSerialDevice : public SerialDevice {
public:
    // Takes over the descriptor.
    explicit PosixSerialDevice(int fd);
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    bool apply(const SerialLineSettings& settings) override;
    bool setBreak(bool on) override;
    long bytesAvailable() override;
    long read(std::uint8_t* bytes, std::size_t n) override;
    long write(const std::uint8_t* bytes, std::size_t n) override;
    bool outputQueueEmpty() override;
    long outputQueued() override;
    bool waitForInput(Clock& clock, std::int64_t ms) override;
    void discardInput() override;
    void discardOutput() override;
    int goneError() const override { return gone_; }

    // The baud rate the device is set to (0 when it cannot say).
    std::uint32_t baudRate() const;

private:
    // Notes a failed call whose error means the device is no longer there; returns ok.
    bool noted(bool ok);

    int fd_;
    int gone_ = 0;
};

}  // namespace rigwell
