#pragma once

#include "base/TextViewer.h"

#include <string>
#include <vector>

namespace rigwell {

// The desktop's text viewer: the command in RIGWELL_TEXT_VIEWER (split into words as a shell splits them, quotes keeping blanks; no shell runs), else
// xdg-open. The report path is passed as one argument of its own, so no file name can change what
// the command does. The viewer runs detached; only a failure to start it is reported.
class DesktopTextViewer : public TextViewer {
public:
    ViewerStart start(const std::string& path) override;

    // The command words for a value of RIGWELL_TEXT_VIEWER (null or blank: xdg-open).
    static std::vector<std::string> command(const char* setting);
    static ViewerStart resultOfError(int error);
};

// The folder of the running program, ending in "/"; empty when it cannot be found.
std::string executableFolder();

}  // namespace rigwell
