#pragma once

#include <optional>
#include <string>

namespace rigwell {

class Dialogs;
class FileSystem;
struct FileLocation;

// Where a report file goes and how it is written.
class ReportFile {
public:
    // Beside the application file with the extension "txt", or "untitled.txt" in the window's folder
    // when the file has no name yet.
    static std::string reportPath(const FileLocation& location);

    // Writes text to path. When that file cannot be written, offers a Save dialog in the program's
    // folder; the chosen folder becomes the window's folder. Answers the path written, or nothing when
    // no file was written (the dialog was cancelled or the chosen file failed too). A path that names
    // applicationFile itself (an application file called "site.txt") counts as one that cannot be
    // written: the report never replaces the file it describes. With a file system the report is
    // written through its replaceDerivedFile (in one step, never following a planted temporary file).
    static std::optional<std::string> write(const std::string& text, const std::string& path,
                                            FileLocation& location, Dialogs& dialogs,
                                            const std::string& programFolder,
                                            const std::string& applicationFile = std::string(),
                                            FileSystem* files = nullptr);

    static std::string joinPath(const std::string& folder, const std::string& name);
    // The file name with its extension replaced by "txt", or ".txt" appended when it has none.
    static std::string withTextExtension(const std::string& fileName);
};

}  // namespace rigwell
