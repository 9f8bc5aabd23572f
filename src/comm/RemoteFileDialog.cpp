/*
 * Fetches the receiver's directory, lists its files and carries out one action on the chosen file:
 * get, activate or delete. Fetching and acting both run through the base class's connect and
 * handshake; directoryPending_ and requestPending_ tell authenticated() what to send and
 * requestEnded() whose result has come. Each run closes the port at its end, while the connection
 * hold lasts from open() to close(). The result handlers change only the state, because
 * exchangeEnded() calls stateChanged() after them and so brings the panel up to date.
 */
#include "comm/RemoteFileDialog.h"

#include "base/Dialogs.h"
#include "base/HelpViewer.h"
#include "base/PostQueue.h"
#include "base/TextHelpers.h"
#include "comm/AuthenticationSession.h"
#include "comm/DirectoryPageTaker.h"
#include "comm/ExchangeEngine.h"
#include "comm/Frame.h"
#include "receivers/ReceiverIdentity.h"

#include <cstdio>
#include <iterator>

namespace rigwell {

namespace {

constexpr const char* kStartError = "Internal Error 20: Could not start auth object.";
constexpr const char* kDirectoryInteractionError = "Internal Error 28: Weird Auth Object Interaction.";
constexpr const char* kFileInteractionError = "Internal Error 29: Weird Auth Object Interaction.";
constexpr const char* kNothingToDelete = "The receiver does not contain any application files that can be deleted.";
constexpr const char* kActivationUnconfirmed =
    "File activation sent.\n\n"
    "It is not possible to confirm the operation's success,\n"
    "as the receiver's communication settings have changed.\n";

}  // namespace

RemoteFileDialog::RemoteFileDialog(Mode mode, AuthenticationSession& session, const DirectoryPageTaker& directory,
                                   Dialogs& dialogs, PostQueue& posts)
    : ReceiverOperation(session, kStartError),
      mode_(mode),
      directory_(directory),
      dialogs_(dialogs),
      posts_(posts),
      panel_(&dialogs, kPanelRect)
{
    // The controls must exist before showState(), which uses their pointers without a check.
    buildPanel();
    showState();
}

void RemoteFileDialog::buildPanel()
{
    frame_ = &panel_.add<GroupFrame>("frame", kFrameText, ControlRect{7, 4, 190, 106});
    // Wide enough for the time after the last tab stop when the columns are widened to their text.
    list_ = &panel_.add<ListBox>("files", ControlRect{14, 16, 176, 88});
    list_->setColumns({std::begin(kHeadings), std::end(kHeadings)}, {std::begin(kTabStops), std::end(kTabStops)});
    list_->setLabelledBy(frame_);
    list_->onSelectionChanged = [this] {
        // showState() changes the list's selection itself. Without this guard that change could
        // come back through select() and start showState() again.
        if (rendering_)
            return;
        const int selected = list_->selection();
        select(selected < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(selected)));
    };
    action_ = &panel_.add<Button>("action", actionLabel(mode_), ControlRect{7, 116, 56, 14}, true);
    action_->onClicked = [this] { action(); };
    cancel_ = &panel_.add<Button>("cancel", cancelLabel(mode_), ControlRect{69, 116, 50, 14});
    cancel_->onClicked = [this] { cancel(); };
    // Get has no help topic, so its panel has no help button.
    if (const auto context = helpContext(mode_)) {
        auto& help = panel_.add<Button>("help", kHelpText, ControlRect{147, 116, 50, 14});
        help.onClicked = [this, topic = static_cast<std::uint32_t>(*context)] {
            // Looked up at the click, so the viewer may be set after the panel is built.
            if (help_ != nullptr)
                help_->showTopic(topic);
        };
    }
}

void RemoteFileDialog::showState()
{
    rendering_ = true;
    frame_->setText(frameTitle());
    // The list is refilled only when its texts differ from lines_. Comparing texts is enough,
    // because action() takes the file index from lines_ and not from the list.
    bool same = list_->count() == static_cast<int>(lines_.size());
    for (std::size_t i = 0; same && i < lines_.size(); ++i)
        same = list_->items()[i].text == lines_[i].text;
    if (!same) {
        list_->clear();
        for (const Line& line : lines_)
            list_->addItem(line.text, line.fileIndex);
    }
    list_->select(selection_ ? static_cast<int>(*selection_) : -1);
    action_->setEnabled(actionEnabled());
    if (visible()) {
        switch (focus_) {
        case Focus::List: list_->takeFocus(); break;
        case Focus::Action: action_->takeFocus(); break;
        case Focus::Cancel: cancel_->takeFocus(); break;
        }
    }
    rendering_ = false;
}

RemoteFileDialog::~RemoteFileDialog()
{
    // A closed dialog has already finished with the session in close().
    if (!closed())
        session().finish(*this);
}

const char* RemoteFileDialog::captionOf(Mode mode)
{
    switch (mode) {
    case Mode::Get:
        return "Get File";
    case Mode::Activate:
        return "Activate Remote File";
    case Mode::Delete:
        return "Delete Remote File";
    }
    return "";
}

std::string RemoteFileDialog::actionLabel(Mode mode)
{
    switch (mode) {
    case Mode::Get:
        return "&Get File";
    case Mode::Activate:
        return "&Activate File";
    case Mode::Delete:
        return "&Delete File";
    }
    return {};
}

std::string RemoteFileDialog::cancelLabel(Mode mode)
{
    return mode == Mode::Delete ? "Close" : "Cancel";
}

std::optional<int> RemoteFileDialog::helpContext(Mode mode)
{
    switch (mode) {
    case Mode::Activate:
        return 68536;
    case Mode::Delete:
        return 68537;
    case Mode::Get:
        break;
    }
    return std::nullopt;
}

std::string RemoteFileDialog::listLine(const RemoteFileEntry& e)
{
    std::string name = e.name;
    // Short names are padded to 8 characters; longer ones are kept whole.
    if (name.size() < 8)
        name.append(8 - name.size(), ' ');
    char rest[64];
    // The date is month, day and two-digit year: size 512 on 5 March 2024 at 14:07 gives "512  ",
    // "03-05-24" and "14:07" between the tabs.
    std::snprintf(rest, sizeof rest, "\t%-5d\t%02d-%02d-%02d\t%02d:%02d", static_cast<int>(e.size),
                  static_cast<int>(e.month), static_cast<int>(e.day), static_cast<int>(e.year % 100),
                  static_cast<int>(e.hour), static_cast<int>(e.minute));
    return name + rest;
}

std::vector<RemoteFileDialog::Line> RemoteFileDialog::listedLines(const RemoteFileDirectory& directory, Mode mode)
{
    std::vector<Line> lines;
    for (const auto& e : directory.entries) {
        // Skipped entries make a line's position differ from the file's index on the receiver, so
        // each Line carries its own index.
        if (e.index & DirectoryPageTaker::kUnlisted)
            continue;
        Line line{listLine(e), e.name, e.index};
        if (mode == Mode::Delete) {
            // Files whose name contains "defaults" or "current", in any case, are not offered for
            // deletion. The rest of the line holds only digits and separators, so it cannot match.
            const std::string lower = lowerCase(line.text);
            if (lower.find("defaults") != std::string::npos || lower.find("current") != std::string::npos)
                continue;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string RemoteFileDialog::frameTitle() const
{
    const ReceiverIdentity& id = session().identity();
    return (id.identified ? id.product : std::string("Receiver")) + " Directory";
}

void RemoteFileDialog::open()
{
    if (!closed())
        return;
    state_ = State::Fetching;
    // The flags are set before connect(), since authenticated() and requestEnded() choose by them.
    directoryPending_ = true;
    requestPending_ = false;
    // The directory and the action the user picks from it are one operation on one connection.
    holdConnection();
    if (!connect())
        close();
    stateChanged();
}

void RemoteFileDialog::select(std::optional<std::size_t> line)
{
    // A line past the end clears the selection instead of being kept.
    selection_ = line && *line < lines_.size() ? line : std::nullopt;
    if (selection_)
        focus_ = Focus::List;
    showState();
}

void RemoteFileDialog::action()
{
    if (!actionEnabled())
        return;
    const Line& line = lines_[*selection_];
    // Asked before any state changes, so a "no" leaves the dialog as it was.
    if (mode_ == Mode::Delete &&
        !dialogs_.askYesNo("Delete application file \"" + line.name + "\" from receiver?", MessageIcon::Question))
        return;
    state_ = State::Working;
    actionSucceeded_ = false;
    // Both numbers are kept: the index names the file to the receiver, and the line is what a
    // successful delete removes from lines_.
    requestIndex_ = line.fileIndex;
    requestLine_ = *selection_;
    requestPending_ = true;
    directoryPending_ = false;
    probed_ = false;
    // An open failure has been reported; it ends the operation like a failed connect.
    if (!connect())
        close();
    stateChanged();
}

void RemoteFileDialog::cancel()
{
    close();
    stateChanged();
}

void RemoteFileDialog::requestEnded(int code)
{
    if (directoryPending_)
        directoryResult(code);
    else
        fileResult(code);
}

void RemoteFileDialog::stopped(bool)
{
    close();
}

void RemoteFileDialog::authenticated()
{
    // This runs again after a repeated authentication. The pending flags are still set then, so
    // the same request is sent once more.
    if (directoryPending_) {
        session().sendRequest(packet::kDirectoryRequest);
        return;
    }
    if (requestPending_) {
        // Indexed by the mode's value, so the order must follow that of Mode.
        static constexpr std::uint8_t kRequests[] = {packet::kGetFile, packet::kActivateFile, packet::kDeleteFile};
        // The index goes high byte first: 258 is sent as 1, 2.
        session().sendRequest(kRequests[static_cast<int>(mode_)],
                             {static_cast<std::uint8_t>(requestIndex_ >> 8), static_cast<std::uint8_t>(requestIndex_)});
    }
}

void RemoteFileDialog::directoryResult(int code)
{
    // A receiver that acknowledges the request without sending a directory has sent nothing.
    if (code == exchange::kSuccess && !session().answeredWithPages(packet::kDirectoryPage)) {
        session().showError("");
        close();
        return;
    }
    if (code == exchange::kSuccess) {
        directoryPending_ = false;
        // Closes the port but keeps the connection hold for the action that may follow.
        rest();
        lines_ = listedLines(directory_.directory(), mode_);
        selection_.reset();
        if (mode_ == Mode::Delete && lines_.empty()) {
            dialogs_.inform(kNothingToDelete, MessageIcon::Error);
            close();
            return;
        }
        state_ = State::Shown;
        return;
    }
    // Tried before any message is shown. When it returns true, the handshake has taken over or has
    // already closed the dialog through stopped().
    if (reauthenticated(code, kDirectoryInteractionError))
        return;
    // The specific refusal is tested before the general range. Codes below kRefused add no message
    // here.
    if (code == exchange::kDirectoryRefused)
        session().showError("Invalid receiver directory format.");
    else if (code >= exchange::kRefused)
        session().showError("Couldn't get receiver directory.");
    close();
}

void RemoteFileDialog::fileResult(int code)
{
    if (code == exchange::kTimeout) {
        // An activation may change the receiver's communication settings, so silence does not
        // prove failure. The first time-out sends a probe; a second one, with the probe unanswered
        // too, is taken as success that cannot be confirmed.
        if (mode_ == Mode::Activate && !probed_) {
            probed_ = true;
            session().sendProbe();
            return;
        }
        if (mode_ == Mode::Activate) {
            actionSucceeded_ = true;
            session().showInformation(kActivationUnconfirmed);
            close();
            return;
        }
        session().showError("");
        backToShown();
        return;
    }
    if (code == exchange::kSuccess && mode_ == Mode::Get && !session().answeredWithPages(packet::kApplicationFilePage)) {
        // Acknowledged, but no page came: there is no file to open.
        session().showError("");
        backToShown();
        return;
    }
    if (code == exchange::kSuccess) {
        switch (mode_) {
        case Mode::Get:
            actionSucceeded_ = true;
            rest();
            // The callback goes through the post queue instead of being called in the middle of
            // handling this result.
            if (onFileFetched)
                posts_.post(onFileFetched);
            close();
            return;
        case Mode::Activate:
            // This success answers the probe, not the activation: the receiver still replies at
            // the old settings, so the activation is not counted as done.
            if (probed_) {
                session().showError("");
                backToShown();
                return;
            }
            actionSucceeded_ = true;
            session().showInformation("Application file successfully activated.");
            close();
            return;
        case Mode::Delete:
            // Uses the line stored by action(), because select() may have moved the selection
            // while the request ran.
            if (requestLine_ < lines_.size())
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(requestLine_));
            selection_.reset();
            // No line is selected after a delete, so the focus goes to the button that closes the
            // dialog.
            focus_ = Focus::Cancel;
            actionSucceeded_ = true;
            session().showInformation("Application file deleted.");
            backToShown();
            return;
        }
    }
    // Success has returned in every mode above, so only failures get here.
    if (reauthenticated(code, kFileInteractionError))
        return;
    if (code == exchange::kFileRefused) {
        session().showError("Requested file is not a valid application file.");
    } else if (code >= exchange::kRefused) {
        // Also indexed by the mode's value, in the same order as kRequests.
        static constexpr const char* kFailures[] = {"Unable to get requested file.", "Application file activation failed.",
                                                    "Application file deletion failed."};
        session().showError(kFailures[static_cast<int>(mode_)]);
    }
    // Unlike a failed directory fetch, a failed action keeps the dialog open with its list, so
    // another file can be tried.
    backToShown();
}

void RemoteFileDialog::backToShown()
{
    probed_ = false;
    requestPending_ = false;
    // Ends the sequence without releasing the connection hold, so the next action can use the same
    // network connection.
    rest();
    state_ = State::Shown;
}

void RemoteFileDialog::close()
{
    // After a failed handshake the base class has already called rest(), so it runs a second time
    // here.
    rest();
    releaseConnection();
    state_ = State::Closed;
    directoryPending_ = false;
    requestPending_ = false;
    probed_ = false;
}

}  // namespace rigwell
