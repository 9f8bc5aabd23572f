#pragma once

#include "base/Dialogs.h"

#include <ostream>

namespace rigwell {

// Dialogs for the report and batch modes: every message is written to the error stream as
// "caption: text", questions take their default answer, and file dialogs are cancelled.
class HeadlessDialogs : public Dialogs {
public:
    explicit HeadlessDialogs(std::ostream& err);

    MessageAnswer message(const MessageRequest& request) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;

private:
    std::ostream& err_;
};

}  // namespace rigwell
