#pragma once

#include <string>

namespace rigwell {

// The command-line options the configuration file window and its pages follow.
struct EditorOptions {
    std::string pages;          // record type letters ('a' + type) of the pages offered; empty: all
    bool editOnly = false;      // no Transmit; closing the window ends the program
    bool applyOnly = false;     // the file is for applying, never stored in the receiver
    bool internalOnly = false;  // the capability rules for internal use apply
};

}  // namespace rigwell
