/*
 * Lets a receiver command work on one or several serial ports. The command has its port list
 * checked first, then hands over a task that is called directly for one port, or once per port in
 * child processes, whose outcomes are folded into one exit status. Reports are matched to ports by
 * position, so both must keep the same order.
 */
#include "shell/cli/SeveralPorts.h"

#include "shell/TerminalText.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <ostream>

namespace rigwell::cli {

std::string portProblem(const std::vector<std::string>& ports, bool onePort)
{
    if (ports.empty())
        return "--port PATH is required";
    if (onePort && ports.size() > 1)
        return "one --port only";
    // Each path is compared as text with those behind it: for A, B, A the first A already finds
    // its double.
    for (auto it = ports.begin(); it != ports.end(); ++it) {
        if (it->empty())
            return "--port needs a device path";
        if (std::find(it + 1, ports.end(), *it) != ports.end())
            return "--port " + terminalSafe(*it) + " is named twice";
    }
    return {};
}

std::vector<OptionSpec> receiverOptions(std::vector<OptionSpec> own, bool severalPorts)
{
    std::vector<OptionSpec> table{
        {"port", "PATH",
         severalPorts ? "the receiver's serial device; given more than once, every receiver at the same time"
                      : "the receiver's serial device"},
        {"key-file", "PATH",
         "the key file for receivers that demand authentication (default: the setting \"Authentication\"/\"Key File\")"},
    };
    table.insert(table.end(), own.begin(), own.end());
    return table;
}

int runOnPorts(const std::vector<std::string>& ports, CliStreams& io, const PortTask& task)
{
    // A single port keeps the caller's streams and gets no prefix or summary; the outcome's text
    // is dropped.
    if (ports.size() == 1)
        return task(ports.front(), io).status;

    std::vector<std::function<ChildOutcome()>> tasks;
    for (const std::string& port : ports)
        tasks.emplace_back([&task, port] {
            CliStreams own{std::cin, std::cout, std::cerr};
            return task(port, own);
        });
    const auto reports = runInChildren(tasks, [&](std::size_t i, const std::string& line) {
        io.err << terminalSafe(ports[i]) << ": " << line << '\n' << std::flush;
    });

    int status = 0;
    // Only the port is escaped here: a task must escape receiver text itself, as dir does while
    // keeping its column tabs.
    for (std::size_t i = 0; i < ports.size(); ++i)
        for (const std::string& line : reports[i].outLines)
            io.out << terminalSafe(ports[i]) << ": " << line << '\n';
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const ChildReport& r = reports[i];
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f s", r.seconds);
        io.out << terminalSafe(ports[i]) << '\t' << (r.outcome.status == 0 ? "ok" : "failed") << '\t' << terminalSafe(r.outcome.text) << '\t'
               << seconds << '\n';
        // One failed port makes the result 1, whatever its own nonzero status; the remaining ports
        // are still listed.
        if (r.outcome.status != 0)
            status = 1;
    }
    io.out.flush();
    return status;
}

}  // namespace rigwell::cli
