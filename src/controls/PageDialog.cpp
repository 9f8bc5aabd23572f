/*
 * Places OK and Cancel in the lower right corner of the panel and ends the dialog through them;
 * once it has ended, OK does nothing more.
 */
#include "controls/PageDialog.h"

namespace rigwell {

PageDialog::PageDialog(Dialogs* dialogs, std::string caption, ControlRect rect)
    : caption_(std::move(caption)), panel_(dialogs, rect)
{
    // In a rect of 200 by 100, OK spans x 90 to 140 and Cancel 143 to 193, both from y 79 to 93,
    // which leaves 7 units to the right and below.
    ok_ = &panel_.add<Button>("ok", "OK", ControlRect{rect.width - 110, rect.height - 21, 50, 14}, true);
    cancel_ = &panel_.add<Button>("cancel", "Cancel", ControlRect{rect.width - 57, rect.height - 21, 50, 14});
    ok_->onClicked = [this] { ok(); };
    cancel_->onClicked = [this] { cancel(); };
}

void PageDialog::ok()
{
    if (ended_ || !mayEnd())
        return;
    // Runs before the flags are set, so the dialog does not yet count as ended while its values
    // are written.
    accept();
    accepted_ = true;
    ended_ = true;
}

void PageDialog::cancel()
{
    ended_ = true;
}

}  // namespace rigwell
