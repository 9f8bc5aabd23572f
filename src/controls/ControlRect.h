#pragma once

namespace rigwell {

// A control's place within its page or dialog, in dialog units (a horizontal unit is a quarter of the
// average character width, a vertical unit an eighth of the character height). Views convert with the
// dialog font's metrics.
struct ControlRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

}  // namespace rigwell
