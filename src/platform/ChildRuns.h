#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rigwell {

// What a task run in a child process ends with: its exit status and one line in words.
struct ChildOutcome {
    int status = 1;
    std::string text;
};

struct ChildReport {
    ChildOutcome outcome;
    double seconds = 0;                 // from the start of the child to its end
    std::vector<std::string> outLines;  // its standard output, line by line
};

// Runs every task at once, each in a child process of its own, so that the tasks share no state:
// each child has its own copy of the program and no thread is involved. A child's standard input is
// empty; its standard error is passed to onErrorLine line by line as it comes (task index, line),
// its standard output is kept for the report. A child that ends without telling its outcome (a
// crash, a signal) is reported as failed with the reason. The reports are in task order.
std::vector<ChildReport> runInChildren(const std::vector<std::function<ChildOutcome()>>& tasks,
                                       const std::function<void(std::size_t, const std::string&)>& onErrorLine);

}  // namespace rigwell
