// rigwell-cli details: the Receiver Details dialog without a display.
#include "shell/cli/CliCommand.h"
#include "shell/TerminalText.h"

#include "comm/Communications.h"
#include "comm/ExchangeWaitLoop.h"
#include "base/PendingPostQueue.h"
#include "base/SettingsEntries.h"
#include "comm/ReceiverDetails.h"
#include "platform/QtSettingsStore.h"
#include "platform/SerialPortDiscovery.h"
#include "platform/SystemClock.h"
#include "receivers/ReceiverIdentity.h"
#include "shell/cli/SeveralPorts.h"
#include "shell/cli/TerminalDialogs.h"
#include "base/SettingsStore.h"

#include <algorithm>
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
    // The window says it beside its button; here with the reason.
    if (!dialog.connectNote().empty())
        io.out << "Connect: identification request first (raw TCP carries no break and no line settings)\n";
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

// What the desktop's Port submenu lists, one port a line: name, path, kind (with a USB adapter's
// stable name). The user's settings are read, never written.
int listPorts(const ParsedArguments& args, CliStreams& io)
{
    const std::vector<std::string> extra = args.values("port");
    if (std::find(extra.begin(), extra.end(), "") != extra.end())
        return usageError("ports", "--port needs a device path", io);
    InMemorySettingsStore settings;
    {
        const QtSettingsStore user;
        for (const TextSetting& entry : {setting::kExtraPorts, setting::kNetworkPorts})
            entry.setValue(settings, entry.value(user));
    }
    SerialPortDiscovery ports;
    SystemClock clock;
    TerminalDialogs dialogs(io, false);
    SerialLink link(ports, clock, dialogs, settings);
    PortEnumeration options;
    options.extraPorts = extra;
    options.showLimitMessage = false;
    link.enumeratePorts(options);
    for (int i = 0; i < link.portsFound(); ++i) {
        const PortSlot& slot = link.slot(i);
        const bool network = slot.kind == PortKind::Rfc2217 || slot.kind == PortKind::RawTcp;
        io.out << terminalSafe(slot.name) << '\t' << terminalSafe(slot.path) << '\t'
               << (network ? std::string("network (") + portKindText(slot.kind) + ")" : std::string(portKindText(slot.kind)));
        if (!slot.stableName.empty())
            io.out << ' ' << terminalSafe(slot.stableName);
        io.out << '\n';
    }
    return 0;
}

const CliRegistration portsRegistration(
    {"ports", "[--port PATH]...",
     "List the ports the desktop's Port menu lists, one a line: name, path and kind (with a USB adapter's stable "
     "name), tab-separated.",
     {{"port", "PATH", "a further port to list, as the desktop's --port takes it"}}, 0, 0, listPorts});

// --key-file is taken as by every receiver command, so that one set of options serves them all;
// identification needs no authentication, so the keys are not read.
const CliRegistration registration({"details", "--port PATH [--port PATH]... [OPTION]...",
                                    "Connect to the receiver, or to each receiver named, and show its details (its "
                                    "identification needs no authentication, so a key file is not read).",
                                    receiverOptions({}, true), 0, 0, details});

}  // namespace

}  // namespace rigwell::cli
