/*
 * Runs four tasks in child processes and checks that each report carries its own task's status,
 * text and output lines, even when a neighbour is killed. Standard output comes back in the
 * report, while error lines reach the parent through a callback that gets the task index.
 */
#include "platform/ChildRuns.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <map>
#include <unistd.h>

namespace rigwell {
namespace {

TEST(ChildRuns, EachTaskEndsWithItsOwnOutcomeWhateverTheOthersDo)
{
    int shared = 0;  // each child changes its own copy only
    const std::vector<std::function<ChildOutcome()>> tasks = {
        [&shared] {
            shared = 1;
            std::cout << "line 1\nline 2" << std::flush;  // the last line has no line break
            return ChildOutcome{0, "listed"};
        },
        [] {
            std::cerr << "Rigwell: Communications Error:\n\nNo response\n";
            return ChildOutcome{1, "No response"};
        },
        []() -> ChildOutcome {
            // SIGKILL cannot be caught, so the return below is not reached. The parent has to make
            // up the outcome itself: status 1 and a text naming signal 9.
            std::raise(SIGKILL);
            return {0, "never"};
        },
        [] {
            std::string line;
            // Status 0 means the read failed at once, so a child neither waits for the terminal
            // nor takes the parent's input.
            return ChildOutcome{std::getline(std::cin, line) ? 1 : 0, "no input"};
        },
    };
    std::map<std::size_t, std::vector<std::string>> errors;
    const auto reports = runInChildren(tasks, [&](std::size_t i, const std::string& line) { errors[i].push_back(line); });

    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(shared, 0);
    EXPECT_EQ(reports[0].outcome.status, 0);
    EXPECT_EQ(reports[0].outcome.text, "listed");
    EXPECT_EQ(reports[0].outLines, (std::vector<std::string>{"line 1", "line 2"}));
    EXPECT_EQ(reports[1].outcome.status, 1);
    // The empty line between the two texts is passed on as a line of its own.
    EXPECT_EQ(errors[1], (std::vector<std::string>{"Rigwell: Communications Error:", "", "No response"}));
    EXPECT_EQ(reports[2].outcome.status, 1);
    EXPECT_EQ(reports[2].outcome.text.rfind("ended by signal 9", 0), 0u) << reports[2].outcome.text;
    EXPECT_EQ(reports[3].outcome.status, 0) << "a child reads no input";
    for (const auto& r : reports)
        EXPECT_GE(r.seconds, 0.0);
}

}  // namespace
}  // namespace rigwell
