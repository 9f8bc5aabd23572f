#include "appfile/FileFlows.h"

#include "appfile/RecordCatalog.h"
#include "base/Dialogs.h"
#include "receivers/DeviceTypes.h"
#include "receivers/ReceiverIdentity.h"

#include <algorithm>
#include <cstdio>

namespace rigwell {

namespace rt = recordtype;

namespace {

constexpr std::uint8_t kCurrentVersion = 3;
constexpr std::size_t kLargestFile = 2 + 0xFFFF;  // L and the most bytes L can announce
constexpr std::size_t kStoredNameLength = 8;

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Gives the version byte the form used in the question: 3 becomes 3.00.
std::string twoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Ensures the name ends in an extension; "cfg" for a name that has none.
std::string withExtension(const std::string& name)
{
    // Any dot counts as an extension: site becomes site.cfg, while site.v2 stays as it is. Pass a
    // bare file name, since a dot in a directory would count as well.
    return name.find('.') == std::string::npos ? name + "." + FileFlows::kDefaultExtension : name;
}

// Holds the prompt's guard while a question is on show.
class PromptGuard {
public:
    // The destructor clears the flag on every way out of the prompt. It does not restore an
    // earlier value, so a guard may only be made while the flag is false; a copy would clear it
    // too early, hence the deleted copy operations.
    explicit PromptGuard(bool& open) : open_(open) { open_ = true; }
    ~PromptGuard() { open_ = false; }
    PromptGuard(const PromptGuard&) = delete;
    PromptGuard& operator=(const PromptGuard&) = delete;

private:
    bool& open_;
};

}  // namespace

FileFlows::FileFlows(ApplicationFile& file, Container& container, Dialogs& dialogs, FileSystem& fileSystem,
                     const OpenFlowOptions& options, const ReceiverIdentity& lastIdentified)
    : file_(file),
      container_(container),
      dialogs_(dialogs),
      fileSystem_(fileSystem),
      options_(options),
      lastIdentified_(lastIdentified)
{
}

// Bytes 0 and 1 are the length, so the first frame starts at byte 2 with STX and has its packet
// type at byte 4. Fewer than 5 bytes cannot qualify.
bool FileFlows::quickCheck(std::span<const std::uint8_t> firstBytes)
{
    return firstBytes.size() >= 5 && firstBytes[2] == 0x02 && firstBytes[4] == 0x64;
}

bool FileFlows::open(FileLocation& location)
{
    std::string path;
    if (!options_.inputFile.empty() && !inputFileUsed_) {
        path = options_.inputFile;
        inputFileUsed_ = true;
    } else if (options_.openCfgFile) {
        path = options_.cfgFile;
    } else {
        FileDialogRequest request;
        request.filter = kFilter;
        request.defaultExtension = kDefaultExtension;
        request.directory = location.directory;
        request.hideReadOnly = true;
        request.pathMustExist = true;
        request.fileMustExist = true;
        auto chosen = dialogs_.openFile(request);
        if (!chosen)
            return false;
        path = *chosen;
    }
    return openPath(path, location);
}

bool FileFlows::openPath(const std::string& path, FileLocation& location)
{
    location.takePath(path);
    if (!readPath(path) || !checkVersion())
        return false;
    // The window now stands for that file: Save writes it back without asking for a name.
    location.hasFileName = !location.fileName.empty();
    return true;
}

void FileFlows::stampFromFile(const std::string& path)
{
    FileLocation read;
    read.takePath(path);
    std::string name = read.fileName.substr(0, read.fileName.find_last_of('.'));
    name = name.substr(0, kStoredNameLength);

    const auto created = fileSystem_.creationStamp(path);
    const LocalDateTime when = created ? *created : file_.now();

    const FileStorageImage image = RecordCatalog::makeFileStorage(when, name);
    // Without the file's own time the record no longer says when the file was made.
    file_.writeFileStorage(image, !created.has_value());
}

bool FileFlows::readPath(const std::string& path)
{
    const auto bytes = fileSystem_.readPrefix(path, kLargestFile);
    if (!bytes) {
        // A named pipe or a device is refused rather than waited on; the message says which it was.
        const std::string kind = fileSystem_.nonRegularKind(path);
        dialogs_.inform("Unable to open " + quoted(path) + "." +
                            (kind.empty() ? std::string() : "\n\nIt is " + kind + ", not a regular file."),
                        MessageIcon::Error);
        return false;
    }
    const bool qualifies = quickCheck(*bytes);
    // Stamping waits for the quick check, so a file of another kind does not touch the File
    // Storage record.
    if (qualifies)
        stampFromFile(path);
    if (!qualifies || !container_.readImage(*bytes)) {
        dialogs_.inform(quoted(path) + " is not a valid application file.", MessageIcon::Error);
        return false;
    }
    return true;
}

// Runs on a record set that has already been filled. It works on a saved copy of the presence
// state and puts it back at the end, so its own writes do not change which records count as
// present.
bool FileFlows::checkVersion()
{
    const std::string storedName = file_.storedName();
    const bool receiversOwn = storedName == "current" || storedName == "defaults";

    PresenceState saved;
    file_.savePresence(saved);
    FileControlImage fileControl{kCurrentVersion, 0, 1, 0};
    // The values are set again after a failed read, so whatever that call left behind is not used.
    if (!file_.readFileControl(fileControl))
        fileControl = {kCurrentVersion, 0, 1, 0};

    if (options_.applyOnly) {
        fileControl[2] = 1;
        file_.writeFileControl(fileControl);
        // Changed in the saved copy, because the restore at the end would undo a change made to
        // the record set itself.
        saved.type[rt::kFileStorage] = false;
        file_.setModified(false);
    }

    if (!supportsApplicationFiles(lastIdentified_)) {
        dialogs_.inform("Unsupported file type.", MessageIcon::Error);
        return false;
    }

    // A version 2 file brings up the question with 2.00 and 3.00; declining returns before the
    // version byte is touched. The names current and defaults skip the question, and their update
    // does not count as a modification.
    if (fileControl[0] < kCurrentVersion) {
        if (!receiversOwn) {
            const std::string question = "Application file \"" + storedName +
                                         "\" was created using the Application File Interface version " +
                                         twoDecimals(fileControl[0]) + ".\nEditing the file will update it to version " +
                                         twoDecimals(kCurrentVersion) +
                                         " and cause unsupported records to be discarded.\n" +
                                         "\nDo you want to continue?";
            if (!dialogs_.askYesNo(question, MessageIcon::None))
                return false;
        }
        fileControl[0] = kCurrentVersion;
        file_.writeFileControl(fileControl);
        file_.setModified(!receiversOwn);
    }

    file_.restorePresence(saved);
    return true;
}

bool FileFlows::save(FileLocation& location, bool forceDialog)
{
    FileLocation target = location;
    if (forceDialog || !target.hasFileName) {
        FileDialogRequest request;
        request.filter = kFilter;
        request.defaultExtension = kDefaultExtension;
        request.directory = target.directory;
        request.fileName = file_.storedName();
        request.overwritePrompt = true;
        request.pathMustExist = true;
        auto chosen = dialogs_.saveFile(request);
        if (!chosen)
            return false;
        target.takePath(*chosen);
        // What the dialog's default extension does for a typed name, so that the file on disk and
        // the window's file name stay one and the same.
        target.fileName = withExtension(target.fileName);
    }

    // A failed save says why: the window stays as it is, and the user must know the file is not on disk.
    const auto image = container_.writeFileImage();
    if (!image) {
        if (const std::size_t size = container_.refusedPayloadSize(); size != 0)
            dialogs_.inform(Container::tooLargeText(size), MessageIcon::Error);
        return false;
    }
    // A file the user has protected is replaced only when the user says so, as editors do.
    if (fileSystem_.writeProtected(target.path()) &&
        !dialogs_.askYesNo(kReadOnlyQuestion, MessageIcon::Warning, kMainWindowTitle, MessageAnswer::No))
        return false;
    if (!fileSystem_.replaceFile(target.path(), *image)) {
        dialogs_.inform("Unable to save " + quoted(target.path()) + ".", MessageIcon::Error);
        return false;
    }

    target.hasFileName = true;
    target.fileName = withExtension(target.fileName);  // a name set without the dialog
    location = std::move(target);
    file_.setModified(false);
    return true;
}

FileFlows::PromptAnswer FileFlows::promptSaveChanges(FileLocation& location)
{
    if (promptOpen_)
        return PromptAnswer::Stay;
    PromptGuard guard(promptOpen_);
    if (!file_.isModified())
        return PromptAnswer::GoOn;

    MessageRequest request;
    request.text = location.hasFileName ? "Application file \"" + location.fileName + "\" has been modified.\n\n" +
                                      "Do you want to save the changes?"
                                : "Would you like to save this application file?";
    request.icon = MessageIcon::Question;
    request.buttons = MessageButtons::YesNoCancel;
    // Without a display nobody can answer: keep the window and lose nothing.
    request.defaultAnswer = MessageAnswer::Cancel;
    switch (dialogs_.message(request)) {
    case MessageAnswer::Yes:
        return save(location, false) ? PromptAnswer::GoOn : PromptAnswer::Stay;
    case MessageAnswer::No:
        return PromptAnswer::GoOn;
    default:
        return PromptAnswer::Stay;
    }
}

}  // namespace rigwell
