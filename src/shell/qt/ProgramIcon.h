#pragma once

#include <QIcon>

namespace rigwell {

// The program's icon: rigwell.svg beside the program (the build tree) or in the installed icon
// folder, else the desktop theme's "rigwell". Drawing it needs Qt's SVG image plugin.
QIcon programIcon();

}  // namespace rigwell
