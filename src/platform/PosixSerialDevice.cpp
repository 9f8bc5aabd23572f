#include "platform/PosixSerialDevice.h"

#include "platform/PosixSerialSpeed.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace rigwell {

namespace {

struct Speed {
    std::uint32_t rate;
    speed_t constant;
};

constexpr Speed kSpeeds[] = {
    {110, B110},     {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},   {9600, B9600},   {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400},
};

bool speedConstant(std::uint32_t rate, speed_t& constant)
{
    for (const auto& s : kSpeeds) {
        if (s.rate == rate) {
            constant = s.constant;
            return true;
        }
    }
    return false;
}

// The bits this program sets, compared after setting them.
constexpr tcflag_t kControlBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
constexpr tcflag_t kInputBits = IXON | IXOFF;

// The pseudo-terminal slaves (Unix 98 and the old BSD kind) carry bytes without a line: they
// always hold eight data bits and no parity, whatever is set.
bool isPseudoTerminal(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned int m = major(st.st_rdev);
    return (m >= 136 && m <= 143) || m == 3;
}

// A pseudo-terminal holds eight data bits and no parity only (and refuses even parity outright):
// what it cannot hold is neither asked of it nor compared.
tcflag_t heldControl(int fd, tcflag_t control)
{
    constexpr tcflag_t kLineOnly = CSIZE | PARENB | PARODD | CMSPAR;
    if (!isPseudoTerminal(fd))
        return control;
    return (control & ~kLineOnly) | CS8;
}

bool lineFlags(const SerialLineSettings& s, tcflag_t& control, tcflag_t& input)
{
    control = 0;
    input = 0;
    switch (s.dataBits) {
    case 8: control |= CS8; break;
    case 7: control |= CS7; break;
    case 6: control |= CS6; break;
    case 5: control |= CS5; break;
    default: return false;  // termios has no four-bit bytes
    }
    switch (s.parity) {
    case 0: break;
    case 1: control |= PARENB | PARODD; break;
    case 2: control |= PARENB; break;
    case 3: control |= PARENB | PARODD | CMSPAR; break;
    case 4: control |= PARENB | CMSPAR; break;
    default: return false;
    }
    switch (s.stopBits) {
    case 0: break;
    case 1:  // one and a half stop bits exist only with five data bits, where two stop bits mean them
        if (s.dataBits != 5)
            return false;
        control |= CSTOPB;
        break;
    case 2: control |= CSTOPB; break;
    default: return false;
    }
    switch (s.flow) {
    case FlowControl::None: break;
    case FlowControl::RtsCts: control |= CRTSCTS; break;
    case FlowControl::XonXoff:
    case FlowControl::XonXoffRtsOn: input |= IXON | IXOFF; break;
    }
    return true;
}

}  // namespace

PosixSerialDevice::PosixSerialDevice(int fd) : fd_(fd) {}

bool PosixSerialDevice::noted(bool ok)
{
    if (!ok && gone_ == 0 && (errno == EIO || errno == ENXIO || errno == ENODEV))
        gone_ = errno;
    return ok;
}

PosixSerialDevice::~PosixSerialDevice()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool PosixSerialDevice::apply(const SerialLineSettings& settings)
{
    tcflag_t control = 0;
    tcflag_t input = 0;
    if (!lineFlags(settings, control, input))
        return false;
    control = heldControl(fd_, control);
    termios before {};
    if (!noted(tcgetattr(fd_, &before) == 0))
        return false;
    termios t = before;
    // Raw bytes in both directions; reads return what has arrived.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXANY | kInputBits);
    t.c_iflag |= input;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~kControlBits;
    t.c_cflag |= control | CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    speed_t constant = B9600;
    const bool standard = speedConstant(settings.baudRate, constant);
    cfsetispeed(&t, constant);
    cfsetospeed(&t, constant);

    termios after {};
    bool ok = tcsetattr(fd_, TCSANOW, &t) == 0 && tcgetattr(fd_, &after) == 0 &&
              (after.c_cflag & kControlBits) == (t.c_cflag & kControlBits) &&
              (after.c_iflag & kInputBits) == (t.c_iflag & kInputBits);
    if (ok && standard)
        ok = cfgetospeed(&after) == constant;
    if (ok && !standard)
        ok = setCustomSerialSpeed(fd_, settings.baudRate);
    if (ok && settings.flow == FlowControl::XonXoffRtsOn) {
        int rts = TIOCM_RTS;
        ok = ioctl(fd_, TIOCMBIS, &rts) == 0;
    }
    if (!ok)
        tcsetattr(fd_, TCSANOW, &before);
    return ok;
}

bool PosixSerialDevice::setBreak(bool on)
{
    return noted(ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) == 0);
}

long PosixSerialDevice::bytesAvailable()
{
    int n = 0;
    if (!noted(ioctl(fd_, FIONREAD, &n) == 0))
        return -1;
    return n;
}

long PosixSerialDevice::read(std::uint8_t* bytes, std::size_t n)
{
    const ssize_t got = ::read(fd_, bytes, n);
    if (!noted(got >= 0))
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return static_cast<long>(got);
}

long PosixSerialDevice::write(const std::uint8_t* bytes, std::size_t n)
{
    const ssize_t put = ::write(fd_, bytes, n);
    if (!noted(put >= 0))
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return static_cast<long>(put);
}

bool PosixSerialDevice::outputQueueEmpty()
{
    // A device that cannot tell (it has gone away) holds nothing worth waiting for.
    int n = 0;
    return !noted(ioctl(fd_, TIOCOUTQ, &n) == 0) || n == 0;
}

long PosixSerialDevice::outputQueued()
{
    int n = 0;
    return !noted(ioctl(fd_, TIOCOUTQ, &n) == 0) ? -1 : n;
}

bool PosixSerialDevice::waitForInput(Clock& clock, std::int64_t ms)
{
    return clock.waitReadable(fd_, ms) && bytesAvailable() > 0;
}

void PosixSerialDevice::discardInput()
{
    tcflush(fd_, TCIFLUSH);
}

void PosixSerialDevice::discardOutput()
{
    tcflush(fd_, TCOFLUSH);
}

std::uint32_t PosixSerialDevice::baudRate() const
{
    return customSerialSpeed(fd_);
}

}  // namespace rigwell
