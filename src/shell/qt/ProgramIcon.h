#pragma once

#include <QIcon>

namespace rigwell {

// The program's icon, drawn at the size asked for: the drawing of share/rigwell.svg (which the
// desktop's menus use), in code, so that showing it needs no SVG library and no image file.
QIcon programIcon();

}  // namespace rigwell
