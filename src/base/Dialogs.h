#pragma once

#include <optional>
#include <string>

namespace rigwell {

// The main window's title, the caption of every message box that names no other.
inline constexpr const char* kMainWindowTitle = "Rigwell";

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    std::string text;
    std::string caption = kMainWindowTitle;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The answer a display-free implementation gives to a question.
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
};

struct FileDialogRequest {
    std::string filter;            // "Description (*.ext)|*.ext|All Files (*.*)|*.*||"
    std::string defaultExtension;  // without the dot
    std::string directory;         // folder the dialog starts in
    std::string fileName;          // proposed file name
    bool overwritePrompt = false;  // Save: ask before replacing an existing file
    bool pathMustExist = true;
    bool fileMustExist = false;    // Open: the chosen file must exist
    bool hideReadOnly = true;
};

// Every message box and file dialog of the program goes through this interface, so that the core can
// be driven without a display: the Qt implementation shows them, a scripted one answers in tests and
// the headless one writes messages to standard error.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MessageAnswer message(const MessageRequest& request) = 0;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;

    // A box with only an OK button.
    void inform(const std::string& text, MessageIcon icon, const std::string& caption = kMainWindowTitle)
    {
        message({text, caption, icon, MessageButtons::Ok, MessageAnswer::Ok});
    }

    // A Yes/No question; defaultAnswer is what a display-free run answers.
    bool askYesNo(const std::string& text, MessageIcon icon, const std::string& caption = kMainWindowTitle,
                  MessageAnswer defaultAnswer = MessageAnswer::Yes)
    {
        return message({text, caption, icon, MessageButtons::YesNo, defaultAnswer}) == MessageAnswer::Yes;
    }
};

}  // namespace rigwell
