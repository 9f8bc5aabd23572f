#pragma once

namespace rigwell {

class PageDialog;

// Shows the modal dialogs of pages. The Qt layer shows the dialog's panel and returns when the user
// pressed OK or Cancel; tests act on the dialog's controls and then end it.
class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;
    // Returns once the dialog has ended (dialog.hasEnded()).
    virtual void run(PageDialog& dialog) = 0;
};

}  // namespace rigwell
