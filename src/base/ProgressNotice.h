#pragma once

#include <cstddef>
#include <string>

namespace rigwell {

// A long step that the user waits for, told while it runs: the desktop shows its text and a progress
// bar in a wait window; without a display nothing is shown.
class ProgressNotice {
public:
    virtual ~ProgressNotice() = default;

    virtual void begin(const std::string& text) = 0;
    // done of total steps; a total of 0: how far the step has come is not known.
    virtual void advance(std::size_t done, std::size_t total) = 0;
    virtual void end() = 0;
};

}  // namespace rigwell
