#pragma once

#include "platform/ChildRuns.h"
#include "shell/cli/CliCommand.h"

#include <functional>
#include <string>
#include <vector>

namespace rigwell::cli {

// A receiver command on one port; its outcome in words ends up in the summary of a run on several.
using PortTask = std::function<ChildOutcome(const std::string& port, CliStreams& io)>;

// Runs the task on every port. One port: here, as it always was. Several: all at once, one child
// process per port, so that the ports share nothing and a failure on one never stops the others.
// Their messages come as they arrive on standard error, their output afterwards on standard output,
// each line behind "PORT: ". Then one line per port, in the order given: the port, "ok" or
// "failed", the outcome and the time it took, tab-separated. The status is 0 when all succeeded.
int runOnPorts(const std::vector<std::string>& ports, CliStreams& io, const PortTask& task);

// What is wrong with the --port options given: none, an empty one, one named twice, or several
// where the command takes one; empty when they are right.
std::string portProblem(const std::vector<std::string>& ports, bool onePort = false);

// The option table of a receiver command: --port (several when the command runs on several
// receivers), --key-file, then the command's own.
std::vector<OptionSpec> receiverOptions(std::vector<OptionSpec> own = {}, bool severalPorts = false);

}  // namespace rigwell::cli
