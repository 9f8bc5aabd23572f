#include "comm/ReceiverDetails.h"

#include "comm/Connector.h"
#include "comm/SerialLink.h"
#include "receivers/ReceiverIdentity.h"

namespace rigwell {

ReceiverDetails::ReceiverDetails(SerialLink& link, Connector& connector, const ReceiverIdentity& identity)
    : link_(link), connector_(connector), identity_(identity)
{
}

ReceiverDetails::~ReceiverDetails()
{
    if (link_.owner() == this)
        close();
}

void ReceiverDetails::open()
{
    state_ = State::Connecting;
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
        link_.closeCurrentPort();
        link_.setOwner(nullptr);
        state_ = State::Shown;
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

ReceiverDetails::Values ReceiverDetails::values() const
{
    if (!identity_.identified)
        return {};
    return {identity_.product,        identity_.firmwareText,  identity_.bootText,
            identity_.outputPortText, identity_.inputPortText, identity_.protocolsText};
}

}  // namespace rigwell
