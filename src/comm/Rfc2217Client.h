#pragma once

#include "comm/SerialDevice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rigwell {

namespace telnet {
inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kSe = 240;
inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kSuppressGoAhead = 3;
inline constexpr std::uint8_t kComPort = 44;
}  // namespace telnet

// The COM-PORT option's commands as the client sends them; the server answers with the same
// command plus 100.
namespace comport {
inline constexpr std::uint8_t kSetBaudRate = 1;
inline constexpr std::uint8_t kSetDataSize = 2;
inline constexpr std::uint8_t kSetParity = 3;
inline constexpr std::uint8_t kSetStopSize = 4;
inline constexpr std::uint8_t kSetControl = 5;
inline constexpr std::uint8_t kNotifyLineState = 6;
inline constexpr std::uint8_t kNotifyModemState = 7;
inline constexpr std::uint8_t kPurgeData = 12;
inline constexpr std::uint8_t kServerOffset = 100;

inline constexpr std::uint8_t kControlNoFlow = 1;
inline constexpr std::uint8_t kControlXonXoff = 2;
inline constexpr std::uint8_t kControlHardware = 3;
inline constexpr std::uint8_t kControlBreakOn = 5;
inline constexpr std::uint8_t kControlBreakOff = 6;
inline constexpr std::uint8_t kControlRtsOn = 11;

inline constexpr std::uint8_t kPurgeReceive = 1;   // what the server has read from the line
inline constexpr std::uint8_t kPurgeTransmit = 2;  // what the server has yet to write to it
}  // namespace comport

// The client side of a Telnet session with the COM-PORT option, as bytes in and bytes out: it
// offers the option (with binary transmission both ways), answers the server's negotiation, takes
// the data out of the stream and encodes the line settings, the break and the purges as the server
// expects them. It holds no socket and never waits; a hostile server can make it answer at most one
// short command per command it sends, and a subnegotiation longer than any the option defines is
// dropped.
class Rfc2217Client {
public:
    enum class Offer { Pending, Accepted, Refused };

    // What the client sends first.
    std::vector<std::uint8_t> start();
    // Takes bytes from the server: its data goes to data, what the client must answer to reply.
    void receive(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& data,
                 std::vector<std::uint8_t>& reply);

    // Data for the server, with IAC doubled.
    static void encodeData(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& out);
    // The four line settings and the flow control; false (nothing added) for what the option cannot say.
    static bool encodeLine(const SerialLineSettings& settings, std::vector<std::uint8_t>& out);
    static void encodeBreak(bool on, std::vector<std::uint8_t>& out);
    static void encodePurge(std::uint8_t which, std::vector<std::uint8_t>& out);
    // One COM-PORT subnegotiation with its value bytes (IAC doubled inside).
    static void encodeCommand(std::uint8_t command, const std::uint8_t* value, std::size_t n,
                              std::vector<std::uint8_t>& out);

    // Whether the server took the COM-PORT option.
    Offer comPort() const { return comPort_; }
    // What the server last reported: the baud rate it set, its line and modem state.
    std::uint32_t serverBaudRate() const { return serverBaudRate_; }
    std::uint8_t lineState() const { return lineState_; }
    std::uint8_t modemState() const { return modemState_; }

    static constexpr std::size_t kMaxSubnegotiation = 16;

private:
    enum class State { Data, Iac, Verb, SbOption, SbData, SbIac };

    void negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& reply);
    void subnegotiation();
    static bool ours(std::uint8_t option);    // options this side takes on
    static bool theirs(std::uint8_t option);  // options the server may take on

    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    std::uint8_t sbOption_ = 0;
    std::vector<std::uint8_t> sb_;
    bool sbOverflow_ = false;
    // Per option: enabled on this side (WILL) / on the server's (DO), and a request of ours that
    // awaits its answer.
    std::array<bool, 256> usOn_ {};
    std::array<bool, 256> usAsked_ {};
    std::array<bool, 256> himOn_ {};
    std::array<bool, 256> himAsked_ {};
    Offer comPort_ = Offer::Pending;
    std::uint32_t serverBaudRate_ = 0;
    std::uint8_t lineState_ = 0;
    std::uint8_t modemState_ = 0;
};

}  // namespace rigwell
