/*
 * Chooses the report's path beside the application file and writes the text there as a whole.
 * write tries the given path first; if that fails it asks once through the Save dialog, records
 * the chosen folder in the location and tries again. Both attempts test for the application file
 * before any byte is written.
 */
#include "report/ReportFile.h"

#include "base/Dialogs.h"
#include "base/FileSystem.h"
#include "base/TextHelpers.h"
#include "appfile/FileLocation.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace rigwell {
namespace {

// The report is written beside its target and renamed over it, so that a failed or interrupted write
// leaves the previous report as it was and never a partly written one.
bool writeWhole(const std::string& path, const std::string& text, FileSystem* files)
{
    if (files)
        return files->replaceDerivedFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    const std::string temporary = path + ".rigwell-tmp";
    std::error_code ignored;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffered bytes, so a full disk shows in the stream state here,
        // before the rename replaces the previous report.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code failed;
    std::filesystem::rename(temporary, path, failed);
    if (failed) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool isFile(const std::string& path, const std::string& other)
{
    std::error_code failed;
    // equivalent compares the files themselves, so another spelling of the path or a link to the
    // same file also matches. A path that does not exist yet gives an error and counts as a
    // different file.
    return !other.empty() && std::filesystem::equivalent(path, other, failed) && !failed;
}

std::string fileNameOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ReportFile::joinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string ReportFile::withTextExtension(const std::string& fileName)
{
    // The last dot decides: "site.v2.cfg" becomes "site.v2.txt". A dot in a folder name would
    // count too, so callers pass a name without its folder.
    auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos)
        return fileName + ".txt";
    return fileName.substr(0, dot + 1) + "txt";
}

std::string ReportFile::reportPath(const FileLocation& location)
{
    const std::string& name = location.fileName;
    return joinPath(location.directory, name.empty() ? std::string("untitled.txt") : withTextExtension(name));
}

std::optional<std::string> ReportFile::write(const std::string& text, const std::string& path,
                                             FileLocation& location, Dialogs& dialogs,
                                             const std::string& programFolder, const std::string& applicationFile,
                                             FileSystem* files)
{
    if (!isFile(path, applicationFile) && writeWhole(path, text, files))
        return path;

    FileDialogRequest request;
    request.filter = "Text Files (*.txt)||";
    request.defaultExtension = "txt";
    request.directory = programFolder;
    request.fileName = withTextExtension(fileNameOf(path));
    request.hideReadOnly = true;
    request.pathMustExist = true;
    auto chosen = dialogs.saveFile(request);
    if (!chosen)
        return std::nullopt;
    // Set before the second attempt, so the window keeps the chosen folder even when that write
    // fails.
    location.directory = folderOf(*chosen);
    if (!isFile(*chosen, applicationFile) && writeWhole(*chosen, text, files))
        return chosen;
    return std::nullopt;
}

}  // namespace rigwell
