#pragma once

#include "comm/ReceiverOperation.h"
#include "comm/RemoteFileDirectory.h"
#include "controls/Button.h"
#include "controls/ControlPanel.h"
#include "controls/GroupFrame.h"
#include "controls/ListBox.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rigwell {

class Dialogs;
class DirectoryPageTaker;
class HelpViewer;
class PostQueue;

// The Get File / Activate Remote File / Delete Remote File dialog without its window, as a panel of
// controls that the generic view renders: the frame "<product> Directory" around the list "files"
// in columns ("Filename", "Size", "Date", "Time" at the tab stops 60, 89 and 110), the action button
// (default), Cancel (Close when deleting) and, in two modes, Help. It opens hidden, fetches the
// receiver's directory and is shown with one line per listed file; the action button, enabled only
// while a line is selected, then gets, activates or deletes the selected file, each time over a new
// connect.
class RemoteFileDialog : public ReceiverOperation {
public:
    enum class Mode { Get, Activate, Delete };
    enum class State { Closed, Fetching, Shown, Working };
    enum class Focus { List, Action, Cancel };

    // One list line: the text shown and the file index it carries.
    struct Line {
        std::string text;
        std::string name;
        std::uint16_t fileIndex = 0;
    };

    static constexpr int kTabStops[3] = {60, 89, 110};  // dialog units
    // The frame's text until the directory names the product, and the list's column headings.
    static constexpr const char* kFrameText = "Receiver Directory";
    static constexpr const char* kHeadings[4] = {"Filename", "Size", "Date", "Time"};
    static constexpr const char* kHelpText = "&Help";
    // The panel in dialog units.
    static constexpr ControlRect kPanelRect{0, 0, 204, 137};

    RemoteFileDialog(Mode mode, AuthenticationSession& session, const DirectoryPageTaker& directory,
                     Dialogs& dialogs, PostQueue& posts);
    ~RemoteFileDialog() override;

    static std::string caption(Mode mode) { return captionOf(mode); }
    static std::string actionLabel(Mode mode);
    static std::string cancelLabel(Mode mode);
    static std::optional<int> helpContext(Mode mode);
    // Name padded to 8, tab, size "%-5d", tab, "mm-dd-yy", tab, "hh:mm".
    static std::string listLine(const RemoteFileEntry& entry);
    // The listed lines of a directory: entries with the top bit of the index set are left out, and
    // in delete mode those whose line mentions "defaults" or "current" (case ignored).
    static std::vector<Line> listedLines(const RemoteFileDirectory& directory, Mode mode);

    Mode mode() const { return mode_; }
    const char* captionText() const { return captionOf(mode_); }
    ControlPanel& panel() { return panel_; }
    // Where the Help button shows the mode's topic; without one it does nothing.
    void setHelpViewer(HelpViewer* help) { help_ = help; }
    // The product of the identified receiver (or "Receiver") followed by " Directory".
    std::string frameTitle() const;

    // Opens hidden, becomes the owner and connects; the directory request is pending.
    void open();
    // The action button: only while a line is selected.
    void action();
    // The Cancel (Close) button.
    void cancel();

    State state() const { return state_; }
    bool visible() const { return state_ == State::Shown || state_ == State::Working; }
    // Fetching or working: a view waits for the state change that ends it.
    bool busy() const { return state_ == State::Fetching || state_ == State::Working; }
    bool closed() const { return state_ == State::Closed; }
    const std::vector<Line>& lines() const { return lines_; }
    std::optional<std::size_t> selection() const { return selection_; }
    void select(std::optional<std::size_t> line);
    bool actionEnabled() const { return selection_.has_value() && state_ == State::Shown; }
    Focus focus() const { return focus_; }
    // The last action got, activated (or sent the activation of) or deleted its file.
    bool actionSucceeded() const { return actionSucceeded_; }

    // Posted once a fetched file is in the record set: the main window opens it.
    std::function<void()> onFileFetched;

private:
    static const char* captionOf(Mode mode);
    void buildPanel();
    // The panel follows the state: title, lines, selection, focus, which buttons work.
    void showState() override;
    void authenticated() override;
    void requestEnded(int code) override;
    void stopped(bool connected) override;
    void directoryResult(int code);
    void fileResult(int code);
    void close();
    void backToShown();

    Mode mode_;
    const DirectoryPageTaker& directory_;
    Dialogs& dialogs_;
    PostQueue& posts_;

    State state_ = State::Closed;
    std::vector<Line> lines_;
    std::optional<std::size_t> selection_;
    Focus focus_ = Focus::List;
    bool directoryPending_ = false;
    bool requestPending_ = false;
    bool probed_ = false;
    bool actionSucceeded_ = false;
    std::uint16_t requestIndex_ = 0;
    std::size_t requestLine_ = 0;
    HelpViewer* help_ = nullptr;
    ControlPanel panel_;
    GroupFrame* frame_ = nullptr;
    ListBox* list_ = nullptr;
    Button* action_ = nullptr;
    Button* cancel_ = nullptr;
    bool rendering_ = false;
};

}  // namespace rigwell
