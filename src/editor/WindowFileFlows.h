#pragma once

#include <string>

namespace rigwell {

// Where the window's file lives: the folder (ending with "/") and the file name (with extension),
// kept apart. The full path is folder plus name. A name alone does not say that the file is on disk
// (a new or fetched file has a proposed name): only hasFileName lets Save write without a dialog.
struct FileLocation {
    std::string directory;
    std::string fileName;
    bool hasFileName = false;

    std::string path() const { return directory + fileName; }
};

// The file flows the configuration file window runs (open, application-file-version check, save, the
// save-changes prompt). ContainerFileFlows binds them to the application file container. The
// location belongs to the window: the flows keep nothing of it from one window to the next.
class WindowFileFlows {
public:
    virtual ~WindowFileFlows() = default;

    // The open flow: on success the record set holds the file and location names it.
    virtual bool open(FileLocation& location) = 0;
    // The application-file-version check of a file read from disk or fetched from a receiver.
    virtual bool checkVersion() = 0;
    // The save flow, with a Save dialog when forced or when location has no file name yet; on
    // success the file is on disk and location names it.
    virtual bool save(FileLocation& location, bool forceDialog) = 0;
    // The save-changes question for a modified record set (the window has stored its page and checks
    // the modified flag and the prompt guard itself): answers whether the window may close.
    virtual bool promptToSave(FileLocation& location) = 0;
};

}  // namespace rigwell
