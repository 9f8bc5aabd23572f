/*
 * Takes typed text and, when the user leaves, either hands it to the page or keeps the focus here.
 * Typing marks the field as edited, and only a passed check clears the mark, so refused text is
 * checked again at the next leave.
 */
#include "controls/TextField.h"

#include "base/Dialogs.h"
#include "controls/ControlPanel.h"

namespace rigwell {

void TextField::selectAll()
{
    // No selection is stored here; observers are only told to show one.
    changed(ControlChange::Selection);
}

bool TextField::type(const std::string& text)
{
    if (!isUsable())
        return false;
    bool whole = validation_.maxLength == 0 || text.size() <= validation_.maxLength;
    // With a maximum of 5, "abcdefg" is stored as "abcde" and the call answers false.
    std::string taken = whole ? text : text.substr(0, validation_.maxLength);
    takeFocus();
    edited_ = true;
    setText(taken);
    if (onChanged)
        onChanged(taken);
    return whole;
}

bool TextField::leave()
{
    if (takesOnlyEdits_ && !edited_) {
        if (ControlPanel* owner = panel(); owner != nullptr && owner->focused() == this)
            owner->setFocus(nullptr);
        return true;
    }
    if (auto problem = validation_.check(text())) {
        if (ControlPanel* owner = panel(); owner != nullptr && owner->dialogs() != nullptr)
            owner->dialogs()->inform(problem->text, problem->icon, problem->caption);
        takeFocus();
        if (onRefused)
            onRefused(text());
        return false;
    }
    edited_ = false;
    // Focus that another control has already taken is left alone. Giving it up before onCommitted
    // lets that handler move the focus without having it undone.
    if (ControlPanel* owner = panel(); owner != nullptr && owner->focused() == this)
        owner->setFocus(nullptr);
    if (onCommitted)
        onCommitted(text());
    return true;
}

}  // namespace rigwell
