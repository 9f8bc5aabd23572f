/*
 * Shows message boxes as text and takes the answer from the request's default, from --yes or from
 * one typed line. Each path ends in remember, which records the box for lastMessage.
 */
#include "shell/cli/TerminalDialogs.h"

#include "base/TextHelpers.h"
#include "shell/TerminalText.h"

#include <istream>
#include <ostream>
#include <string>

namespace rigwell::cli {

MessageAnswer TerminalDialogs::message(const MessageRequest& request)
{
    // Messages quote names from receivers and files: their own line breaks stay, nothing else does.
    if (!request.caption.empty())
        io_.err << terminalSafe(request.caption) << ": ";
    io_.err << terminalSafe(request.text, true);
    // YesNoCancel is asked like YesNo, so Cancel is not among its answers here.
    if (request.buttons != MessageButtons::YesNo && request.buttons != MessageButtons::YesNoCancel) {
        io_.err << '\n';
        io_.err.flush();
        return remember(request.text, request.defaultAnswer, false);
    }
    if (assumeYes_) {
        io_.err << " yes\n";
        return remember(request.text, MessageAnswer::Yes, true);
    }
    io_.err << " [y/N] ";
    io_.err.flush();
    std::string answer;
    if (!std::getline(io_.in, answer)) {
        io_.err << '\n';
        return remember(request.text, MessageAnswer::No, true);
    }
    // Only y or yes agrees, in either case; an empty line or other text means No.
    answer = lowerCase(answer);
    return remember(request.text, answer == "y" || answer == "yes" ? MessageAnswer::Yes : MessageAnswer::No, true);
}

MessageAnswer TerminalDialogs::remember(const std::string& text, MessageAnswer answer, bool question)
{
    lastMessage_ = oneLine(text);
    // The default answer of a plain box is not added.
    if (question)
        lastMessage_ += answer == MessageAnswer::Yes ? " Yes" : " No";
    return answer;
}

}  // namespace rigwell::cli
