#include "platform/DesktopTextViewer.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace rigwell {

std::vector<std::string> DesktopTextViewer::command(const char* setting)
{
    // Words as a shell splits them, without anything else a shell does: blanks separate, "..." and
    // '...' keep blanks (a program path with spaces), a backslash takes the next character as it is
    // (not inside '...'). An unclosed quote runs to the end.
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char* c = setting; c != nullptr && *c != '\0'; ++c) {
        if (quote != 0 && *c == quote) {
            quote = 0;
        } else if (*c == '\\' && quote != '\'' && c[1] != '\0') {
            word += *++c;
            inWord = true;
        } else if (quote != 0) {
            word += *c;
        } else if (*c == '"' || *c == '\'') {
            quote = *c;
            inWord = true;
        } else if (*c == ' ' || *c == '\t' || *c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += *c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    if (words.empty())
        words.push_back("xdg-open");
    return words;
}

ViewerStart DesktopTextViewer::resultOfError(int error)
{
    switch (error) {
    case 0: return ViewerStart::Started;
    case ENOENT: return ViewerStart::FileNotFound;
    case ENOMEM: return ViewerStart::OutOfMemory;
    default: return ViewerStart::OtherFailure;
    }
}

ViewerStart DesktopTextViewer::start(const std::string& path)
{
    std::vector<std::string> words = command(std::getenv("RIGWELL_TEXT_VIEWER"));
    // A relative name that starts with "-" would reach the viewer as an option.
    words.push_back(!path.empty() && path.front() == '-' ? "./" + path : path);
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The exec error comes back through a pipe that closes by itself when exec succeeds.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return resultOfError(errno);
    pid_t middle = fork();
    if (middle < 0) {
        int error = errno;
        close(report[0]);
        close(report[1]);
        return resultOfError(error);
    }
    if (middle == 0) {
        // A middle process that ends at once leaves the viewer to init: no zombie, no wait.
        close(report[0]);
        setsid();
        pid_t viewer = fork();
        if (viewer == 0) {
            execvp(argv[0], argv.data());
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
            _exit(127);
        }
        if (viewer < 0) {
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    return got == static_cast<ssize_t>(sizeof error) ? resultOfError(error) : ViewerStart::Started;
}

std::string executableFolder()
{
    std::error_code failed;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed)
        return {};
    std::string folder = exe.parent_path().string();
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace rigwell
