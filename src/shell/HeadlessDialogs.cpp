#include "shell/HeadlessDialogs.h"

namespace rigwell {

HeadlessDialogs::HeadlessDialogs(std::ostream& err) : err_(err) {}

MessageAnswer HeadlessDialogs::message(const MessageRequest& request)
{
    if (!request.caption.empty())
        err_ << request.caption << ": ";
    err_ << request.text << '\n';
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
