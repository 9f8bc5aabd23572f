#pragma once

#include "controls/Control.h"
#include "controls/Picture.h"

namespace rigwell {

// A chart or map on a page or dialog. The page sets its picture whenever what it shows changes;
// the view draws it, and names it for screen readers by the picture's title and description.
class PictureBox : public Control {
public:
    PictureBox(std::string id, ControlRect rect) : Control(ControlKind::Picture, std::move(id), {}, rect) {}

    const Picture& picture() const { return picture_; }
    void setPicture(Picture picture)
    {
        picture_ = std::move(picture);
        setText(picture_.title);
        changed(ControlChange::Value);
    }

private:
    Picture picture_;
};

}  // namespace rigwell
