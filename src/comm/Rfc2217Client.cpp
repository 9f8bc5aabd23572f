/*
 * Turns the bytes of a Telnet server into receiver data, negotiation answers and stored port
 * reports, and encodes outgoing data and COM-PORT commands. receive() is a state machine fed one
 * byte at a time whose state lives in members, so a command may be split between two calls at any
 * point. It passes option verbs to negotiate() and finished subnegotiations to subnegotiation().
 * start() and negotiate() share the per-option flag tables, which tell the answer to a request of
 * ours from a request the server makes itself. The encoders append to the caller's buffer and
 * leave the session state alone.
 */
#include "comm/Rfc2217Client.h"

namespace rigwell {

using namespace telnet;

// COM-PORT stands here but not in theirs(): the client offers it with WILL and the server agrees
// with DO. A WILL for it from the server is declined with DONT.
bool Rfc2217Client::ours(std::uint8_t option)
{
    return option == kComPort || option == kBinary || option == kSuppressGoAhead;
}

bool Rfc2217Client::theirs(std::uint8_t option)
{
    // An echo from the server would come back as receiver data.
    return option == kBinary || option == kSuppressGoAhead;
}

std::vector<std::uint8_t> Rfc2217Client::start()
{
    std::vector<std::uint8_t> out;
    for (std::uint8_t option : {kComPort, kBinary, kSuppressGoAhead}) {
        // An option that is on or still awaits its answer is not offered again; one the server has
        // refused is. The first call gives 15 bytes: three WILL and two DO requests of three bytes
        // each.
        if (usOn_[option] || usAsked_[option])
            continue;
        usAsked_[option] = true;
        out.insert(out.end(), {kIac, kWill, option});
    }
    for (std::uint8_t option : {kBinary, kSuppressGoAhead}) {
        if (himOn_[option] || himAsked_[option])
            continue;
        himAsked_[option] = true;
        out.insert(out.end(), {kIac, kDo, option});
    }
    return out;
}

void Rfc2217Client::receive(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& data,
                            std::vector<std::uint8_t>& reply)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = bytes[i];
        switch (state_) {
        case State::Data:
            if (b == kIac)
                state_ = State::Iac;
            else
                data.push_back(b);
            break;
        case State::Iac:
            if (b == kIac) {
                // A doubled IAC is one data byte, the reverse of encodeData(): 65 255 255 66
                // yields 65 255 66.
                data.push_back(kIac);
                state_ = State::Data;
            } else if (b == kWill || b == kWont || b == kDo || b == kDont) {
                verb_ = b;
                state_ = State::Verb;
            } else if (b == kSb) {
                state_ = State::SbOption;
            } else {
                state_ = State::Data;  // NOP, GA, a stray SE and the like carry nothing here
            }
            break;
        case State::Verb:
            negotiate(verb_, b, reply);
            state_ = State::Data;
            break;
        case State::SbOption:
            sbOption_ = b;
            sb_.clear();
            // The overflow mark belongs to one subnegotiation, so it is cleared together with the
            // buffer.
            sbOverflow_ = false;
            state_ = State::SbData;
            break;
        case State::SbData:
            if (b == kIac)
                state_ = State::SbIac;
            else if (sb_.size() < kMaxSubnegotiation)
                sb_.push_back(b);
            else
                sbOverflow_ = true;
            break;
        case State::SbIac:
            if (b == kSe) {
                // One that overflowed is dropped whole, because acting on its first bytes could
                // store a wrong value. The state returns to Data either way.
                if (!sbOverflow_)
                    subnegotiation();
                state_ = State::Data;
            } else {
                // IAC IAC is a data 255; anything else after IAC inside a subnegotiation is taken
                // as it stands, so that a malformed one ends at its SE all the same.
                if (sb_.size() < kMaxSubnegotiation)
                    sb_.push_back(b);
                else
                    sbOverflow_ = true;
                state_ = State::SbData;
            }
            break;
        }
    }
}

// The option may be any byte value; the flag tables have 256 entries, so it indexes them without a
// check.
void Rfc2217Client::negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& reply)
{
    // Answers follow the state, so that agreement is never answered twice and a server that
    // repeats itself gets no more than one answer per command.
    switch (verb) {
    case kDo:
        if (ours(option)) {
            // A DO that answers our own WILL only turns the option on. After start(), DO 44 clears
            // the asked flag, marks the port option accepted and adds no reply.
            if (!usOn_[option] && !usAsked_[option])
                reply.insert(reply.end(), {kIac, kWill, option});
            usOn_[option] = true;
            usAsked_[option] = false;
            if (option == kComPort)
                comPort_ = Offer::Accepted;
        } else {
            reply.insert(reply.end(), {kIac, kWont, option});
        }
        break;
    case kDont:
        // DONT is confirmed only for an option that was on. When it refuses a mere offer there is
        // nothing to turn off, so no answer goes out.
        if (usOn_[option])
            reply.insert(reply.end(), {kIac, kWont, option});
        usOn_[option] = false;
        usAsked_[option] = false;
        if (option == kComPort)
            comPort_ = Offer::Refused;
        break;
    case kWill:
        if (theirs(option)) {
            if (!himOn_[option] && !himAsked_[option])
                reply.insert(reply.end(), {kIac, kDo, option});
            himOn_[option] = true;
            himAsked_[option] = false;
        } else {
            reply.insert(reply.end(), {kIac, kDont, option});
        }
        break;
    case kWont:
        if (himOn_[option])
            reply.insert(reply.end(), {kIac, kDont, option});
        himOn_[option] = false;
        himAsked_[option] = false;
        break;
    default:
        break;
    }
}

void Rfc2217Client::subnegotiation()
{
    // The empty check must come before sb_[0] is read as the command.
    if (sbOption_ != kComPort || sb_.empty())
        return;
    const std::uint8_t command = sb_[0];
    // The value's length without the command byte. A report of any other length than its command
    // needs leaves the stored value as it was.
    const std::size_t n = sb_.size() - 1;
    switch (command) {
    case comport::kSetBaudRate + comport::kServerOffset:
        // The rate comes most significant byte first: 0 0 37 128 is 37 * 256 + 128 = 9600.
        if (n == 4)
            serverBaudRate_ = static_cast<std::uint32_t>(sb_[1]) << 24 | static_cast<std::uint32_t>(sb_[2]) << 16 |
                              static_cast<std::uint32_t>(sb_[3]) << 8 | sb_[4];
        break;
    case comport::kNotifyLineState + comport::kServerOffset:
        if (n == 1)
            lineState_ = sb_[1];
        break;
    case comport::kNotifyModemState + comport::kServerOffset:
        if (n == 1)
            modemState_ = sb_[1];
        break;
    default:
        break;  // the other answers confirm what was asked
    }
}

void Rfc2217Client::encodeData(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& out)
{
    // Room for the bytes undoubled; each 255 among them adds one more.
    out.reserve(out.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == kIac)
            out.push_back(kIac);
    }
}

void Rfc2217Client::encodeCommand(std::uint8_t command, const std::uint8_t* value, std::size_t n,
                                  std::vector<std::uint8_t>& out)
{
    // Only the value goes through encodeData(), since the framing IACs must stay single. Purging
    // the receive side gives 255 250 44 12 1 255 240.
    out.insert(out.end(), {kIac, kSb, kComPort, command});
    encodeData(value, n, out);
    out.insert(out.end(), {kIac, kSe});
}

bool Rfc2217Client::encodeLine(const SerialLineSettings& s, std::vector<std::uint8_t>& out)
{
    // Everything is checked before the first command is appended, so a refusal leaves out
    // unchanged. The check also keeps stopBits within kStopSize, and a rate of 0 is refused
    // because the option reads it as a question, not a setting.
    if (s.dataBits < 5 || s.dataBits > 8 || s.parity > 4 || s.stopBits > 2 || s.baudRate == 0)
        return false;
    // Stop bits: 1 one, 2 two, 3 one and a half.
    constexpr std::uint8_t kStopSize[] = {1, 3, 2};
    const std::uint8_t baud[] = {static_cast<std::uint8_t>(s.baudRate >> 24), static_cast<std::uint8_t>(s.baudRate >> 16),
                                 static_cast<std::uint8_t>(s.baudRate >> 8), static_cast<std::uint8_t>(s.baudRate)};
    encodeCommand(comport::kSetBaudRate, baud, sizeof baud, out);
    const std::uint8_t size = s.dataBits;
    encodeCommand(comport::kSetDataSize, &size, 1, out);
    // The settings count parity from 0 (none), the option from 1, so even goes out as 3.
    const std::uint8_t parity = static_cast<std::uint8_t>(s.parity + 1);
    encodeCommand(comport::kSetParity, &parity, 1, out);
    encodeCommand(comport::kSetStopSize, &kStopSize[s.stopBits], 1, out);
    std::uint8_t control = comport::kControlNoFlow;
    if (s.flow == FlowControl::RtsCts)
        control = comport::kControlHardware;
    else if (s.flow == FlowControl::XonXoff || s.flow == FlowControl::XonXoffRtsOn)
        control = comport::kControlXonXoff;
    encodeCommand(comport::kSetControl, &control, 1, out);
    // Each control command carries one value, so switching RTS on takes a second command after the
    // one for XON/XOFF.
    if (s.flow == FlowControl::XonXoffRtsOn) {
        const std::uint8_t rts = comport::kControlRtsOn;
        encodeCommand(comport::kSetControl, &rts, 1, out);
    }
    return true;
}

void Rfc2217Client::encodeBreak(bool on, std::vector<std::uint8_t>& out)
{
    const std::uint8_t control = on ? comport::kControlBreakOn : comport::kControlBreakOff;
    encodeCommand(comport::kSetControl, &control, 1, out);
}

void Rfc2217Client::encodePurge(std::uint8_t which, std::vector<std::uint8_t>& out)
{
    encodeCommand(comport::kPurgeData, &which, 1, out);
}

}  // namespace rigwell
