#pragma once

#include "controls/Control.h"

namespace rigwell {

// A frame with an optional caption around a group of controls.
class GroupFrame : public Control {
public:
    GroupFrame(std::string id, std::string text, ControlRect rect)
        : Control(ControlKind::GroupFrame, std::move(id), std::move(text), rect)
    {
    }
};

}  // namespace rigwell
