#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "base/FileSystem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rigwell {

class Dialogs;
struct ReceiverIdentity;

// What the file flows need from the configuration file window that runs them.
class FileFlowHost {
public:
    virtual ~FileFlowHost() = default;
    // The page on show writes its values into the record set.
    virtual void storeCurrentPage() = 0;
    // The window's file name or folder changed: set the caption again.
    virtual void captionChanged() = 0;
    // The window's cancel action: it goes away without saving.
    virtual void dismiss() = 0;
};

// What the open flow takes from the command line.
struct OpenFlowOptions {
    std::string inputFile;     // opened by the first open()
    std::string cfgFile;       // /cfg=
    bool openCfgFile = false;  // /reportonly or /CFGIn_BlobOut: every open() opens cfgFile
    bool applyOnly = false;    // /applyonly: an opened file is marked for applying only
};

// The display-free file flows of the configuration file window: open, the application-file-version
// check, save and the save-changes prompt. They hold the window's folder and file name. Every
// message and file dialog goes through the dialogs; every file operation through the file system.
class FileFlows {
public:
    static constexpr const char* kFilter = "App Files (*.cfg)|*.cfg|All Files (*.*)|*.*||";
    static constexpr const char* kDefaultExtension = "cfg";
    // Asked before a save replaces a write-protected file.
    static constexpr const char* kReadOnlyQuestion = "The file is read-only. Replace it?";

    enum class PromptAnswer { GoOn, Stay };

    FileFlows(ApplicationFile& file, Container& container, Dialogs& dialogs, FileSystem& fileSystem,
              const OpenFlowOptions& options, const ReceiverIdentity& lastIdentified, FileFlowHost* host = nullptr);

    // The first 5 bytes of a file qualify it: STX at byte 2, packet type 0x64 at byte 4.
    static bool quickCheck(std::span<const std::uint8_t> firstBytes);

    // The open flow. The path is the command line's input file (used once, see inputFileUsed), the
    // /cfg= file under /reportonly or /CFGIn_BlobOut, or the one chosen in the Open dialog.
    bool open();
    // The command line's input file has been taken by an open(); later opens ask for a file.
    bool inputFileUsed() const { return inputFileUsed_; }
    // The open flow on a given path: the window takes its folder and file name from it, the file is
    // checked and read, and the version check decides.
    bool openPath(const std::string& path);
    // Reads a file into the record set with the open flow's messages, without the version check.
    bool readPath(const std::string& path);

    // The application-file-version check, after a file was read from disk or fetched.
    bool checkVersion();

    // The save flow; the Save dialog is shown when forced or when the window has no file name.
    bool save(bool forceDialog);

    // Asked before the file is closed or replaced.
    PromptAnswer promptSaveChanges();

    const std::string& directory() const { return directory_; }
    const std::string& fileName() const { return fileName_; }
    bool hasFileName() const { return hasFileName_; }
    std::string path() const { return directory_ + fileName_; }
    void setDirectory(std::string directory) { directory_ = std::move(directory); }
    // A path chosen elsewhere (the window's New or Get File): folder and name, and a file name.
    void setPath(const std::string& path);
    // The location of the window that runs the next flow.
    void setLocation(std::string directory, std::string fileName, bool hasFileName);

private:
    void splitPath(const std::string& path);
    void stampFromFile(const std::string& path);

    ApplicationFile& file_;
    Container& container_;
    Dialogs& dialogs_;
    FileSystem& fileSystem_;
    const OpenFlowOptions& options_;
    const ReceiverIdentity& lastIdentified_;
    FileFlowHost* host_;

    std::string directory_;  // ends with "/" when not empty
    std::string fileName_;
    bool hasFileName_ = false;
    bool promptOpen_ = false;
    bool inputFileUsed_ = false;
};

}  // namespace rigwell
