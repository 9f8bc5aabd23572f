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
    if (request.buttons != MessageButtons::YesNo && request.buttons != MessageButtons::YesNoCancel) {
        io_.err << '\n';
        io_.err.flush();
        return request.defaultAnswer;
    }
    if (assumeYes_) {
        io_.err << " yes\n";
        return MessageAnswer::Yes;
    }
    io_.err << " [y/N] ";
    io_.err.flush();
    std::string answer;
    if (!std::getline(io_.in, answer)) {
        io_.err << '\n';
        return MessageAnswer::No;
    }
    answer = lowerCase(answer);
    return answer == "y" || answer == "yes" ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace rigwell::cli
