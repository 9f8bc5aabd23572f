/*
 * Finds the machine's serial ports, tests and opens them, and turns a failed open into advice for
 * the user. A path that is a network address branches off first in probing, opening, advising and
 * describing; a local one is probed and opened through the same openPort(), so both meet the same
 * checks. The error number that open() hands out is what errorText() and openFailureAdvice() take.
 * The object holds only its three root folders, so calls need no order.
 */
#include "platform/SerialPortDiscovery.h"

#include "platform/NetworkSerialDevice.h"
#include "platform/PosixSerialDevice.h"

#include <linux/serial.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace rigwell {

namespace {

// PC and USB ports, Bluetooth links, then the UARTs of ARM boards: PL011 (Raspberry Pi), i.MX,
// Samsung, OMAP, Qualcomm, Tegra, i.MX LPUART, Marvell, Xilinx, Ultrascale and the SC16IS7xx bridges.
constexpr const char* kPrefixes[] = {"ttyS",   "ttyUSB", "ttyACM", "rfcomm", "ttyAMA", "ttymxc", "ttySAC",
                                     "ttyO",   "ttyHS",  "ttyMSM", "ttyTHS", "ttyLP",  "ttyMV",  "ttyPS",
                                     "ttyUL",  "ttySC"};

// The rest of the name after the prefix must be all digits: "ttyS12" gives "ttyS" and 12.
// "ttySAC0" fails against "ttyS", because "AC0" is no number, and the loop goes on until "ttySAC"
// matches. A bare "ttyS" is turned down by the length test.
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
    // Something that opens but is no terminal, such as a regular file, ends here; ENOTTY is not
    // among the busy() errors, so probe() reports it as absent.
    if (!isatty(fd)) {
        error = ENOTTY;
        ::close(fd);
        return -1;
    }
    // The lock belongs to this open descriptor and lasts until it is closed, by probe() itself or
    // by the PosixSerialDevice that takes it over. A second open within this same program is
    // refused too, so probing a port it already holds reports it as in use.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = EBUSY;
        ::close(fd);
        return -1;
    }
    return fd;
}

// A port the user may not open does exist, so EACCES counts as busy here and probe() does not call
// it absent. openFailureAdvice() still tells the two errors apart.
bool busy(int error)
{
    return error == EBUSY || error == EACCES;
}

std::string groupName(gid_t gid)
{
    group g {};
    group* found = nullptr;
    // The group's strings lie in this buffer, so the name must be copied out before it goes. A
    // group id without an entry leaves found null and gives an empty name.
    std::vector<char> buffer(16384);
    if (getgrgid_r(gid, &g, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->gr_name;
}

// A path that cannot be resolved is returned as given, so callers always have something to
// compare.
std::string canonical(const std::string& path)
{
    std::error_code ec;
    const auto c = std::filesystem::canonical(path, ec);
    return ec ? path : c.string();
}

std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

SerialPortDiscovery::SerialPortDiscovery(std::string sysClassTty, std::string devDir, std::string procDir)
    : sysClassTty_(std::move(sysClassTty)), devDir_(std::move(devDir)), procDir_(std::move(procDir))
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
    // With the error code passed in, a folder that cannot be opened gives an empty loop and so an
    // empty list, not an exception.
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
    // As plain text ttyS10 would come before ttyS2; with prefix and number apart the order is
    // ttyS2, ttyS10, ttyUSB0.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.number < b.number;
    });
    std::vector<std::string> paths;
    for (const auto& f : found)
        paths.push_back(f.path);
    return paths;
}

PortProbe SerialPortDiscovery::probe(const std::string& path)
{
    // A network port is tried when it is used: probing would connect to the server each time.
    if (NetworkAddress::isNetwork(path))
        return PortProbe::Usable;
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
    // A driver that does not answer TIOCGSERIAL keeps its Usable result; only a clear "no UART" on
    // a ttyS path changes it.
    if (result == PortProbe::Usable && ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN &&
        path.find("/ttyS") != std::string::npos)
        result = PortProbe::Absent;
    ::close(fd);
    return result;
}

std::unique_ptr<SerialDevice> SerialPortDiscovery::open(const std::string& path, int& error)
{
    if (NetworkAddress::isNetwork(path)) {
        const auto address = NetworkAddress::parse(path);
        if (!address) {
            error = NetworkSerialDevice::kUnknownHost;
            return nullptr;
        }
        return NetworkSerialDevice::connect(*address, error);
    }
    // On success openPort() leaves error as it was, so the returned pointer, not error, tells
    // whether the port is open.
    const int fd = openPort(path, error);
    if (fd < 0)
        return nullptr;
    return std::make_unique<PosixSerialDevice>(fd);
}

std::string SerialPortDiscovery::errorText(int error)
{
    // The network device's own codes are picked out first, because strerror() knows only the
    // system's error numbers.
    if (error == NetworkSerialDevice::kUnknownHost)
        return "Unknown host";
    if (error == NetworkSerialDevice::kNoComPort)
        return "The server does not speak RFC 2217";
    if (error == NetworkSerialDevice::kResolveTimeout)
        return "The host name could not be looked up in time";
    return std::strerror(error);
}

std::string SerialPortDiscovery::openFailureAdvice(const std::string& path, const std::string& name, int error)
{
    if (NetworkAddress::isNetwork(path)) {
        std::string why;
        const auto address = NetworkAddress::parse(path, &why);
        if (!address)
            return "Could not open " + path + ": " + why + ".";
        return NetworkSerialDevice::failureText(*address, error);
    }
    if (error == EACCES)
        return permissionAdvice(path);
    if (error == EBUSY) {
        // The list can be empty although the port is busy, since /proc hides the descriptors of
        // other users' processes; the general sentence then serves.
        const std::vector<PortHolder> holders = portHolders(path);
        if (holders.empty())
            return name + " is in use by another program. Close it, or choose another port.";
        std::string text = name + " is in use by ";
        // At most three holders are named, those with the lowest process ids.
        for (std::size_t i = 0; i < holders.size() && i < 3; ++i)
            text += (i > 0 ? ", " : "") + holders[i].program + " (process " + std::to_string(holders[i].pid) + ")";
        return text + ". Close " + (holders.size() == 1 ? "it" : "them") + ", or choose another port.";
    }
    // Other errors, such as ENOENT, have no advice and give an empty text.
    return {};
}

// Both group bits must be set: a device with mode 0660 gets the advice, one with 0620 does not, as
// joining the group would not let the user read.
std::string SerialPortDiscovery::permissionAdvice(const std::string& path)
{
    struct stat st {};
    // Advice on the group only helps where the group may read and write the device.
    if (::stat(path.c_str(), &st) != 0 || st.st_gid == 0 || (st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return {};
    const std::string group = groupName(st.st_gid);
    if (group.empty())
        return {};
    return "You may not open " + path + ": it belongs to the group " + group + ". Add yourself with `sudo adduser $USER " +
           group + "` and log in again.";
}

std::vector<SerialPortDiscovery::PortHolder> SerialPortDiscovery::portHolders(const std::string& path) const
{
    std::vector<PortHolder> holders;
    // The links under /proc name the device itself, so a path such as one under /dev/serial/by-id
    // has to be resolved before comparing.
    const std::string target = canonical(path);
    std::error_code ec;
    for (const auto& process : std::filesystem::directory_iterator(procDir_, ec)) {
        const std::string pidText = process.path().filename().string();
        // Only folders named by a number are processes; this also keeps names such as "self" away
        // from stoi().
        if (pidText.empty() || !std::all_of(pidText.begin(), pidText.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::error_code fdEc;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", fdEc)) {
            std::error_code linkEc;
            const auto link = std::filesystem::read_symlink(fd.path(), linkEc);
            if (linkEc || link.string() != target)
                continue;
            holders.push_back({std::stoi(pidText), firstLine(process.path() / "comm")});
            // One match is enough: a process with several descriptors on the port is listed once.
            break;
        }
    }
    std::sort(holders.begin(), holders.end(), [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

PortDescription SerialPortDiscovery::describe(const std::string& path)
{
    PortDescription d = SerialPortSystem::describe(path);
    if (NetworkAddress::isNetwork(path))
        return d;
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0)
        d.kind = PortKind::Usb;
    else if (name.rfind("rfcomm", 0) == 0)
        d.kind = PortKind::Bluetooth;
    const std::string target = canonical(path);
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(devDir_ + "/serial/by-id", ec))
        if (canonical(entry.path().string()) == target)
            names.push_back(entry.path().filename().string());
    // Folder order is not fixed, so sorting makes a device with several links get the same name
    // each time.
    std::sort(names.begin(), names.end());
    if (!names.empty())
        d.stableName = names.front();
    return d;
}

}  // namespace rigwell
