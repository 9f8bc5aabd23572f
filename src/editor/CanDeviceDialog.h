#pragma once

#include "appfile/RecordImages.h"
#include "controls/PageDialog.h"

namespace rigwell {

// "CAN device": port, bus speed, J1939 local address, function instance and ECU instance of a CAN
// Device Control record (bytes 3 to 7), each list showing its byte as the item position. The second
// port is offered only to the rule sets that have one. OK writes the five positions; Cancel nothing.
// Lists: port, busSpeed, localAddress, functionInstance, ecuInstance.
class CanDeviceDialog : public PageDialog {
public:
    static constexpr int kDefaultLocalAddress = 218;

    CanDeviceDialog(Dialogs* dialogs, DeviceControlImage& record, int ruleSet);

    // The settings of a CAN device that has none yet: CAN1, 250 kbit/s, address 218, instances 0.
    static void putDefaults(DeviceControlImage& record);

protected:
    void accept() override;

private:
    DeviceControlImage& record_;
};

}  // namespace rigwell
