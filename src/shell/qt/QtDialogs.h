#pragma once

#include "base/Dialogs.h"

#include <QString>
#include <functional>

class QWidget;

namespace rigwell {

// Message boxes and file dialogs of the desktop program.
class QtDialogs : public Dialogs {
public:
    // parent() gives the window that owns the boxes (the main window, or the active one).
    explicit QtDialogs(std::function<QWidget*()> parent = {});

    MessageAnswer message(const MessageRequest& request) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;

    // "App Files (*.cfg)|*.cfg|All Files (*.*)|*.*||" -> "App Files (*.cfg);;All Files (*)"
    static QString qtFilter(const std::string& filter);

private:
    std::function<QWidget*()> parent_;
};

}  // namespace rigwell
