#pragma once

#include "controls/Control.h"

namespace rigwell {

enum class TextAlignment { Left, Centre, Right };

// How a label's text is shown: plain; a heading over the rows that follow it (bold); a value that
// the user can select and copy.
enum class LabelStyle { Plain, Heading, Value };

// Static text: a row's label, a value shown as text, a note.
class Label : public Control {
public:
    Label(std::string id, std::string text, ControlRect rect, TextAlignment alignment = TextAlignment::Left,
          LabelStyle style = LabelStyle::Plain)
        : Control(ControlKind::Label, std::move(id), std::move(text), rect), alignment_(alignment), style_(style)
    {
    }

    TextAlignment alignment() const { return alignment_; }
    LabelStyle style() const { return style_; }

private:
    TextAlignment alignment_;
    LabelStyle style_;
};

}  // namespace rigwell
