#pragma once

#include "controls/Control.h"

#include <functional>

namespace rigwell {

class Button : public Control {
public:
    Button(std::string id, std::string text, ControlRect rect, bool isDefault = false)
        : Control(ControlKind::Button, std::move(id), std::move(text), rect), isDefault_(isDefault)
    {
    }

    bool isDefault() const { return isDefault_; }

    // The user pressed the button; ignored while it cannot be used. Returns whether it acted.
    bool click();

    std::function<void()> onClicked;

private:
    bool isDefault_;
};

}  // namespace rigwell
