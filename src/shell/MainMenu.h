#pragma once

#include "comm/PortSlot.h"

#include <string>
#include <vector>

namespace rigwell {

// The main window's menu model: the File > New entries per receiver family and which commands are
// enabled, so that the Qt frame only renders it.
struct NewMenuEntry {
    std::string group;        // submenu label, empty for a top-level entry
    std::string label;
    int deviceType;
    bool separatorBefore;     // a separator stands before this entry (inside its group or at top level)
};

enum class MainCommand {
    FileNew,
    FileOpen,
    FileClose,
    FileSave,
    FileSaveAs,
    FileReport,
    FileExit,
    GetFile,
    TransmitFile,
    ActivateFile,
    DeleteFile,
    ReceiverDetails,
    ResetReceiver,
    Port,
    HelpContents,
    HelpAbout,
};

class MainMenu {
public:
    // File > New in menu order; the W1 entry (device type 7) is not offered.
    static const std::vector<NewMenuEntry>& newEntries();

    // While a configuration file window is open, the commands that would open another one and Exit
    // are disabled, and those that act on it are enabled.
    static bool enabled(MainCommand command, bool configurationWindowOpen);

    // Status bar text after a port change: device name, ':', the port settings text, a blank and
    // "(Bluetooth)" in Bluetooth mode ("ttyUSB0:38400,n,8,1,n ").
    static std::string portStatusText(const std::string& deviceName, const std::string& settingsText,
                                      bool bluetoothMode);
    // A Port submenu item: the name, a USB adapter's stable name beside it, "(unplugged)" for the
    // current port while its device is gone ("ttyUSB0 (usb-FTDI_FT232R_A6008isP-if00-port0)").
    static std::string portItemText(const PortSlot& slot);
};

}  // namespace rigwell
