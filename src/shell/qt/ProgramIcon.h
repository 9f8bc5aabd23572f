#pragma once

#include <QIcon>

namespace rigwell {

// The program's icon, drawn at the size asked for: the drawing of share/rigwell.svg (which the
// desktop's menus use), in code, so that no window renders the file (at four sizes each) to show it.
QIcon programIcon();

}  // namespace rigwell
