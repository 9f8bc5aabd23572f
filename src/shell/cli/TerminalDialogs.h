#pragma once

#include "base/Dialogs.h"
#include "shell/cli/CliCommand.h"

#include <string>

namespace rigwell::cli {

// Dialogs of rigwell-cli. Messages go to standard error as "caption: text"; a Yes/No question is
// asked on the terminal, or answered yes with --yes. Without an answer (end of input) a question is
// answered No, since every question of the commands guards a change. Other boxes take their default
// answer; file dialogs are cancelled.
class TerminalDialogs : public Dialogs {
public:
    TerminalDialogs(CliStreams& io, bool assumeYes) : io_(io), assumeYes_(assumeYes) {}

    MessageAnswer message(const MessageRequest& request) override;
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }

    // The text of the last box on one line, a question followed by its answer ("... replace it? No").
    const std::string& lastMessage() const { return lastMessage_; }

private:
    MessageAnswer remember(const std::string& text, MessageAnswer answer, bool question);

    CliStreams& io_;
    bool assumeYes_;
    std::string lastMessage_;
};

}  // namespace rigwell::cli
