/*
 * Translates recorded port codes into the values a serial device is set to and into a short
 * display text. Both conversions first replace unknown baud, flow control and data bits codes by
 * their defaults, so the device and the display agree on them. Parity and stop bits pass through
 * unchanged.
 */
#include "comm/PortSettings.h"

#include "appfile/RecordCatalog.h"

namespace rigwell {

namespace {

// The rates this layer sets; the other codes of the Serial Port record (3, 300 and 600 baud) set 9600.
struct BaudRate {
    std::uint8_t code;
    std::uint32_t rate;
};

constexpr BaudRate kBaudRates[] = {
    {0, 9600},     {1, 2400},     {2, 4800},     {4, 19200},    {5, 38400},    {6, 57600},   {7, 115200},
    {10, 1200},    {101, 110},    {103, 14400},  {104, 28800},  {105, 56000},  {106, 128000}, {107, 256000},
};

}  // namespace

std::uint32_t PortSettings::baudRateOfCode(std::uint8_t code)
{
    // No row has rate 0, so 0 can stand for an unknown code; normalized relies on this.
    for (const auto& b : kBaudRates)
        if (b.code == code)
            return b.rate;
    return 0;
}

std::string PortSettings::baudCodeText(std::uint8_t code)
{
    return RecordCatalog::valueText(TextTable::BaudRate, code);
}

PortSettings PortSettings::normalized() const
{
    PortSettings s = *this;
    if (baudRateOfCode(s.baudCode) == 0)
        s.baudCode = 0;
    if (s.flowControl > 3)
        s.flowControl = 0;
    if (s.dataBits > 4)
        s.dataBits = 0;
    return s;
}

SerialLineSettings PortSettings::lineSettings() const
{
    // The table lookup and the subtraction below need flow control in 0 to 3 and data bits in 0 to
    // 4, which normalizing ensures. Data bits code 1 gives 8 - 1 = 7.
    const PortSettings s = normalized();
    SerialLineSettings line;
    line.baudRate = baudRateOfCode(s.baudCode);
    line.dataBits = static_cast<std::uint8_t>(8 - s.dataBits);
    line.parity = s.parity;
    line.stopBits = s.stopBits;
    static constexpr FlowControl kFlows[] = {FlowControl::None, FlowControl::RtsCts, FlowControl::XonXoff,
                                             FlowControl::XonXoffRtsOn};
    line.flow = kFlows[s.flowControl];
    return line;
}

std::string PortSettings::text() const
{
    static constexpr const char* kParity[] = {"n", "o", "e", "m", "s"};
    static constexpr const char* kDataBits[] = {"8,", "7,", "6,", "5,", "4,"};
    static constexpr const char* kStopBits[] = {"1,", "1.5,", "2,"};
    static constexpr const char* kFlow[] = {"n", "r", "x", "b"};
    const PortSettings s = normalized();
    std::string t = baudCodeText(s.baudCode);
    t += ',';
    // Parity and stop bits are not normalized, so each needs its own range test before indexing.
    // Codes 5, 0, 1, 2, 0 in the order of the fields give "38400,e,7,1,n".
    t += s.parity < 5 ? kParity[s.parity] : "n";
    t += ',';
    t += kDataBits[s.dataBits];
    t += s.stopBits < 3 ? kStopBits[s.stopBits] : "?,";
    t += kFlow[s.flowControl];
    return t;
}

}  // namespace rigwell
