#pragma once

#include "controls/Control.h"

namespace rigwell {

enum class TextAlignment { Left, Centre, Right };

// Static text: a row's label, a value shown as text, a note.
class Label : public Control {
public:
    Label(std::string id, std::string text, ControlRect rect, TextAlignment alignment = TextAlignment::Left)
        : Control(ControlKind::Label, std::move(id), std::move(text), rect), alignment_(alignment)
    {
    }

    TextAlignment alignment() const { return alignment_; }

private:
    TextAlignment alignment_;
};

}  // namespace rigwell
