#pragma once

#include "comm/ExchangeOwner.h"
#include "controls/Button.h"
#include "controls/ControlPanel.h"

#include <functional>
#include <string>

namespace rigwell {

class Connector;
class SerialLink;
struct ReceiverIdentity;

// The Receiver Details dialog without its window, as a panel of controls that the generic view
// renders: it connects hidden, and shows the identity's six values under their labels and two
// headings once the receiver has identified itself; any failure (already reported) closes it.
class ReceiverDetails : public ExchangeOwner {
public:
    enum class State { Closed, Connecting, Shown };

    struct Values {
        std::string type;
        std::string firmware;
        std::string boot;
        std::string output;
        std::string input;
        std::string protocols;
    };

    // The dialog's texts: its caption, then its rows in order, a heading (no value) or a label and
    // the value it shows.
    static constexpr const char* kCaption = "Receiver Details";
    struct Row {
        const char* id;  // of the value's control (a heading's own)
        const char* text;
        std::string Values::*value;  // nullptr: a heading
    };
    static constexpr Row kRows[] = {
        {"type", "Type:", &Values::type},
        {"version", "Version:", nullptr},
        {"firmware", "Firmware:", &Values::firmware},
        {"boot", "Boot:", &Values::boot},
        {"portSettings", "Port Settings:", nullptr},
        {"output", "Output:", &Values::output},
        {"input", "Input:", &Values::input},
        {"protocols", "Supported Protocols:", &Values::protocols},
    };

    ReceiverDetails(SerialLink& link, Connector& connector, const ReceiverIdentity& identity);
    ~ReceiverDetails() override;

    // Becomes the owner, opens the current port (a failure closes the dialog) and connects.
    void open();
    void exchangeEnded(int code) override;
    // Closes the port and clears the owner.
    void close();

    State state() const { return state_; }
    // Empty texts unless the receiver is identified.
    Values values() const;
    // Said beside the OK button (nothing otherwise) when the port carries bytes only, so that the
    // connect started with the identification request.
    static constexpr const char* kRequestFirst = "Connect: identification request first (raw TCP)";
    // The note for the connect that was made: kRequestFirst or empty.
    std::string connectNote() const { return requestFirst_ ? kRequestFirst : ""; }

    const char* caption() const { return kCaption; }
    ControlPanel& panel() { return panel_; }
    Button& okButton() { return *ok_; }
    // Shows the values in the panel (done once the receiver has identified itself).
    void fill();

    // Told when the connect has ended (shown or closed), so a view can follow without polling.
    std::function<void()> onStateChanged;

private:
    SerialLink& link_;
    Connector& connector_;
    const ReceiverIdentity& identity_;
    State state_ = State::Closed;
    bool requestFirst_ = false;
    ControlPanel panel_;
    Button* ok_ = nullptr;
    Control* note_ = nullptr;
};

}  // namespace rigwell
