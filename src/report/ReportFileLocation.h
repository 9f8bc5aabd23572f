#pragma once

#include <string>

namespace rigwell {

// Where the report of the open application file goes: the configuration file window answers with its
// folder and file name, and takes a new folder when the user saves the report somewhere else.
class ReportFileLocation {
public:
    virtual ~ReportFileLocation() = default;

    // The window's folder; may end in "/" (the open flow keeps it up to and including the last one).
    virtual std::string directory() const = 0;
    // The application file's name without folder; empty while the file has never been saved or opened.
    virtual std::string fileName() const = 0;
    virtual void setDirectory(const std::string& directory) = 0;
};

}  // namespace rigwell
