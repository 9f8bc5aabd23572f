#pragma once

#include "comm/PortAddress.h"
#include "comm/PortSettings.h"
#include "comm/SerialDevice.h"

#include <memory>
#include <string>

namespace rigwell {

// One of the 20 entries of the port menu.
struct PortSlot {
    // Position of the device among the system's candidate ports (the port index); starts as the
    // slot's own index.
    int portIndex = 0;
    std::string path;  // device path; empty while no device was found for the slot
    std::string name;  // shown where a port is named: "ttyUSB0", "pts/4", "rfc2217://host:2000"
    PortKind kind = PortKind::Serial;
    std::string stableName;  // a USB adapter's name under /dev/serial/by-id
    // False for the current port while its device is gone (unplugged); it stays in the menu.
    bool available = true;
    PortSettings settings;
    // The receiver on this port last answered an identification request without a break.
    bool answeredWithoutBreak = false;
    std::unique_ptr<SerialDevice> device;  // set while the port is open

    bool isOpen() const { return device != nullptr; }
};

}  // namespace rigwell
