#pragma once

#include "comm/ReceiverOperation.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ControlPanel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

class Dialogs;
class ResetReceiverTimer;

// The Reset Receiver dialog without its window, as a panel of controls that the generic view
// renders: the frame "Reset Receiver and:" around two check boxes ("Erase &Battery-Backed RAM",
// "Erase &File System"), "&Reset" (default) and "Cancel". "&Reset" asks and then connects,
// authenticates and sends the reset request (0x58: 0xFF, the flag byte, "RESET") with the controls
// disabled. A receiver that resets without answering ends the wait through the 2500 ms timer,
// which counts as success.
class ResetReceiverDialog : public ReceiverOperation {
public:
    static constexpr std::uint8_t kEraseFileSystem = 0x01;
    static constexpr std::uint8_t kEraseBatteryBackedRam = 0x02;
    static constexpr std::int64_t kCompletionMs = 2500;

    // The dialog's texts.
    static constexpr const char* kCaption = "Reset Receiver";
    static constexpr const char* kFrameText = "Reset Receiver and:";
    static constexpr const char* kEraseRamText = "Erase &Battery-Backed RAM";
    static constexpr const char* kEraseFilesText = "Erase &File System";
    static constexpr const char* kResetText = "&Reset";
    static constexpr const char* kCancelText = "Cancel";

    ResetReceiverDialog(AuthenticationSession& session, Dialogs& dialogs, ResetReceiverTimer& timer);
    ~ResetReceiverDialog() override;

    static std::string question(bool eraseRam, bool eraseFiles);
    static std::uint8_t flagByte(bool eraseRam, bool eraseFiles);
    static std::vector<std::uint8_t> requestPayload(std::uint8_t flags);

    const char* caption() const { return kCaption; }
    ControlPanel& panel() { return panel_; }
    CheckBox& eraseRamBox() { return *eraseRam_; }
    CheckBox& eraseFilesBox() { return *eraseFiles_; }
    Button& resetButton() { return *reset_; }
    Button& cancelButton() { return *cancel_; }

    // What the "&Reset" button does: asks, then runs the reset; the dialog closes when it ends.
    void reset();
    // What the "Cancel" button does.
    void cancel();

    bool closed() const { return closed_; }
    bool enabled() const { return enabled_; }
    // The reset request has been sent and its result is awaited.
    bool resetSent() const { return step() == Step::Request; }
    // The reset was sent and completed.
    bool succeeded() const { return succeeded_; }

private:
    void authenticated() override;
    void requestEnded(int code) override;
    void stopped(bool connected) override;
    void close();

    Dialogs& dialogs_;
    ResetReceiverTimer& timer_;
    ControlPanel panel_;
    CheckBox* eraseRam_ = nullptr;
    CheckBox* eraseFiles_ = nullptr;
    Button* reset_ = nullptr;
    Button* cancel_ = nullptr;
    std::uint8_t flags_ = 0;
    bool closed_ = false;
    bool enabled_ = true;
    bool succeeded_ = false;
};

}  // namespace rigwell
