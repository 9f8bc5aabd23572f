/*
 * Runs each task in a forked child, all side by side, and returns one report per task in task
 * order. Three pipes per child carry standard output, standard error and the outcome to a single
 * poll loop in the parent, which hands on error lines as they come and collects the rest. After
 * that loop the parent reaps the children and turns each wait status and outcome text into a
 * report.
 */
#include "platform/ChildRuns.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rigwell {

namespace {

enum Stream : std::size_t { kOut, kErr, kOutcome, kStreams };

struct Child {
    pid_t pid = -1;
    int fds[kStreams] = {-1, -1, -1};
    std::string pending[kStreams];
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point ended{};
    bool reaped = false;
    int waitStatus = 0;
};

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void runChild(const std::function<ChildOutcome()>& task, int (&pipes)[kStreams][2])
{
    const int nullInput = ::open("/dev/null", O_RDONLY);
    if (nullInput >= 0) {
        ::dup2(nullInput, STDIN_FILENO);
        ::close(nullInput);
    }
    ::dup2(pipes[kOut][1], STDOUT_FILENO);
    ::dup2(pipes[kErr][1], STDERR_FILENO);
    // Past this loop the child needs only the duplicated standard streams and the write end of the
    // outcome pipe, which is used after the task.
    for (auto& p : pipes) {
        ::close(p[0]);
        if (p[1] != pipes[kOutcome][1])
            ::close(p[1]);
    }
    // Input the parent had already buffered in std::cin was copied by the fork, so /dev/null alone
    // would not keep a task from reading it.
    std::cin.setstate(std::ios::eofbit);
    ChildOutcome outcome;
    try {
        outcome = task();
    } catch (const std::exception& e) {
        outcome = {1, std::string("internal error: ") + e.what()};
    }
    // _Exit below flushes no streams and runs no destructors, so buffered output must go out here.
    std::cout.flush();
    std::cerr.flush();
    writeAll(pipes[kOutcome][1], std::to_string(outcome.status) + '\n' + outcome.text);
    ::close(pipes[kOutcome][1]);
    std::_Exit(outcome.status == 0 ? 0 : 1);
}

std::string endedWithoutOutcome(int waitStatus)
{
    if (WIFSIGNALED(waitStatus))
        return std::string("ended by signal ") + std::to_string(WTERMSIG(waitStatus)) + " (" +
               strsignal(WTERMSIG(waitStatus)) + ")";
    return "ended without an outcome (exit status " + std::to_string(WEXITSTATUS(waitStatus)) + ")";
}

}  // namespace

std::vector<ChildReport> runInChildren(const std::vector<std::function<ChildOutcome()>>& tasks,
                                       const std::function<void(std::size_t, const std::string&)>& onErrorLine)
{
    // Text still buffered at the fork would be copied into each child and come out again through
    // its pipes.
    std::cout.flush();
    std::cerr.flush();
    std::vector<Child> children(tasks.size());
    std::vector<ChildReport> reports(tasks.size());
    const pid_t parent = ::getpid();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        int pipes[kStreams][2];
        bool piped = true;
        for (auto& p : pipes)
            piped = ::pipe2(p, O_CLOEXEC) == 0 && piped;
        children[i].started = std::chrono::steady_clock::now();
        const pid_t pid = piped ? ::fork() : -1;
        if (pid == 0) {
            // A child outlives no parent: killed with it, it lets go of its port at once. A parent
            // that died before this line was reached is seen as a new parent process.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                std::_Exit(1);
            runChild(tasks[i], pipes);
        }
        // The parent drops its write ends before the next fork. A later child would otherwise
        // inherit them, and a pipe reports its end only once every write end is closed.
        for (std::size_t s = 0; s < kStreams; ++s) {
            ::close(pipes[s][1]);
            if (pid < 0)
                ::close(pipes[s][0]);
            else
                children[i].fds[s] = pipes[s][0];
        }
        if (pid < 0) {
            reports[i].outcome = {1, std::string("could not start: ") + std::strerror(errno)};
            // There is no process to wait for, so the reaping loop must pass this entry by.
            children[i].reaped = true;
            children[i].ended = children[i].started;
        }
        children[i].pid = pid;
    }

    // Read every pipe until all are closed; a line of standard error goes on at once.
    for (;;) {
        std::vector<pollfd> polled;
        // Runs parallel to polled: entry k names the child and stream behind descriptor k.
        std::vector<std::pair<std::size_t, std::size_t>> owner;
        for (std::size_t i = 0; i < children.size(); ++i)
            for (std::size_t s = 0; s < kStreams; ++s)
                if (children[i].fds[s] >= 0) {
                    polled.push_back({children[i].fds[s], POLLIN, 0});
                    owner.emplace_back(i, s);
                }
        if (polled.empty())
            break;
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (std::size_t k = 0; k < polled.size(); ++k) {
            if (polled[k].revents == 0)
                continue;
            auto [i, s] = owner[k];
            Child& c = children[i];
            char buffer[4096];
            // One read per ready descriptor does not wait for more data; what exceeds 4096 bytes
            // is left for the next poll.
            const ssize_t n = ::read(c.fds[s], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                c.pending[s].append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(c.fds[s]);
                c.fds[s] = -1;
                if (s == kOutcome)
                    c.ended = std::chrono::steady_clock::now();
                // A last line without a newline gets one so that the loop below hands it on: a
                // final "abc" becomes "abc\n" and is reported as "abc".
                if (s != kOutcome && !c.pending[s].empty())
                    c.pending[s] += '\n';
            }
            // The outcome text may hold newlines of its own, so it is kept whole until the child
            // is reaped.
            if (s == kOutcome)
                continue;
            std::size_t end;
            while ((end = c.pending[s].find('\n')) != std::string::npos) {
                std::string line = c.pending[s].substr(0, end);
                c.pending[s].erase(0, end + 1);
                if (s == kErr)
                    onErrorLine(i, line);
                else
                    reports[i].outLines.push_back(std::move(line));
            }
        }
    }

    for (std::size_t i = 0; i < children.size(); ++i) {
        Child& c = children[i];
        if (c.reaped)
            continue;
        while (::waitpid(c.pid, &c.waitStatus, 0) < 0 && errno == EINTR) {
        }
        // Still the clock's epoch when the loop ended without seeing the outcome pipe close; the
        // time of reaping then stands in.
        if (c.ended < c.started)
            c.ended = std::chrono::steady_clock::now();
        const std::string& told = c.pending[kOutcome];
        const std::size_t split = told.find('\n');
        // Both conditions count: a child killed by a signal is reported as failed even if its
        // outcome came through. For "0\nsaved" split is 1, the status 0 and the text "saved"; any
        // other number gives status 1.
        if (split != std::string::npos && WIFEXITED(c.waitStatus)) {
            reports[i].outcome.status = told.compare(0, split, "0") == 0 ? 0 : 1;
            reports[i].outcome.text = told.substr(split + 1);
        } else {
            reports[i].outcome = {1, endedWithoutOutcome(c.waitStatus)};
        }
        reports[i].seconds = std::chrono::duration<double>(c.ended - c.started).count();
    }
    return reports;
}

}  // namespace rigwell
