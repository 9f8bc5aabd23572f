#pragma once

#include "controls/Control.h"

#include <functional>

namespace rigwell {

class CheckBox : public Control {
public:
    CheckBox(std::string id, std::string text, ControlRect rect)
        : Control(ControlKind::CheckBox, std::move(id), std::move(text), rect)
    {
    }

    bool isChecked() const { return checked_; }
    void setChecked(bool checked);

    // The user clicked the box: it toggles, then the page's handler runs. Ignored while unusable.
    bool click();

    std::function<void()> onClicked;

private:
    bool checked_ = false;
};

}  // namespace rigwell
