/*
 * Gives the simulated receiver one way to read and write over three kinds of line: a
 * pseudo-terminal, a serial device and a Telnet server socket. One of the open calls picks the
 * kind, and the later calls tell it from listenFd_ and pseudoTerminal_. Reading turns what arrives
 * into plain bytes and a break flag, taken from packet status, marked input or Telnet commands
 * depending on the kind. The parse state lives in members, so an escape or command cut off by the
 * end of one read is finished by the next. Events worth logging gather in notes_ until the caller
 * takes them.
 */
#include "SimLine.h"

#include "comm/Rfc2217Client.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace rigwell::rxsim {

namespace {

void makeRaw(int fd)
{
    termios t {};
    if (tcgetattr(fd, &t) != 0)
        return;
    cfmakeraw(&t);
    // CLOCAL ignores the modem control lines and CREAD turns the receiver on. With VMIN and VTIME
    // both 0, a read returns at once with whatever is there.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

long long steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::uint32_t rateOf(speed_t s)
{
    switch (s) {
    case B110: return 110;
    case B300: return 300;
    case B600: return 600;
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 9600;  // the rates without a constant are paced as 9600
    }
}

}  // namespace

// The descriptors stay at -1 until opened, and the open calls close nothing when they fail, so
// this also cleans up after an open that stopped halfway.
SimLine::~SimLine()
{
    if (listenFd_ >= 0)
        ::close(listenFd_);
    if (slaveFd_ >= 0)
        ::close(slaveFd_);
    if (fd_ >= 0)
        ::close(fd_);
}

// The slave can be opened only after grantpt and unlockpt. pseudoTerminal_ is set last, so read()
// expects status bytes only once packet mode is really on.
bool SimLine::openPseudoTerminal(std::string& error)
{
    fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0) {
        error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    char name[128] = {};
    if (ptsname_r(fd_, name, sizeof name) != 0) {
        error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    path_ = name;
    slaveFd_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slaveFd_ < 0) {
        error = std::string("cannot open ") + name + ": " + std::strerror(errno);
        return false;
    }
    makeRaw(slaveFd_);
    // Until the program sets the line, it stands at a rate the connect's break never uses.
    termios t {};
    if (tcgetattr(slaveFd_, &t) == 0 && cfsetspeed(&t, B38400) == 0)
        tcsetattr(slaveFd_, TCSANOW, &t);
    int on = 1;
    // From here on every read of the master begins with a status byte: TIOCPKT_DATA before data,
    // or flags that tell of a flush and the like. read() relies on it.
    if (ioctl(fd_, TIOCPKT, &on) != 0) {
        error = std::string("cannot set packet mode: ") + std::strerror(errno);
        return false;
    }
    pseudoTerminal_ = true;
    return true;
}

bool SimLine::openDevice(const std::string& path, std::string& error)
{
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    makeRaw(fd_);
    termios t {};
    tcgetattr(fd_, &t);
    // Must come after makeRaw, which clears PARMRK. With IGNBRK and BRKINT off and PARMRK on, a
    // break arrives as FF 00 00; IGNPAR would drop the bytes with errors instead of marking them.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR);
    t.c_iflag |= PARMRK;
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(fd_, TCSANOW, &t);
    path_ = path;
    return true;
}

SimInput SimLine::read()
{
    if (listenFd_ >= 0)
        return readTelnet();
    SimInput in;
    std::uint8_t buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        // On a device, any error but EAGAIN and EINTR ends the line. On a pseudo-terminal only a
        // read of zero bytes does; an error there just gives empty input.
        in.closed = !pseudoTerminal_ || n == 0;
        return in;
    }
    if (n < 0)
        return in;
    if (pseudoTerminal_) {
        // The status byte is taken off, so 00 41 42 gives the bytes 41 42. A packet with any other
        // status carries no data and can only show a break.
        if (buffer[0] == TIOCPKT_DATA)
            in.bytes.assign(buffer + 1, buffer + n);
        else
            in.breakSeen = takeFlush(buffer[0]);
        return in;
    }
    // PARMRK: FF FF is a data FF, FF 00 00 a break, FF 00 x a byte with a parity error.
    for (ssize_t i = 0; i < n; ++i) {
        // For example, 41 FF FF 42 gives 41 FF 42, FF 00 00 sets breakSeen, and FF 00 37 gives 37,
        // the parity error being ignored. If a read ends after FF 00, pendingMark_ and mark_ carry
        // the sequence into the next read.
        const std::uint8_t b = buffer[i];
        if (!pendingMark_ && b != 0xFF) {
            in.bytes.push_back(b);
            continue;
        }
        if (!pendingMark_) {
            pendingMark_ = true;
            mark_.clear();
            continue;
        }
        mark_.push_back(b);
        if (mark_.size() == 1 && mark_[0] == 0xFF) {
            in.bytes.push_back(0xFF);
            pendingMark_ = false;
        } else if (mark_.size() == 2) {
            if (mark_[1] == 0x00)
                in.breakSeen = true;
            else
                in.bytes.push_back(mark_[1]);
            pendingMark_ = false;
        }
    }
    return in;
}

// Output flushed alone is a break at once; input flushed alone is none, but its time is kept. With
// input flushed at 1000 ms, an output flush at 1015 counts as paired and the rate decides, while
// one at 1021 is 21 ms later, so unpaired and a break.
bool SimLine::takeFlush(std::uint8_t status)
{
    // The program discards only its output right after a break (its input 350 ms before, when it
    // opened the port). A serial server flushes both queues at once, the two flags in one packet
    // or the second straight after the first: when it closes the device (ser2net, then handing the
    // line back with the settings it found), and for an RFC 2217 output purge, which follows a
    // break. The connect breaks at 9600 baud, and the line never stands there once handed back.
    const bool input = (status & TIOCPKT_FLUSHREAD) != 0;
    const bool output = (status & TIOCPKT_FLUSHWRITE) != 0;
    const long long now = steadyMs();
    const bool paired = input || (inputFlushAtMs_ >= 0 && now - inputFlushAtMs_ <= kFlushPairMs);
    if (input)
        inputFlushAtMs_ = now;
    if (!output || !paired)
        return output;
    // A server closing the device sets the line back just after its flush; the next client may
    // have it set to 9600 again soon after, so any other rate meanwhile tells.
    for (long long waited = 0; waited < kFlushPairMs; ++waited) {
        // Looks at the rate about once a millisecond, 20 times, and the caller waits meanwhile.
        // One look at another rate is enough to rule the break out; only 9600 at every look
        // confirms it.
        if (baudRate() != 9600) {
            notes_.push_back("line flushed (no break)");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The program sets the rate on the slave, so a pseudo-terminal is asked there and a device on its
// own descriptor. Each failure falls back to 9600 and the result is never 0, which write() needs
// because it divides by it.
std::uint32_t SimLine::baudRate() const
{
    if (listenFd_ >= 0)
        return telnetBaud_ > 0 ? telnetBaud_ : 9600;
    termios t {};
    if (tcgetattr(slaveFd_ >= 0 ? slaveFd_ : fd_, &t) != 0)
        return 9600;
    return rateOf(cfgetospeed(&t));
}

bool SimLine::write(const std::vector<std::uint8_t>& bytes, bool pace)
{
    // Ten bits a byte: start, eight data bits, stop.
    const std::size_t chunk = pace ? 8 : bytes.size();
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        if (listenFd_ >= 0) {
            // No client: the bytes go nowhere, as on a line with nothing attached.
            if (fd_ >= 0 && !writeAll(bytes.data() + at, n))
                return false;
            at += n;
            // Eight bytes at 9600 baud wait 8 * 10,000,000 / 9600 = 8333 microseconds. The wait is
            // kept without a client too, so a reply takes as long either way.
            if (pace)
                std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(n) * 10'000'000 / baudRate()));
            continue;
        }
        const ssize_t put = ::write(fd_, bytes.data() + at, n);
        if (put < 0) {
            // The line is full or a signal came: nothing was taken, so the same bytes are tried
            // again after a short wait.
            if (errno == EAGAIN || errno == EINTR) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            return false;
        }
        // A write may take fewer bytes than offered; the position and the pause both follow what
        // was really taken.
        at += static_cast<std::size_t>(put);
        if (pace)
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(put) * 10'000'000 / baudRate()));
    }
    return true;
}

namespace {

// Where the Telnet parse stands.
enum TelnetState { kInData, kAfterIac, kAfterVerb, kAtSbOption, kInSb, kInSbAfterIac };

}  // namespace

bool SimLine::listenRfc2217(int port, std::string& error)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    // Lets the port be bound again soon after an earlier run, while old connections still linger
    // in the system.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 1) != 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    path_ = "rfc2217://127.0.0.1:" + std::to_string(port);
    return true;
}

std::vector<std::string> SimLine::takeNotes()
{
    std::vector<std::string> notes;
    // The swap leaves notes_ empty, so each note is handed out once.
    notes.swap(notes_);
    return notes;
}

// Counts its progress in the encoded copy, whose length may differ from n. The client socket is a
// blocking one, so send waits when the client is slow and only EINTR needs another try.
bool SimLine::writeAll(const std::uint8_t* bytes, std::size_t n)
{
    std::vector<std::uint8_t> out;
    rigwell::Rfc2217Client::encodeData(bytes, n, out);
    for (std::size_t at = 0; at < out.size();) {
        // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and end the
        // whole simulator instead of returning an error.
        const ssize_t put = ::send(fd_, out.data() + at, out.size() - at, MSG_NOSIGNAL);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += static_cast<std::size_t>(put);
    }
    return true;
}

// Without a client, a call only accepts one and returns empty input; its bytes come with the next
// call. This fits fd(), which gives the listening socket until a client is there.
SimInput SimLine::readTelnet()
{
    using namespace rigwell::telnet;
    SimInput in;
    if (fd_ < 0) {
        fd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd_ >= 0) {
            const int on = 1;
            setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // A new client starts in plain data even if the last one left in the middle of a
            // command. The baud rate set before stays.
            telnetState_ = kInData;
            notes_.push_back("client connected");
        }
        return in;
    }
    std::uint8_t buffer[4096];
    // The socket is a blocking one, so MSG_DONTWAIT keeps this read from holding up the receiver's
    // loop and its timers.
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            // The client went; the server waits for the next one.
            ::close(fd_);
            // Makes fd() give the listening socket again. closed stays false, so the receiver's
            // loop goes on when a client leaves.
            fd_ = -1;
            notes_.push_back("client disconnected");
        }
        return in;
    }
    for (ssize_t i = 0; i < n; ++i) {
        const std::uint8_t b = buffer[i];
        // A command runs IAC SB, option, content, IAC SE: the option and content gather in
        // subnegotiation_ and are acted on at SE. All other bytes outside commands are data.
        switch (telnetState_) {
        case kInData:
            if (b == kIac)
                telnetState_ = kAfterIac;
            else
                in.bytes.push_back(b);
            break;
        case kAfterIac:
            // A doubled IAC stands for one data byte of that value.
            if (b == kIac) {
                in.bytes.push_back(b);
                telnetState_ = kInData;
            } else if (b == kWill || b == kWont || b == kDo || b == kDont) {
                telnetVerb_ = b;
                telnetState_ = kAfterVerb;
            } else {
                // Other commands are two bytes long, so the parse drops them and returns to data.
                telnetState_ = b == kSb ? kAtSbOption : kInData;
            }
            break;
        case kAfterVerb:
            telnetCommand(telnetVerb_, b);
            telnetState_ = kInData;
            break;
        case kAtSbOption:
            subnegotiation_.assign(1, b);
            telnetState_ = kInSb;
            break;
        case kInSb:
            if (b == kIac)
                telnetState_ = kInSbAfterIac;
            else
                subnegotiation_.push_back(b);
            break;
        case kInSbAfterIac:
            if (b == kSe) {
                telnetSubnegotiation(in);
                telnetState_ = kInData;
            } else {
                // Inside a subnegotiation a doubled IAC likewise adds one byte, and only IAC SE
                // ends it.
                subnegotiation_.push_back(b);
                telnetState_ = kInSb;
            }
            break;
        default:
            telnetState_ = kInData;
        }
    }
    return in;
}

// Answers WILL with DO or DONT, and DO with WILL or WONT. WONT and DONT get no answer, so the two
// sides cannot go on answering each other. The COM-PORT option is accepted only when the client
// offers it with WILL; a DO for it gets WONT.
void SimLine::telnetCommand(std::uint8_t verb, std::uint8_t option)
{
    using namespace rigwell::telnet;
    const bool known = option == kComPort || option == kBinary || option == kSuppressGoAhead;
    std::uint8_t answer = 0;
    if (verb == kWill)
        answer = known ? kDo : kDont;
    else if (verb == kDo)
        answer = known && option != kComPort ? kWill : kWont;
    if (answer != 0) {
        const std::uint8_t reply[] = {kIac, answer, option};
        ::send(fd_, reply, sizeof reply, MSG_NOSIGNAL);
    }
}

void SimLine::telnetSubnegotiation(SimInput& in)
{
    using namespace rigwell::telnet;
    namespace cp = rigwell::comport;
    // The first byte is the option and the second the command; anything shorter, or for another
    // option, gets no answer.
    if (subnegotiation_.size() < 2 || subnegotiation_[0] != kComPort)
        return;
    const std::uint8_t command = subnegotiation_[1];
    const std::vector<std::uint8_t> value(subnegotiation_.begin() + 2, subnegotiation_.end());
    if (command == cp::kSetBaudRate && value.size() == 4) {
        // The rate comes with its highest byte first: 00 01 C2 00 is 115200. A rate of 0 changes
        // nothing, and the reply then tells the client the rate in force.
        const std::uint32_t rate = static_cast<std::uint32_t>(value[0]) << 24 | static_cast<std::uint32_t>(value[1]) << 16 |
                                   static_cast<std::uint32_t>(value[2]) << 8 | value[3];
        if (rate != 0)
            telnetBaud_ = rate;
        notes_.push_back("set baud rate " + std::to_string(telnetBaud_));
    } else if (command == cp::kSetControl && value.size() == 1 && value[0] == cp::kControlBreakOn) {
        breakOnAtMs_ = steadyMs();
    } else if (command == cp::kSetControl && value.size() == 1 && value[0] == cp::kControlBreakOff) {
        // The break is reported when it ends, since only then is its length known. An off without
        // an on before it reports nothing but is still answered.
        if (breakOnAtMs_ >= 0) {
            in.breakSeen = true;
            notes_.push_back("break held " + std::to_string(steadyMs() - breakOnAtMs_) + " ms");
        }
        breakOnAtMs_ = -1;
    } else if (command == cp::kPurgeData && value.size() == 1) {
        notes_.push_back("purge " + std::to_string(value[0]));
    }
    // Every command is answered with its code plus 100 and what the server now holds.
    std::vector<std::uint8_t> reply;
    std::vector<std::uint8_t> held = value;
    // The reply carries the stored rate, not the value sent; the other commands get their own
    // value back.
    if (command == cp::kSetBaudRate)
        held = {static_cast<std::uint8_t>(telnetBaud_ >> 24), static_cast<std::uint8_t>(telnetBaud_ >> 16),
                static_cast<std::uint8_t>(telnetBaud_ >> 8), static_cast<std::uint8_t>(telnetBaud_)};
    rigwell::Rfc2217Client::encodeCommand(static_cast<std::uint8_t>(command + cp::kServerOffset), held.data(), held.size(),
                                          reply);
    ::send(fd_, reply.data(), reply.size(), MSG_NOSIGNAL);
}

}  // namespace rigwell::rxsim
