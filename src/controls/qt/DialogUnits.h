#pragma once

#include "controls/ControlRect.h"

#include <QFont>
#include <QRect>
#include <QSize>

namespace rigwell {

// Converts dialog units to pixels with the dialog font's metrics: a horizontal unit is a quarter of
// the average character width, a vertical unit an eighth of the character height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int averageCharWidth, int charHeight) : baseX_(averageCharWidth), baseY_(charHeight) {}

    int x(int units) const { return scale(units, baseX_, 4); }
    int y(int units) const { return scale(units, baseY_, 8); }
    QRect rect(const ControlRect& r) const { return QRect(x(r.x), y(r.y), x(r.width), y(r.height)); }
    QSize size(int width, int height) const { return QSize(x(width), y(height)); }

    int averageCharWidth() const { return baseX_; }
    int charHeight() const { return baseY_; }

private:
    // units * base / divisor, rounded to the nearest pixel.
    static int scale(int units, int base, int divisor) { return (units * base * 2 + divisor) / (divisor * 2); }

    int baseX_;
    int baseY_;
};

}  // namespace rigwell
