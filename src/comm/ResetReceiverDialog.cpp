#include "comm/ResetReceiverDialog.h"

#include "base/Dialogs.h"
#include "comm/AuthenticationSession.h"
#include "comm/Communications.h"
#include "comm/ExchangeEngine.h"
#include "comm/Frame.h"
#include "comm/ResetReceiverTimer.h"

namespace rigwell {

ResetReceiverDialog::ResetReceiverDialog(AuthenticationSession& session, Dialogs& dialogs, ResetReceiverTimer& timer)
    : session_(session), dialogs_(dialogs), timer_(timer)
{
}

ResetReceiverDialog::~ResetReceiverDialog()
{
    timer_.stop();
    if (phase_ != Phase::Idle)
        session_.finish(*this);
}

std::string ResetReceiverDialog::question(bool eraseRam, bool eraseFiles)
{
    if (eraseRam && eraseFiles)
        return "You are about to reset the receiver,\ndelete all application files in the receiver\n"
               "and clear Battery-Backed RAM.\n\nDo you want to continue?";
    if (eraseRam)
        return "You are about to reset the receiver\nand clear Battery-Backed RAM.\n\nDo you want to continue?";
    if (eraseFiles)
        return "You are about to reset the receiver\nand delete all application files in the receiver.\n\n"
               "Do you want to continue?";
    return "You are about to reset the receiver.\n\nDo you want to continue?";
}

std::uint8_t ResetReceiverDialog::flagByte(bool eraseRam, bool eraseFiles)
{
    return static_cast<std::uint8_t>((eraseRam ? kEraseBatteryBackedRam : 0) | (eraseFiles ? kEraseFileSystem : 0));
}

std::vector<std::uint8_t> ResetReceiverDialog::requestPayload(std::uint8_t flags)
{
    return {0xFF, flags, 'R', 'E', 'S', 'E', 'T'};
}

void ResetReceiverDialog::reset()
{
    if (closed_ || !enabled_)
        return;
    flags_ = flagByte(eraseRam, eraseFiles);
    if (!dialogs_.askYesNo(question(eraseRam, eraseFiles), MessageIcon::Question)) {
        close();
        return;
    }
    enabled_ = false;
    phase_ = Phase::Connecting;
    if (!session_.openAndConnect(*this))
        close();
}

void ResetReceiverDialog::cancel()
{
    close();
}

void ResetReceiverDialog::exchangeEnded(int code)
{
    switch (phase_) {
    case Phase::Idle:
        return;
    case Phase::Connecting:
        afterConnect(code);
        return;
    case Phase::Authenticating:
        handshake(session_.step(code));
        return;
    case Phase::Reset:
        result(code);
        return;
    }
}

void ResetReceiverDialog::afterConnect(int code)
{
    if (code != exchange::kSuccess) {
        close();
        return;
    }
    phase_ = Phase::Authenticating;
    handshake(session_.beginOrReport("Internal Error 22: Could not start auth object."));
}

void ResetReceiverDialog::handshake(AuthenticationSession::Progress progress)
{
    switch (progress) {
    case AuthenticationSession::Progress::Failed:
        close();
        return;
    case AuthenticationSession::Progress::Waiting:
        phase_ = Phase::Authenticating;
        return;
    case AuthenticationSession::Progress::Complete:
        sendReset();
        return;
    }
}

void ResetReceiverDialog::sendReset()
{
    phase_ = Phase::Reset;
    ExchangeEngine& engine = session_.comm().engine;
    // A receiver that resets may never answer: the timer ends the wait as a success.
    timer_.start(kCompletionMs, [&engine] { engine.finishExchange(exchange::kSuccess); });
    session_.sendRequest(packet::kReset, requestPayload(flags_));
}

void ResetReceiverDialog::result(int code)
{
    timer_.stop();
    if (const auto progress =
            session_.reauthenticateOnRefusal(code, "Internal Error 32: Weird Auth Object Interaction.")) {
        handshake(*progress);
        return;
    }
    if (code == exchange::kSuccess) {
        succeeded_ = true;
        session_.showInformation("Receiver reset completed.");
    }
    else if (code == exchange::kTimeout)
        session_.showError("");
    else if (code >= exchange::kRefused)
        session_.showError("Receiver reset failed.");
    close();
}

void ResetReceiverDialog::close()
{
    timer_.stop();
    session_.finish(*this);
    phase_ = Phase::Idle;
    enabled_ = true;
    closed_ = true;
}

}  // namespace rigwell
