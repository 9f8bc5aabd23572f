#include "comm/AuthenticationSession.h"

#include "comm/AuthenticationDriver.h"
#include "comm/Communications.h"
#include "comm/Frame.h"

#include <algorithm>

namespace rigwell {

namespace {
constexpr std::size_t kWriteSize = 550;
}

AuthenticationSession::AuthenticationSession(Communications& comm, AuthenticationDriver& driver,
                                             const ReceiverIdentity& identity)
    : comm_(comm), driver_(driver), identity_(identity)
{
}

bool AuthenticationSession::openAndConnect(ExchangeOwner& owner)
{
    // The owner is set before the connect, since a result is posted to whichever owner the link
    // holds at that moment and is dropped when there is none.
    comm_.link.setOwner(&owner);
    if (!comm_.link.openCurrentPort()) {
        comm_.link.setOwner(nullptr);
        return false;
    }
    // The returned code is not needed here: the same code is posted to the owner, so true says
    // that the port opened, not that a receiver answered.
    comm_.connector.connect();
    return true;
}

AuthenticationSession::Progress AuthenticationSession::beginOrReport(const std::string& startError)
{
    if (driver_.begin(identity_))
        return step(exchange::kSuccess);
    showError(startError);
    return Progress::Failed;
}

AuthenticationSession::Progress AuthenticationSession::step(int code)
{
    if (driver_.complete())
        return Progress::Complete;
    // A refused handshake reply, 2 or 25, goes to the driver first; when it accepts the refusal,
    // control falls through and the driver is advanced below.
    if (driver_.awaitingReply() && (code == exchange::kNakModeOff || code == exchange::kNakModeOn)) {
        if (!driver_.takeRefusal()) {
            showError(driver_.errorText());
            return Progress::Failed;
        }
    }
    if (!driver_.complete() && !driver_.advance()) {
        showError(driver_.errorText());
        return Progress::Failed;
    }
    return driver_.complete() ? Progress::Complete : Progress::Waiting;
}

AuthenticationSession::Refusal AuthenticationSession::reauthenticate()
{
    if (!driver_.takeRefusal())
        return Refusal::NotPossible;
    if (!driver_.advance())
        return Refusal::Failed;
    return Refusal::Restarted;
}

std::optional<AuthenticationSession::Progress> AuthenticationSession::reauthenticateOnRefusal(
    int code, const std::string& interactionError)
{
    if (code != exchange::kNakModeOn)
        return std::nullopt;
    switch (reauthenticate()) {
    case Refusal::Restarted:
        return Progress::Waiting;
    case Refusal::Failed:
        showError(interactionError);
        return Progress::Failed;
    case Refusal::NotPossible:
        break;
    }
    return std::nullopt;
}

void AuthenticationSession::sendRequest(std::uint8_t type, const std::vector<std::uint8_t>& payload)
{
    comm_.receiver.forgetLastPacket();
    if (const auto frame = Frame::build(type, payload))
        comm_.link.writeBytes(*frame);
    comm_.engine.runExchange(exchange::kRequestTimeoutMs, true);
}

bool AuthenticationSession::answeredWithPages(std::uint8_t pageType) const
{
    return comm_.receiver.lastPacketType() == pageType;
}

void AuthenticationSession::sendStream(const std::vector<std::uint8_t>* stream)
{
    if (stream == nullptr) {
        // Posting 16 gives the owner an ending although no exchange ran; otherwise it would wait
        // for a result that never comes.
        comm_.engine.postExchangeEnded(exchange::kTimeout);
        return;
    }
    comm_.link.announceSending(stream->size());
    // For 1200 bytes the offsets are 0, 550 and 1100, giving writes of 550, 550 and 100 bytes.
    for (std::size_t offset = 0; offset < stream->size(); offset += kWriteSize) {
        const std::size_t n = std::min(kWriteSize, stream->size() - offset);
        if (comm_.link.writeBytes(stream->data() + offset, n) != 0) {
            comm_.engine.postExchangeEnded(exchange::kTimeout);
            return;
        }
    }
    comm_.engine.runExchange(exchange::kRequestTimeoutMs, true);
}

void AuthenticationSession::sendProbe()
{
    const std::uint8_t enq = kEnq;
    comm_.link.writeBytes(&enq, 1);
    comm_.engine.runExchange(exchange::kProbeTimeoutMs, true);
}

void AuthenticationSession::showError(const std::string& text)
{
    comm_.link.showCommMessage(text, false);
}

void AuthenticationSession::showInformation(const std::string& text)
{
    comm_.link.showCommMessage(text, true);
}

void AuthenticationSession::finish(ExchangeOwner& owner)
{
    comm_.link.closeCurrentPort();
    // Another owner may have been set by now, and clearing that one would lose its results.
    if (comm_.link.owner() == &owner)
        comm_.link.setOwner(nullptr);
}

}  // namespace rigwell
