#pragma once

#include "comm/TransferProgress.h"

#include <ostream>
#include <string>

namespace rigwell::cli {

// The progress line of a page transfer on a terminal: rewritten in place while pages move, ended
// with a line break when the wait ends. Writes nothing when the stream is no terminal.
class ProgressLine {
public:
    ProgressLine(std::ostream& out, bool terminal, const TransferProgress& progress)
        : out_(out), terminal_(terminal), progress_(progress)
    {
    }

    void update(bool ended)
    {
        if (!terminal_)
            return;
        const std::string text = progress_.line();
        if (!text.empty() && text != shown_) {
            out_ << '\r' << text << "\x1b[K" << std::flush;
            shown_ = text;
        }
        if (ended && !shown_.empty()) {
            out_ << '\n' << std::flush;
            shown_.clear();
        }
    }

private:
    std::ostream& out_;
    bool terminal_;
    const TransferProgress& progress_;
    std::string shown_;
};

}  // namespace rigwell::cli
