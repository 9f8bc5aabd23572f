/*
 * Reports a change only when the state differs; a click toggles first, so its handler sees the new
 * state.
 */
#include "controls/CheckBox.h"

namespace rigwell {

void CheckBox::setChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    changed(ControlChange::Checked);
}

bool CheckBox::click()
{
    if (!isUsable())
        return false;
    setChecked(!checked_);
    if (onClicked)
        onClicked();
    return true;
}

}  // namespace rigwell
