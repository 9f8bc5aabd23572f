/*
 * Asks for confirmation, then sends one reset request through the base class's sequence, with a
 * timer standing in for an answer that may not come. reset() fixes the flags and locks the
 * controls, authenticated() starts the timer and sends, and requestEnded() reports the outcome. A
 * No to the question, a cancel, a failed connect and the request's final result all end in
 * close(), which stops the timer and unlocks the controls.
 */
#include "comm/ResetReceiverDialog.h"

#include "base/Dialogs.h"
#include "comm/AuthenticationSession.h"
#include "comm/Communications.h"
#include "comm/ExchangeEngine.h"
#include "comm/Frame.h"
#include "comm/ResetReceiverTimer.h"
#include "controls/GroupFrame.h"

namespace rigwell {

ResetReceiverDialog::ResetReceiverDialog(AuthenticationSession& session, Dialogs& dialogs, ResetReceiverTimer& timer)
    : ReceiverOperation(session, "Internal Error 22: Could not start auth object."),
      dialogs_(dialogs),
      timer_(timer),
      panel_(&dialogs, ControlRect{0, 0, 162, 80})
{
    panel_.add<GroupFrame>("frame", kFrameText, ControlRect{7, 4, 148, 48});
    eraseRam_ = &panel_.add<CheckBox>("eraseRam", kEraseRamText, ControlRect{14, 18, 134, 10});
    eraseFiles_ = &panel_.add<CheckBox>("eraseFiles", kEraseFilesText, ControlRect{14, 34, 134, 10});
    reset_ = &panel_.add<Button>("reset", kResetText, ControlRect{51, 59, 50, 14}, true);
    cancel_ = &panel_.add<Button>("cancel", kCancelText, ControlRect{105, 59, 50, 14});
    reset_->onClicked = [this] { reset(); };
    cancel_->onClicked = [this] { cancel(); };
}

ResetReceiverDialog::~ResetReceiverDialog()
{
    // The timer is only referred to here and may outlast the dialog, so a pending completion is
    // stopped with it.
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
    // With neither box ticked the byte is 0, a plain reset.
    return static_cast<std::uint8_t>((eraseRam ? kEraseBatteryBackedRam : 0) | (eraseFiles ? kEraseFileSystem : 0));
}

std::vector<std::uint8_t> ResetReceiverDialog::requestPayload(std::uint8_t flags)
{
    return {0xFF, flags, 'R', 'E', 'S', 'E', 'T'};
}

void ResetReceiverDialog::reset()
{
    // enabled_ is false while a reset runs, which keeps a second one from starting over it.
    if (closed_ || !enabled_)
        return;
    const bool eraseRam = eraseRam_->isChecked();
    const bool eraseFiles = eraseFiles_->isChecked();
    // Held until authenticated() builds the request, which can happen twice when a refusal leads
    // to a new handshake.
    flags_ = flagByte(eraseRam, eraseFiles);
    if (!dialogs_.askYesNo(question(eraseRam, eraseFiles), MessageIcon::Question)) {
        close();
        stateChanged();
        return;
    }
    enabled_ = false;
    panel_.setControlsEnabled(false);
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
    // Must precede reauthenticated(): left running, the timer could end a handshake exchange as a
    // success. authenticated() starts it afresh for the repeated request.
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
    // A cancel can come while the timer runs; firing later, it would finish an exchange this
    // dialog no longer owns.
    timer_.stop();
    rest();
    enabled_ = true;
    panel_.setControlsEnabled(true);
    closed_ = true;
}

}  // namespace rigwell
