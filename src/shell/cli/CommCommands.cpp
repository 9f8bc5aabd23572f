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
#include "shell/HeadlessDialogs.h"
#include "base/SettingsStore.h"

#include <iostream>
#include <optional>

namespace rigwell::cli {

namespace {

std::optional<std::string> portArgument(const std::vector<std::string>& args)
{
    std::optional<std::string> port;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size())
            port = args[++i];
        else if (args[i].rfind("--port=", 0) == 0)
            port = args[i].substr(7);
        else
            return std::nullopt;
    }
    return port && !port->empty() ? port : std::nullopt;
}

int details(const std::vector<std::string>& args, CliStreams& io)
{
    const auto port = portArgument(args);
    if (!port) {
        io.err << "usage: rigwell-cli details --port PATH\n";
        return 1;
    }
    SerialPortDiscovery ports;
    SystemClock clock(SystemClock::speedFromEnvironment());
    HeadlessDialogs dialogs(io.err);
    // The user's current port stays as it is: this command names its own.
    InMemorySettingsStore settings;
    PendingPostQueue posts;
    ExchangeWaitLoop host(clock);
    ReceiverIdentity identity;
    Communications comm(ports, clock, dialogs, settings, posts, host, identity);
    PortEnumeration only;
    only.extraPorts = {*port};
    only.includeSystemPorts = false;
    only.probeExtraPorts = false;  // a missing device is to be reported by name
    comm.link.enumeratePorts(only);

    ReceiverDetails dialog(comm.link, comm.connector, identity);
    dialog.open();
    posts.runPending();
    if (dialog.state() != ReceiverDetails::State::Shown)
        return 1;
    const ReceiverDetails::Values v = dialog.values();
    // Every value is the receiver's own text.
    for (const ReceiverDetails::Row& row : ReceiverDetails::kRows)
        if (row.value != nullptr)
            io.out << row.text << ' ' << terminalSafe(v.*row.value) << '\n';
    return 0;
}

const CliRegistration registration({"details", "details --port PATH    connect to the receiver on PATH and show its details",
                                    details});

}  // namespace

}  // namespace rigwell::cli
