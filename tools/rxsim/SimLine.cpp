/*
 * Carries bytes and breaks over a pseudo-terminal or a serial device behind one read() and
 * write(). One of the open functions must succeed first; it sets the descriptors and
 * pseudoTerminal_, which decides how read() decodes its buffer: packet mode puts a status byte in
 * front, while a device marks breaks with escape sequences. Unfinished escapes stay in the object
 * until the next read().
 */
#include "SimLine.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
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
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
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

SimLine::~SimLine()
{
    if (slaveFd_ >= 0)
        ::close(slaveFd_);
    if (fd_ >= 0)
        ::close(fd_);
}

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
    // Raw mode is set before the path is used by the program: a terminal normally starts with echo
    // on, which would send the receiver's own output back as input.
    makeRaw(slaveFd_);
    int on = 1;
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
    // makeRaw() has to come first, since cfmakeraw() clears PARMRK; with IGNBRK and BRKINT off,
    // PARMRK turns a break into bytes in the input.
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
    SimInput in;
    std::uint8_t buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    // With VMIN at zero, reading a device that has nothing waiting can return 0, which counts as
    // closed here, so call this only after poll() reports input.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        in.closed = !pseudoTerminal_ || n == 0;
        return in;
    }
    if (n < 0)
        return in;
    if (pseudoTerminal_) {
        // In packet mode the first byte is zero before data and otherwise a set of status flags
        // with no data behind it.
        if (buffer[0] == TIOCPKT_DATA)
            in.bytes.assign(buffer + 1, buffer + n);
        else
            in.breakSeen = (buffer[0] & TIOCPKT_FLUSHWRITE) != 0;
        return in;
    }
    // PARMRK: FF FF is a data FF, FF 00 00 a break, FF 00 x a byte with a parity error.
    for (ssize_t i = 0; i < n; ++i) {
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
        // At most two bytes follow the FF: after FF 00 41 the byte 41 is kept in spite of its
        // parity error.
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

std::uint32_t SimLine::baudRate() const
{
    termios t {};
    if (tcgetattr(slaveFd_ >= 0 ? slaveFd_ : fd_, &t) != 0)
        return 9600;
    return rateOf(cfgetospeed(&t));
}

// Short writes continue from where they stopped, and a full buffer is retried every 2 ms, so the
// caller is held until all is written or another error occurs.
bool SimLine::write(const std::vector<std::uint8_t>& bytes, bool pace)
{
    // Ten bits a byte: start, eight data bits, stop.
    const std::size_t chunk = pace ? 8 : bytes.size();
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        const ssize_t put = ::write(fd_, bytes.data() + at, n);
        if (put < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            return false;
        }
        at += static_cast<std::size_t>(put);
        // Eight bytes at 9600 baud take 8 * 10,000,000 / 9600 = 8333 microseconds; the rate is
        // read again for each chunk, so a change takes effect during a long write.
        if (pace)
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(put) * 10'000'000 / baudRate()));
    }
    return true;
}

}  // namespace rigwell::rxsim
