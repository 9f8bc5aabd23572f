#pragma once

#include <string>

namespace rigwell {

// Where an application file lives: the folder (ending with "/" when not empty) and the file name
// (with extension), kept apart. The full path is folder plus name. A name alone does not say that
// the file is on disk (a new or fetched file has a proposed name): only hasFileName lets Save write
// without a dialog. The configuration file window owns one and hands it to each flow; a report
// works on a copy of it.
struct FileLocation {
    std::string directory;
    std::string fileName;
    bool hasFileName = false;

    std::string path() const { return directory + fileName; }

    // Folder and name of a path; hasFileName is left as it is.
    void takePath(const std::string& fullPath)
    {
        const auto slash = fullPath.find_last_of('/');
        directory = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
        fileName = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    }
};

}  // namespace rigwell
