/*
 * Connects once to the receiver and then shows the identity found. open() becomes the owner of the
 * link and starts the connect; its result arrives in exchangeEnded(), which either closes the
 * dialog or gives up the port and fills the panel. The port is therefore already closed while the
 * values are on show. The controls are built once from kRows and found again by row id.
 */
#include "comm/ReceiverDetails.h"

#include "comm/Connector.h"
#include "comm/SerialLink.h"
#include "controls/GroupFrame.h"
#include "controls/Label.h"
#include "receivers/ReceiverIdentity.h"

namespace rigwell {

ReceiverDetails::ReceiverDetails(SerialLink& link, Connector& connector, const ReceiverIdentity& identity)
    : link_(link), connector_(connector), identity_(identity), panel_(nullptr, ControlRect{0, 0, 232, 141})
{
    constexpr int kRowHeight = 12;
    panel_.add<GroupFrame>("frame", "", ControlRect{7, 4, 218, 112});
    int y = 14;
    for (const Row& row : kRows) {
        if (row.value == nullptr) {
            panel_.add<Label>(row.id, row.text, ControlRect{14, y, 204, 8}, TextAlignment::Left, LabelStyle::Heading);
        } else {
            // The label takes the suffixed id because fill() looks up the value's control by the
            // plain row id.
            auto& label = panel_.add<Label>(std::string(row.id) + "Label", row.text, ControlRect{14, y, 82, 8});
            // Screen readers announce each value with its label.
            panel_.add<Label>(row.id, "", ControlRect{98, y, 120, 8}, TextAlignment::Left, LabelStyle::Value)
                .setLabelledBy(&label);
        }
        // The eight rows start at 14 and end with one at 98, which is 8 high and so stays inside
        // the frame's bottom edge at 116.
        y += kRowHeight;
    }
    // Beside the button, in the room the window has there: empty unless the connect was asked.
    note_ = &panel_.add<Label>("connect", "", ControlRect{7, 124, 163, 8});
    ok_ = &panel_.add<Button>("ok", "OK", ControlRect{175, 121, 50, 14}, true);
    ok_->onClicked = [this] { close(); };
}

ReceiverDetails::~ReceiverDetails()
{
    // After the values are shown the owner is already cleared, so a port opened by another owner
    // is left alone here.
    if (link_.owner() == this)
        close();
}

void ReceiverDetails::open()
{
    // Set before connecting, since exchangeEnded() ignores results in any other state.
    state_ = State::Connecting;
    requestFirst_ = false;
    link_.setOwner(this);
    if (!link_.openCurrentPort()) {
        close();
        return;
    }
    connector_.connect();
}

void ReceiverDetails::exchangeEnded(int code)
{
    if (state_ != State::Connecting)
        return;
    if (code != 0) {
        close();
    } else {
        // Kept from the port just used, for the note that fill() writes.
        requestFirst_ = !link_.currentCarriesBreak();
        link_.closeCurrentPort();
        link_.setOwner(nullptr);
        state_ = State::Shown;
        fill();
    }
    if (onStateChanged)
        onStateChanged();
}

void ReceiverDetails::close()
{
    link_.closeCurrentPort();
    if (link_.owner() == this)
        link_.setOwner(nullptr);
    state_ = State::Closed;
}

void ReceiverDetails::fill()
{
    const Values v = values();
    for (const Row& row : kRows)
        if (row.value != nullptr)
            panel_.find(row.id)->setText(v.*row.value);
    note_->setText(connectNote());
}

ReceiverDetails::Values ReceiverDetails::values() const
{
    // Texts still held by an identity that is not marked identified are not shown.
    if (!identity_.identified)
        return {};
    return {identity_.product,        identity_.firmwareText,  identity_.bootText,
            identity_.outputPortText, identity_.inputPortText, identity_.protocolsText};
}

}  // namespace rigwell
