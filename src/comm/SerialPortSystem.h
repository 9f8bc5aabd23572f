#pragma once

#include "comm/SerialDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace rigwell {

// What a probe of a candidate port found.
enum class PortProbe { Usable, InUse, Absent };

// The operating system's serial ports: which exist, and opening one of them.
class SerialPortSystem {
public:
    virtual ~SerialPortSystem() = default;

    // Device paths of the system's serial ports in a stable order.
    virtual std::vector<std::string> candidatePorts() = 0;
    // Checks a port without keeping it open.
    virtual PortProbe probe(const std::string& path) = 0;
    // Opens a port for reading and writing; on failure nothing, with the system error code in error.
    virtual std::unique_ptr<SerialDevice> open(const std::string& path, int& error) = 0;
    // The system's text for an error code.
    virtual std::string errorText(int error) = 0;
};

}  // namespace rigwell
