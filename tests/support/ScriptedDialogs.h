/*
 * Plays the user for code that asks through Dialogs. A test queues answers and paths beforehand,
 * and the calls take them from the front as they come; messages have their own queue, while open
 * and save dialogs share one. Each request is stored, so a test can check afterwards what was
 * asked.
 */
#pragma once

#include "base/Dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace rigwell::test {

// Answers dialogs from queues and records everything that was shown. A message with no queued answer
// gets its default answer; a file dialog with no queued path is cancelled.
class ScriptedDialogs : public Dialogs {
public:
    struct FileDialogShown {
        bool save;
        FileDialogRequest request;
    };

    std::deque<MessageAnswer> answers;
    // An empty entry cancels one dialog while later ones still get their paths: with an empty
    // entry and then "a.cfg", the first is cancelled and the second receives the file.
    std::deque<std::optional<std::string>> paths;
    std::vector<MessageRequest> shown;
    std::vector<FileDialogShown> fileDialogs;

    MessageAnswer message(const MessageRequest& request) override
    {
        // Recorded before the queue is looked at, so messages that get their default answer are
        // listed too.
        shown.push_back(request);
        if (answers.empty())
            return request.defaultAnswer;
        MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }

    std::optional<std::string> openFile(const FileDialogRequest& request) override
    {
        fileDialogs.push_back({false, request});
        return nextPath();
    }

    std::optional<std::string> saveFile(const FileDialogRequest& request) override
    {
        fileDialogs.push_back({true, request});
        return nextPath();
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& m : shown)
            out.push_back(m.text);
        return out;
    }

    // Empty when nothing was shown, because back() must not be called on an empty vector.
    std::string lastText() const { return shown.empty() ? std::string() : shown.back().text; }

private:
    std::optional<std::string> nextPath()
    {
        if (paths.empty())
            return std::nullopt;
        auto p = paths.front();
        paths.pop_front();
        return p;
    }
};

}  // namespace rigwell::test
