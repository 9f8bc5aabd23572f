/*
 * Makes radio buttons exclusive by walking the panel's controls and comparing group numbers;
 * without a panel, a button only checks itself.
 */
#include "controls/RadioButton.h"

#include "controls/ControlPanel.h"

namespace rigwell {

void RadioButton::setChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    changed(ControlChange::Checked);
}

void RadioButton::checkInGroup()
{
    if (ControlPanel* owner = panel()) {
        for (const auto& control : owner->controls()) {
            if (control.get() == this || control->kind() != ControlKind::RadioButton)
                continue;
            // The cast relies on the kind test above, so only a RadioButton may carry that kind.
            auto* other = static_cast<RadioButton*>(control.get());
            if (other->group() == group_)
                other->setChecked(false);
        }
    }
    // Checked last, so observers hear of the others being unchecked first.
    setChecked(true);
}

bool RadioButton::click()
{
    if (!isUsable())
        return false;
    checkInGroup();
    if (onClicked)
        onClicked();
    return true;
}

}  // namespace rigwell
