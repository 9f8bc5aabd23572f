#pragma once

#include "base/Clock.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace rigwell {

enum class FlowControl { None, RtsCts, XonXoff, XonXoffRtsOn };

// Line parameters as the device is to be set. Parity (0 none, 1 odd, 2 even, 3 mark, 4 space) and
// stop bits (0 one, 1 one and a half, 2 two) are passed as recorded; a device refuses what it cannot set.
struct SerialLineSettings {
    std::uint32_t baudRate = 9600;
    std::uint8_t dataBits = 8;
    std::uint8_t parity = 0;
    std::uint8_t stopBits = 0;
    FlowControl flow = FlowControl::None;
};

// One open serial device. Closing is destroying it. Every operation returns at once.
class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    // Applies the settings; false when the device refuses any of them (the device keeps what it had).
    virtual bool apply(const SerialLineSettings& settings) = 0;
    // Turns the break condition on or off; false when the device refuses.
    virtual bool setBreak(bool on) = 0;
    // Bytes waiting in the input queue; negative when the device cannot say (it has gone away).
    virtual long bytesAvailable() = 0;
    // Up to n bytes; 0 at end of file, negative on an error.
    virtual long read(std::uint8_t* bytes, std::size_t n) = 0;
    // Bytes written (possibly fewer than n); negative on an error.
    virtual long write(const std::uint8_t* bytes, std::size_t n) = 0;
    // True when nothing waits in the output queue.
    virtual bool outputQueueEmpty() = 0;
    // Bytes waiting in the output queue; negative when the device cannot say.
    virtual long outputQueued() { return outputQueueEmpty() ? 0 : -1; }
    // Lets at most ms pass on the clock, ending early when input arrives; true when input waits.
    virtual bool waitForInput(Clock& clock, std::int64_t ms)
    {
        clock.sleepMs(ms);
        return bytesAvailable() > 0;
    }
    virtual void discardInput() = 0;
    virtual void discardOutput() = 0;
    // False for a line that carries bytes only (a raw TCP connection): no break reaches the far end.
    virtual bool carriesBreak() const { return true; }
    // Why the device stopped working, once it has (a network server that closed the connection);
    // empty while it works or when it cannot say.
    virtual std::string lostReason() const { return {}; }
    // The system error that showed the device has gone away (unplugged, or the other side of a
    // pseudo-terminal closed); 0 while it is there.
    virtual int goneError() const { return 0; }
};

}  // namespace rigwell
