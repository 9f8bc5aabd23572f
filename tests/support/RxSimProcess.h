/*
 * Runs the simulator as a real child process, so that tests reach it through a device path. The
 * constructor spawns it with standard output on a pipe and standard error in a log file, then
 * reads the path from the pipe. After that, log, count and order read the file afresh at each
 * call. When starting fails, path() stays empty, so a test must check it before use.
 */
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rigwell::test {

// rigwell-rxsim as a child process: started with options, its device path read from the first line
// of its output (waiting at most 10 s), its log kept in a file, and always killed at the end.
class RxSimProcess {
public:
    explicit RxSimProcess(std::vector<std::string> options)
    {
        // The process id keeps the log names of parallel test programs apart, and the counter
        // those of several simulators in one program.
        static int serial = 0;
        logPath_ = std::string(RIGWELL_BINARY_DIR) + "/rxsim-test-" + std::to_string(getpid()) + "-" +
                   std::to_string(serial++) + ".log";
        std::vector<std::string> args = {std::string(RIGWELL_BINARY_DIR) + "/rigwell-rxsim", "--lifetime=120"};
        args.insert(args.end(), options.begin(), options.end());
        // These pointers lead into the strings of args, which must stay unchanged until the spawn.
        // The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        // The parent then closes its own write end, without which readPath would see no end of
        // file if the child died early.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        readPath(out[0]);
        ::close(out[0]);
    }

    ~RxSimProcess()
    {
        stop();
        std::remove(logPath_.c_str());
    }

    // A copy would kill the same child and remove the same log a second time.
    RxSimProcess(const RxSimProcess&) = delete;
    RxSimProcess& operator=(const RxSimProcess&) = delete;

    const std::string& path() const { return path_; }

    void stop()
    {
        // The guard lets stop run twice, and it matters: kill with -1 would signal every process
        // the user may signal. waitpid then collects the dead child.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    std::string log() const
    {
        std::ifstream in(logPath_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    int count(const std::string& line) const
    {
        const std::string text = log();
        int n = 0;
        // Finds the text anywhere, also inside a longer line, and overlapping finds count
        // separately.
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    }

    // "B" per break, "R" per identification request, in the order the simulator saw them.
    std::string order() const
    {
        std::istringstream in(log());
        std::string line, out;
        while (std::getline(in, line)) {
            // A break must be the whole line, while a request is known by its beginning, since
            // more may follow.
            if (line == "rxsim: <- break")
                out += 'B';
            else if (line.rfind("rxsim: <- 6F", 0) == 0)
                out += 'R';
        }
        return out;
    }

private:
    void readPath(int fd)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string text;
        while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p {fd, POLLIN, 0};
            // Waiting in slices of 100 ms lets the loop look at its deadline while the child stays
            // silent.
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        if (const auto nl = text.find('\n'); nl != std::string::npos)
            path_ = text.substr(0, nl);
    }

    pid_t pid_ = -1;
    std::string path_;
    std::string logPath_;
};

}  // namespace rigwell::test
