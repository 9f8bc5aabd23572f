#include "comm/ResetReceiverDialog.h"

#include "base/Dialogs.h"
#include "comm/AuthenticationSession.h"
#include "comm/Communications.h"
#include "comm/ExchangeEngine.h"
#include "comm/Frame.h"
#include "comm/ResetReceiverTimer.h"

namespace rigwell {

ResetReceiverDialog::ResetReceiverDialog(AuthenticationSession& session, Dialogs& dialogs, ResetReceiverTimer& timer)
    : ReceiverOperation(session, "Internal Error 22: Could not start auth object."), dialogs_(dialogs), timer_(timer)
{
}

ResetReceiverDialog::~ResetReceiverDialog()
{
    timer_.stop();
    if (inSequence())
        session().finish(*this);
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
    if (!connect())
        close();
    stateChanged();
}

void ResetReceiverDialog::cancel()
{
    close();
    stateChanged();
}

void ResetReceiverDialog::stopped(bool)
{
    close();
}

void ResetReceiverDialog::authenticated()
{
    ExchangeEngine& engine = session().comm().engine;
    // A receiver that resets may never answer: the timer ends the wait as a success.
    timer_.start(kCompletionMs, [&engine] { engine.finishExchange(exchange::kSuccess); });
    session().sendRequest(packet::kReset, requestPayload(flags_));
}

void ResetReceiverDialog::requestEnded(int code)
{
    timer_.stop();
    if (reauthenticated(code, "Internal Error 32: Weird Auth Object Interaction."))
        return;
    if (code == exchange::kSuccess) {
        succeeded_ = true;
        session().showInformation("Receiver reset completed.");
    }
    else if (code == exchange::kTimeout)
        session().showError("");
    else if (code >= exchange::kRefused)
        session().showError("Receiver reset failed.");
    close();
}

void ResetReceiverDialog::close()
{
    timer_.stop();
    rest();
    enabled_ = true;
    closed_ = true;
}

}  // namespace rigwell
