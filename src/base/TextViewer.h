#pragma once

#include <string>

namespace rigwell {

// How starting the text viewer went; each failure has its own message in the report.
enum class ViewerStart { Started, OutOfMemory, FileNotFound, PathNotFound, NotEnoughMemory, OtherFailure };

// The desktop's text viewer, started on a report file and left running on its own.
class TextViewer {
public:
    virtual ~TextViewer() = default;

    virtual ViewerStart start(const std::string& path) = 0;
};

}  // namespace rigwell
