#pragma once

#include "comm/SerialDevice.h"

#include <cstdint>
#include <string>

namespace rigwell {

// The line settings recorded with each port slot, by the codes of the Serial Port record.
// All zero is 9600 baud, no flow control, 8 data bits, no parity, 1 stop bit.
struct PortSettings {
    std::uint8_t baudCode = 0;     // 0 9600, 1 2400, 2 4800, 4 19200, 5 38400, 6 57600, 7 115200, 10 1200,
                                   // 101 110, 103 14400, 104 28800, 105 56000, 106 128000, 107 256000
    std::uint8_t flowControl = 0;  // 0 none, 1 RTS/CTS, 2 XON/XOFF, 3 XON/XOFF with RTS held on
    std::uint8_t dataBits = 0;     // 0 eight, 1 seven, 2 six, 3 five, 4 four
    std::uint8_t parity = 0;       // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::uint8_t stopBits = 0;     // 0 one, 1 one and a half, 2 two

    bool operator==(const PortSettings&) const = default;

    // The baud rate of a code this layer sets, or 0 for any other code (300 and 600 baud among them).
    static std::uint32_t baudRateOfCode(std::uint8_t code);
    // The Serial Port record's text of a baud code ("unknown" for codes it does not list).
    static std::string baudCodeText(std::uint8_t code);

    // The settings as recorded: a code that sets a default is recorded as the default's code.
    PortSettings normalized() const;
    // What the device is set to.
    SerialLineSettings lineSettings() const;
    // The status bar form, e.g. "38400,n,8,1,n".
    std::string text() const;
};

}  // namespace rigwell
