// rigwell-cli details: the Receiver Details dialog without a display.
#include "shell/cli/CliCommand.h"
#include "shell/TerminalText.h"

#include "comm/Communications.h"
#include "comm/ExchangeWaitLoop.h"
#include "base/PendingPostQueue.h"
#include "comm/ReceiverDetails.h"
#include "platform/SerialPortDiscovery.h"
#include "platform/SystemClock.h"
#include "receivers/ReceiverIdentity.h"
#include "shell/cli/SeveralPorts.h"
#include "shell/cli/TerminalDialogs.h"
#include "base/SettingsStore.h"

#include <iostream>
#include <optional>

namespace rigwell::cli {

namespace {

ChildOutcome detailsOne(const std::string& port, CliStreams& io)
{
    SerialPortDiscovery ports;
    SystemClock clock(SystemClock::speedFromEnvironment());
    TerminalDialogs dialogs(io, false);
    // The user's current port stays as it is: this command names its own.
    InMemorySettingsStore settings;
    PendingPostQueue posts;
    ExchangeWaitLoop host(clock);
    ReceiverIdentity identity;
    Communications comm(ports, clock, dialogs, settings, posts, host, identity);
    PortEnumeration only;
    only.extraPorts = {port};
    only.includeSystemPorts = false;
    only.probeExtraPorts = false;  // a missing device is to be reported by name
    comm.link.enumeratePorts(only);

    ReceiverDetails dialog(comm.link, comm.connector, identity);
    dialog.open();
    posts.runPending();
    if (dialog.state() != ReceiverDetails::State::Shown)
        return {1, dialogs.lastMessage().empty() ? "no details" : dialogs.lastMessage()};
    const ReceiverDetails::Values v = dialog.values();
    // Every value is the receiver's own text.
    for (const ReceiverDetails::Row& row : ReceiverDetails::kRows)
        if (row.value != nullptr)
            io.out << row.text << ' ' << terminalSafe(v.*row.value) << '\n';
    io.out.flush();
    return {0, v.type + ", firmware " + v.firmware};
}

int details(const ParsedArguments& args, CliStreams& io)
{
    const std::vector<std::string> ports = args.values("port");
    if (const std::string problem = portProblem(ports); !problem.empty())
        return usageError("details", problem, io);
    return runOnPorts(ports, io, detailsOne);
}

// --key-file is taken as by every receiver command, so that one set of options serves them all;
// identification needs no authentication, so the keys are not read.
const CliRegistration registration({"details", "--port PATH [--port PATH]... [OPTION]...",
                                    "Connect to the receiver, or to each receiver named, and show its details (its "
                                    "identification needs no authentication, so a key file is not read).",
                                    receiverOptions({}, true), 0, 0, details});

}  // namespace

}  // namespace rigwell::cli
