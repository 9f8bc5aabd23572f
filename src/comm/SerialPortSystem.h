#pragma once

#include "comm/PortAddress.h"
#include "comm/SerialDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace rigwell {

// What a probe of a candidate port found.
enum class PortProbe { Usable, InUse, Absent };

// What the system says of a port beside its path.
struct PortDescription {
    PortKind kind = PortKind::Serial;
    std::string stableName;  // a USB adapter's name under /dev/serial/by-id; empty when it has none
};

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
    // The whole message for a failed open of the port shown as name, where the system can say more
    // than its error text (who may open the device, which program holds it, what the network
    // answered); empty when it cannot.
    virtual std::string openFailureAdvice(const std::string& /*path*/, const std::string& /*name*/, int /*error*/)
    {
        return {};
    }
    virtual PortDescription describe(const std::string& path)
    {
        PortDescription d;
        if (const auto network = NetworkAddress::parse(path))
            d.kind = network->kind;
        return d;
    }
};

}  // namespace rigwell
