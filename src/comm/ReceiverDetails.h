#pragma once

#include "comm/ExchangeOwner.h"

#include <functional>
#include <string>

namespace rigwell {

class Connector;
class SerialLink;
struct ReceiverIdentity;

// The Receiver Details dialog without its window: it connects hidden, and shows the identity's six
// values once the receiver has identified itself; any failure (already reported) closes it.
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
        const char* text;
        std::string Values::*value;  // nullptr: a heading
    };
    static constexpr Row kRows[] = {
        {"Type:", &Values::type},       {"Version:", nullptr},        {"Firmware:", &Values::firmware},
        {"Boot:", &Values::boot},       {"Port Settings:", nullptr},  {"Output:", &Values::output},
        {"Input:", &Values::input},     {"Supported Protocols:", &Values::protocols},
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

    // Told when the connect has ended (shown or closed), so a view can follow without polling.
    std::function<void()> onStateChanged;

private:
    SerialLink& link_;
    Connector& connector_;
    const ReceiverIdentity& identity_;
    State state_ = State::Closed;
};

}  // namespace rigwell
