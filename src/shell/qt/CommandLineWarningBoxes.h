#pragma once

#include "shell/qt/QtDialogs.h"

namespace rigwell {

// The command-line warnings on a desktop: message boxes without owner. They come before the program
// has made its QApplication, so a box makes one of its own for as long as it is shown.
class CommandLineWarningBoxes : public Dialogs {
public:
    MessageAnswer message(const MessageRequest& request) override;
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }

private:
    QtDialogs boxes_{[] { return static_cast<QWidget*>(nullptr); }};
};

}  // namespace rigwell
