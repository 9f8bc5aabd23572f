#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "appfile/FileLocation.h"
#include "base/FileSystem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rigwell {

class Dialogs;
struct ReceiverIdentity;

// What the open flow takes from the command line.
struct OpenFlowOptions {
    std::string inputFile;     // opened by the first open()
    std::string cfgFile;       // /cfg=
    bool openCfgFile = false;  // /reportonly or /CFGIn_BlobOut: every open() opens cfgFile
    bool applyOnly = false;    // /applyonly: an opened file is marked for applying only
};

// The display-free file flows of the configuration file window: open, the application-file-version
// check, save and the save-changes prompt. Each flow works on the location it is given (the window's);
// the flows keep none of their own. Every message and file dialog goes through the dialogs; every
// file operation through the file system.
class FileFlows {
public:
    static constexpr const char* kFilter = "App Files (*.cfg)|*.cfg|All Files (*.*)|*.*||";
    static constexpr const char* kDefaultExtension = "cfg";
    // Asked before a save replaces a write-protected file.
    static constexpr const char* kReadOnlyQuestion = "The file is read-only. Replace it?";

    enum class PromptAnswer { GoOn, Stay };

    FileFlows(ApplicationFile& file, Container& container, Dialogs& dialogs, FileSystem& fileSystem,
              const OpenFlowOptions& options, const ReceiverIdentity& lastIdentified);

    // The first 5 bytes of a file qualify it: STX at byte 2, packet type 0x64 at byte 4.
    static bool quickCheck(std::span<const std::uint8_t> firstBytes);

    // The open flow. The path is the command line's input file (used once, see inputFileUsed), the
    // /cfg= file under /reportonly or /CFGIn_BlobOut, or the one chosen in the Open dialog (which
    // starts in the location's folder). On success the location names the file.
    [[nodiscard]] bool open(FileLocation& location);
    // The command line's input file has been taken by an open(); later opens ask for a file.
    bool inputFileUsed() const { return inputFileUsed_; }
    // The open flow on a given path: the location takes its folder and file name from it, the file
    // is checked and read, and the version check decides.
    [[nodiscard]] bool openPath(const std::string& path, FileLocation& location);
    // Reads a file into the record set with the open flow's messages, without the version check.
    [[nodiscard]] bool readPath(const std::string& path);

    // The application-file-version check, after a file was read from disk or fetched.
    [[nodiscard]] bool checkVersion();

    // The save flow; the Save dialog is shown when forced or when the location has no file name.
    // On success the file is on disk and the location names it.
    [[nodiscard]] bool save(FileLocation& location, bool forceDialog);

    // Asked before the file is closed or replaced (the caller has stored its page). A Yes saves
    // through the save flow.
    [[nodiscard]] PromptAnswer promptSaveChanges(FileLocation& location);

private:
    void stampFromFile(const std::string& path);

    ApplicationFile& file_;
    Container& container_;
    Dialogs& dialogs_;
    FileSystem& fileSystem_;
    const OpenFlowOptions& options_;
    const ReceiverIdentity& lastIdentified_;

    bool promptOpen_ = false;
    bool inputFileUsed_ = false;
};

}  // namespace rigwell
