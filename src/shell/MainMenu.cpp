#include "shell/MainMenu.h"

namespace rigwell {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Entries of one group stand next to each other.
const std::vector<NewMenuEntry>& MainMenu::newEntries()
{
    static const std::vector<NewMenuEntry> entries = {
        {"&Legacy (Kxx)", "K&20...", 2, false},
        {"&Legacy (Kxx)", "K&30...", 5, false},
        {"&Legacy (Kxx)", "K&40...", 4, false},
        {"&Legacy (Kxx)", "K&50...", 1, false},
        {"&Survey (Hxx)", "H&10...", 8, false},
        {"&Survey (Hxx)", "H&20...", 9, false},
        {"&Survey (Hxx)", "H&30...", 12, false},
        {"&Survey (Hxx)", "H&40...", 13, false},
        {"&Construction (Qxx/Zxx)", "&Q Series (Q1/Q2/Q3)...", 6, false},
        {"&Construction (Qxx/Zxx)", "Q&40", 10, false},
        {"&Construction (Qxx/Zxx)", "Q5&0", 11, false},
        {"&Construction (Qxx/Zxx)", "Q5&2", 52, false},
        {"&Construction (Qxx/Zxx)", "Z&10...", 18, true},
        {"&Construction (Qxx/Zxx)", "Z2&x...", 17, false},
        {"&Construction (Qxx/Zxx)", "Z&9x", 22, false},
        {"&Construction (Qxx/Zxx)", "Z&3x", 23, true},
        {"&Construction (Qxx/Zxx)", "Z3x&H", 25, false},
        {"&Construction (Qxx/Zxx)", "Z&5x", 15, false},
        {"&Construction (Qxx/Zxx)", "Z&6x", 20, false},
        {"&Construction (Qxx/Zxx)", "Z&7x", 45, true},
        {"", "&OB5...", 14, true},
        {"", "Any Recei&ver...", 0, true},
    };
    return entries;
}

bool MainMenu::enabled(MainCommand command, bool configurationWindowOpen)
{
    switch (command) {
    case MainCommand::FileNew:
    case MainCommand::FileOpen:
    case MainCommand::FileExit:
    case MainCommand::GetFile:
        return !configurationWindowOpen;
    case MainCommand::FileClose:
    case MainCommand::FileSave:
    case MainCommand::FileSaveAs:
    case MainCommand::FileReport:
    case MainCommand::TransmitFile:
        return configurationWindowOpen;
    case MainCommand::ActivateFile:
    case MainCommand::DeleteFile:
    case MainCommand::ReceiverDetails:
    case MainCommand::ResetReceiver:
    case MainCommand::Port:
    case MainCommand::HelpContents:
    case MainCommand::HelpAbout:
        return true;
    }
    // The switch has no default case, so a compiler can warn about a command added to the enum but
    // not here; such a command would stay disabled.
    return false;
}

std::string MainMenu::portStatusText(const std::string& deviceName, const std::string& settingsText,
                                     bool bluetoothMode)
{
    // The inner parentheses are needed because + binds tighter than ?:. Without Bluetooth the text
    // ends in the blank.
    return deviceName + ":" + settingsText + " " + (bluetoothMode ? "(Bluetooth)" : "");
}

std::string MainMenu::portItemText(const PortSlot& slot)
{
    std::string text = slot.name;
    if (!slot.stableName.empty())
        text += " (" + slot.stableName + ")";
    if (!slot.available)
        text += " (unplugged)";
    return text;
}

}  // namespace rigwell
