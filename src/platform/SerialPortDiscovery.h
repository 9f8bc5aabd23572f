#pragma once

#include "comm/SerialPortSystem.h"

#include <string>

namespace rigwell {

// Linux serial ports: ttyS*, ttyUSB*, ttyACM* and rfcomm* devices listed under /sys/class/tty
// (in name order, numbers compared as numbers), opened with O_NOCTTY and an exclusive advisory lock.
// A legacy ttyS port without a UART behind it does not count; a busy one counts as in use.
class SerialPortDiscovery : public SerialPortSystem {
public:
    explicit SerialPortDiscovery(std::string sysClassTty = "/sys/class/tty", std::string devDir = "/dev");

    std::vector<std::string> candidatePorts() override;
    PortProbe probe(const std::string& path) override;
    std::unique_ptr<SerialDevice> open(const std::string& path, int& error) override;
    std::string errorText(int error) override;

private:
    std::string sysClassTty_;
    std::string devDir_;
};

}  // namespace rigwell
