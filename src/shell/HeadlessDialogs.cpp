#include "shell/HeadlessDialogs.h"

#include "shell/TerminalText.h"

namespace rigwell {

HeadlessDialogs::HeadlessDialogs(std::ostream& err) : err_(err) {}

MessageAnswer HeadlessDialogs::message(const MessageRequest& request)
{
    // Messages quote names from receivers and files: their own line breaks stay, nothing else does.
    if (!request.caption.empty())
        err_ << terminalSafe(request.caption) << ": ";
    err_ << terminalSafe(request.text, true) << '\n';
    err_.flush();
    return request.defaultAnswer;
}

std::optional<std::string> HeadlessDialogs::openFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<std::string> HeadlessDialogs::saveFile(const FileDialogRequest&)
{
    return std::nullopt;
}

}  // namespace rigwell
