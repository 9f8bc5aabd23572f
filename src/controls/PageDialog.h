#pragma once

#include "controls/Button.h"
#include "controls/ControlPanel.h"

#include <string>

namespace rigwell {

// The model of a modal dialog that a page opens on its copy of a record: a caption, a panel of
// controls, OK and Cancel. OK writes the dialog's values back (accept); Cancel writes nothing.
class PageDialog {
public:
    PageDialog(Dialogs* dialogs, std::string caption, ControlRect rect);
    virtual ~PageDialog() = default;
    PageDialog(const PageDialog&) = delete;
    PageDialog& operator=(const PageDialog&) = delete;

    const std::string& caption() const { return caption_; }
    ControlPanel& panel() { return panel_; }
    Button& okButton() { return *ok_; }
    Button& cancelButton() { return *cancel_; }

    bool hasEnded() const { return ended_; }
    bool wasAccepted() const { return accepted_; }

    // Ends the dialog as its buttons do.
    void ok();
    void cancel();

protected:
    // Writes the dialog's values back into the page's copy.
    virtual void accept() = 0;
    // Asked by OK before accept: false keeps the dialog open (a value that fails its check; the
    // dialog has told the user). Base: true.
    virtual bool mayEnd() { return true; }

private:
    std::string caption_;
    ControlPanel panel_;
    Button* ok_ = nullptr;
    Button* cancel_ = nullptr;
    bool ended_ = false;
    bool accepted_ = false;
};

}  // namespace rigwell
