#pragma once

#include "comm/SerialPortSystem.h"

#include <string>

namespace rigwell {

// Linux serial ports: ttyS*, ttyUSB*, ttyACM*, rfcomm* and the ARM boards' UART devices listed
// under /sys/class/tty (in name order, numbers compared as numbers), opened with O_NOCTTY and an
// exclusive advisory lock. A legacy ttyS port without a UART behind it does not count; a busy one
// counts as in use. A path "rfc2217://HOST:PORT" or "tcp://HOST:PORT" opens a connection to a
// serial server instead.
class SerialPortDiscovery : public SerialPortSystem {
public:
    explicit SerialPortDiscovery(std::string sysClassTty = "/sys/class/tty", std::string devDir = "/dev",
                                 std::string procDir = "/proc");

    std::vector<std::string> candidatePorts() override;
    PortProbe probe(const std::string& path) override;
    std::unique_ptr<SerialDevice> open(const std::string& path, int& error) override;
    std::string errorText(int error) override;
    std::string openFailureAdvice(const std::string& path, const std::string& name, int error) override;
    // USB and Bluetooth by name, with a USB adapter's name under /dev/serial/by-id.
    PortDescription describe(const std::string& path) override;

    struct PortHolder {
        int pid = 0;
        std::string program;
    };
    // The processes that hold the device open, by what /proc tells.
    std::vector<PortHolder> portHolders(const std::string& path) const;
    // "You may not open PATH: it belongs to the group ..." from the device's group; empty when the
    // group cannot help (root's, or one without read and write access).
    static std::string permissionAdvice(const std::string& path);

private:
    std::string sysClassTty_;
    std::string devDir_;
    std::string procDir_;
};

}  // namespace rigwell
