/*
 * Lists serial ports from the tty class folder, probes them and opens them. Listing goes by names
 * and folder entries alone and opens no port. Probing and opening share openPort, so a probe meets
 * the same refusals as a real open; the probe then closes its descriptor, while open hands it to
 * the device object.
 */
#include "platform/SerialPortDiscovery.h"

#include "platform/PosixSerialDevice.h"

#include <linux/serial.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace rigwell {

namespace {

constexpr const char* kPrefixes[] = {"ttyS", "ttyUSB", "ttyACM", "rfcomm"};

// Accepts a known prefix followed by digits only: "ttyS10" gives "ttyS" and 10, while "ttyS" alone
// and "ttySAC0" are refused.
bool serialName(const std::string& name, std::string& prefix, long& number)
{
    for (const char* p : kPrefixes) {
        const std::size_t n = std::strlen(p);
        if (name.size() > n && name.compare(0, n, p) == 0 &&
            std::all_of(name.begin() + static_cast<long>(n), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            prefix = p;
            number = std::stol(name.substr(n));
            return true;
        }
    }
    return false;
}

// Opens a port the way the program uses it: read and write, not as controlling terminal, without
// waiting for carrier, with an advisory lock that another instance of the program respects.
int openPort(const std::string& path, int& error)
{
    if (path.empty()) {
        error = ENOENT;
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // A path that opens but is no terminal is refused before it is locked.
    if (!isatty(fd)) {
        error = ENOTTY;
        ::close(fd);
        return -1;
    }
    // The lock belongs to the open descriptor and ends when that is closed. LOCK_NB makes a held
    // lock fail at once instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = EBUSY;
        ::close(fd);
        return -1;
    }
    return fd;
}

// A port that this user has no permission to open also counts as busy, so probe reports it as in
// use and not as absent.
bool busy(int error)
{
    return error == EBUSY || error == EACCES;
}

}  // namespace

SerialPortDiscovery::SerialPortDiscovery(std::string sysClassTty, std::string devDir)
    : sysClassTty_(std::move(sysClassTty)), devDir_(std::move(devDir))
{
}

std::vector<std::string> SerialPortDiscovery::candidatePorts()
{
    struct Found {
        std::string prefix;
        long number;
        std::string path;
    };
    std::vector<Found> found;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries instead of an
    // exception, and the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(sysClassTty_, ec)) {
        const std::string name = entry.path().filename().string();
        std::string prefix;
        long number = 0;
        if (!serialName(name, prefix, number))
            continue;
        // Serial ports have a device behind them; Bluetooth serial links are virtual.
        std::error_code linkEc;
        if (prefix != "rfcomm" && !std::filesystem::exists(entry.path() / "device", linkEc))
            continue;
        found.push_back({prefix, number, devDir_ + "/" + name});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Numbers are compared as numbers, so ttyS2 comes before ttyS10, which a comparison of the
        // names would reverse.
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.number < b.number;
    });
    std::vector<std::string> paths;
    for (const auto& f : found)
        paths.push_back(f.path);
    return paths;
}

PortProbe SerialPortDiscovery::probe(const std::string& path)
{
    int error = 0;
    const int fd = openPort(path, error);
    if (fd < 0)
        return busy(error) ? PortProbe::InUse : PortProbe::Absent;
    PortProbe result = PortProbe::Usable;
    termios t {};
    if (tcgetattr(fd, &t) != 0)
        result = PortProbe::Absent;
    // The legacy 8250 ports are listed whether or not a UART answers behind them.
    serial_struct info {};
    // A driver that does not answer TIOCGSERIAL leaves the port usable, and an unknown type counts
    // only against ttyS names.
    if (result == PortProbe::Usable && ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN &&
        path.find("/ttyS") != std::string::npos)
        result = PortProbe::Absent;
    ::close(fd);
    return result;
}

std::unique_ptr<SerialDevice> SerialPortDiscovery::open(const std::string& path, int& error)
{
    const int fd = openPort(path, error);
    if (fd < 0)
        return nullptr;
    // The device takes over the descriptor and the lock with it, so the port stays locked until
    // the device is destroyed.
    return std::make_unique<PosixSerialDevice>(fd);
}

std::string SerialPortDiscovery::errorText(int error)
{
    return std::strerror(error);
}

}  // namespace rigwell
