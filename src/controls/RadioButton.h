#pragma once

#include "controls/Control.h"

#include <functional>

namespace rigwell {

// One button of a radio group. Buttons of the same group on one panel exclude each other: a user
// click checks the button and unchecks the others of its group before the page's handler runs.
class RadioButton : public Control {
public:
    RadioButton(std::string id, std::string text, ControlRect rect, int group)
        : Control(ControlKind::RadioButton, std::move(id), std::move(text), rect), group_(group)
    {
    }

    int group() const { return group_; }

    bool isChecked() const { return checked_; }
    // Programmatic; touches no other button of the group.
    void setChecked(bool checked);
    // Programmatic; checks this button and unchecks the others of its group.
    void checkInGroup();

    bool click();

    std::function<void()> onClicked;

private:
    int group_;
    bool checked_ = false;
};

}  // namespace rigwell
