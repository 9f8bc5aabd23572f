// rigwell-cli receiver commands: dir, get, transmit, activate, delete and reset, each on the port
// named with --port, through the same display-free dialog models as the desktop program.
#include "shell/cli/CliCommand.h"
#include "shell/TerminalText.h"
#include "shell/cli/ProgressLine.h"
#include "shell/cli/ProtectedFiles.h"
#include "shell/cli/SeveralPorts.h"
#include "shell/cli/TerminalDialogs.h"

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "appfile/FileFlows.h"
#include "comm/KeyFile.h"
#include "base/PendingPostQueue.h"
#include "comm/ReceiverStack.h"
#include "comm/RemoteFileDialog.h"
#include "comm/ResetReceiverDialog.h"
#include "comm/ResetReceiverWaitLoop.h"
#include "comm/TransmitOperation.h"
#include "platform/LoadedDigest.h"
#include "platform/NonDumpableProcess.h"
#include "platform/PosixFileSystem.h"
#include "platform/QtSettingsStore.h"
#include "platform/SerialPortDiscovery.h"
#include "platform/SystemClock.h"
#include "platform/Terminal.h"
#include "receivers/ReceiverIdentity.h"
#include "base/Dialogs.h"
#include "base/SettingsStore.h"
#include "base/SettingsEntries.h"

#include <cctype>
#include <iostream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

namespace rigwell::cli {

namespace {

struct ReceiverArguments {
    explicit ReceiverArguments(const ParsedArguments& args)
        : positional(args.operands), ports(args.values("port")), keyFile(args.value("key-file")), yes(args.has("yes")),
          eraseRam(args.has("erase-ram")), eraseFiles(args.has("erase-files"))
    {
    }

    std::vector<std::string> positional;
    std::vector<std::string> ports;
    // Unset and empty differ: unset falls back to the setting, while "--key-file=" gives an empty
    // path and so no keys at all.
    std::optional<std::string> keyFile;
    bool yes = false;
    bool eraseRam = false;
    bool eraseFiles = false;
};

// The key material: the file named by --key-file, else by the setting "Authentication"/"Key File".
// Without it only receivers that need no authentication can be served.
AuthenticationKeys loadKeys(const ReceiverArguments& a, CliStreams& io)
{
    std::string path;
    if (a.keyFile) {
        path = *a.keyFile;
    } else {
        const QtSettingsStore settings;
        path = setting::kKeyFile.value(settings);
    }
    if (path.empty())
        return {};
    PosixFileSystem files;
    KeyFileResult r = KeyFile::load(files, path);
    if (r.openToOthers)
        io.err << "rigwell-cli: warning: key file \"" << path
               << "\" can be read by other users; make it private (chmod 600)\n";
    if (!r.keys) {
        io.err << "rigwell-cli: " << r.error << "; only receivers that need no authentication can be served\n";
        return {};
    }
    // The keys stay loaded until the command ends: no core file may hold them.
    static const NonDumpableProcess holdsKeys;
    return std::move(*r.keys);
}

// Everything a receiver command works with, on one port.
struct ReceiverContext {
    // Builds the stack for a single port. The progress line is active only if the error stream is
    // std::cerr itself and that is a terminal, so a command given any other stream object writes
    // no carriage returns into it.
    ReceiverContext(const ReceiverArguments& a, const std::string& port, CliStreams& io)
        : dialogs(io, a.yes), host(clock), container(file, dialogs),
          stack({ports, clock, dialogs, settings, posts, host, identity, container, &digest, loadKeys(a, io)}),
          session(stack.session), directory(stack.directory),
          progressLine(io.err, &io.err == &std::cerr && standardErrorIsTerminal(), stack.comm.link.progress())
    {
        // The callback holds this, so the context must stay where it was constructed and not be
        // copied or moved.
        host.afterTick = [this](bool ended) { progressLine.update(ended); };
        // The link is offered the named port and nothing else: system ports are left out, so a
        // command cannot end up on another device.
        PortEnumeration only;
        only.extraPorts = {port};
        only.includeSystemPorts = false;
        only.probeExtraPorts = false;  // a missing device is reported by name when it is opened
        only.showLimitMessage = false;
        stack.comm.link.enumeratePorts(only);
    }

    // Carries out the work queued in posts. Commands call it after opening a dialog, starting an
    // action or starting a transmission, and read the result only afterwards.
    void run() { posts.runPending(); }

    // The outcome for a summary: what was last shown, else the given text.
    ChildOutcome outcome(bool ok, const std::string& quiet) const
    {
        return {ok ? 0 : 1, dialogs.lastMessage().empty() ? quiet : dialogs.lastMessage()};
    }

    // Declaration order is construction order: host needs clock, container needs file and dialogs,
    // and stack takes nearly all of the members before it, loading the keys as it is built.
    // session, directory and progressLine refer into stack, so they have to follow it.
    SerialPortDiscovery ports;
    SystemClock clock{SystemClock::speedFromEnvironment()};
    TerminalDialogs dialogs;
    // The user's current port stays as it is: these commands name their own.
    InMemorySettingsStore settings;
    PendingPostQueue posts;
    ResetReceiverWaitLoop host;
    ReceiverIdentity identity;
    LoadedDigest digest{std::cerr};
    ApplicationFile file;
    Container container;
    ReceiverStack stack;
    AuthenticationSession& session;
    DirectoryPageTaker& directory;
    ProgressLine progressLine;
};

// The arguments, when the ports named are as the command needs them (else a usage error is shown).
std::optional<ReceiverArguments> portsChecked(const ParsedArguments& args, const char* command, CliStreams& io,
                                              bool onePort = false)
{
    ReceiverArguments a(args);
    const std::string problem = portProblem(a.ports, onePort);
    if (problem.empty())
        return a;
    usageError(command, problem, io);
    return std::nullopt;
}

// A directory line with its stored name, the receiver's text, made safe for the terminal; the three
// tabs between the columns behind the name are the line's own.
std::string safeListLine(const std::string& text)
{
    // Searches backwards, so tabs inside the stored name are not taken for column breaks. In
    // "A\tB\t10\t20\t30" the three steps stop at positions 9, 6 and 3: "A\tB" is made safe and
    // "\t10\t20\t30" is appended unchanged.
    std::size_t columns = text.size();
    for (int tab = 0; tab < 3; ++tab) {
        // At position 0 the subtraction would wrap round and search the whole text again, so that
        // case ends the search. With fewer than three tabs there is no telling name from columns,
        // and the whole line is made safe.
        columns = columns == 0 ? std::string::npos : text.rfind('\t', columns - 1);
        if (columns == std::string::npos)
            return terminalSafe(text);
    }
    return terminalSafe(std::string_view(text).substr(0, columns)) + text.substr(columns);
}

// Opens the remote file dialog; nothing when it closed (the reason has been shown).
std::unique_ptr<RemoteFileDialog> openRemote(ReceiverContext& c, RemoteFileDialog::Mode mode, bool& fetched)
{
    auto dialog = std::make_unique<RemoteFileDialog>(mode, c.session, c.directory, c.dialogs, c.posts);
    // The callback refers to the caller's flag, so that flag must outlive the returned dialog. It
    // is set before open() so that no fetch can go unnoticed.
    dialog->onFileFetched = [&fetched] { fetched = true; };
    dialog->open();
    c.run();
    // After the queued work has run, a dialog that is no longer visible has given up; callers take
    // the null pointer as failure.
    if (!dialog->visible())
        return nullptr;
    return dialog;
}

int directoryCommand(const ParsedArguments& args, CliStreams& io)
{
    const auto a = portsChecked(args, "dir", io);
    if (!a)
        return 1;
    return runOnPorts(a->ports, io, [&a](const std::string& port, CliStreams& own) -> ChildOutcome {
        ReceiverContext c(*a, port, own);
        bool fetched = false;
        auto dialog = openRemote(c, RemoteFileDialog::Mode::Get, fetched);
        if (!dialog)
            return c.outcome(false, "no directory");
        for (const auto& line : dialog->lines())
            own.out << safeListLine(line.text) << '\n';
        own.out.flush();
        return {0, std::to_string(dialog->lines().size()) + " application files listed"};
    });
}

// Runs the action of the mode on the named file.
int fileAction(ReceiverContext& c, RemoteFileDialog::Mode mode, const std::string& name, CliStreams& io, bool& fetched)
{
    auto dialog = openRemote(c, mode, fetched);
    if (!dialog)
        return 1;
    const auto& lines = dialog->lines();
    // The name must match exactly. The loop runs by index because select() takes the position in
    // the list, and it ends at the first match.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].name != name)
            continue;
        dialog->select(i);
        dialog->action();
        // action() alone is not enough: the queued work has to run before actionSucceeded() is
        // asked.
        c.run();
        return dialog->actionSucceeded() ? 0 : 1;
    }
    // In Delete mode the message says "that can be deleted", because the list searched is the one
    // the dialog offers for that mode.
    io.err << "rigwell-cli: the receiver has no application file \"" << terminalSafe(name) << "\""
           << (mode == RemoteFileDialog::Mode::Delete ? " that can be deleted" : "") << '\n';
    return 1;
}

int getCommand(const ParsedArguments& args, CliStreams& io)
{
    const auto a = portsChecked(args, "get", io, true);
    if (!a)
        return 1;
    // Refused before the receiver is asked for anything, as a save refuses before it writes.
    PosixFileSystem files;
    if (!mayReplace(files, a->positional[1], args.has("force"), io))
        return 1;
    ReceiverContext c(*a, a->ports.front(), io);
    bool fetched = false;
    if (fileAction(c, RemoteFileDialog::Mode::Get, a->positional[0], io, fetched) != 0 || !fetched)
        return 1;
    // The fetched file passes the version check the desktop's window makes before it shows one: an
    // older file is written only when the update to the current version is accepted.
    const OpenFlowOptions noOptions;
    FileFlows flows(c.file, c.container, c.dialogs, files, noOptions, c.identity);
    if (!flows.checkVersion())
        return 1;
    const auto image = c.container.writeFileImage();
    if (!image && c.container.refusedPayloadSize() != 0) {
        io.err << "rigwell-cli: \"" << a->positional[1] << "\" is not written. " << Container::tooLargeText(c.container.refusedPayloadSize()) << '\n';
        return 1;
    }
    if (!image || !files.replaceFile(a->positional[1], *image)) {
        io.err << "rigwell-cli: cannot write \"" << a->positional[1] << "\"\n";
        return 1;
    }
    return 0;
}

int activateCommand(const ParsedArguments& args, CliStreams& io)
{
    const auto a = portsChecked(args, "activate", io, true);
    if (!a)
        return 1;
    ReceiverContext c(*a, a->ports.front(), io);
    bool fetched = false;
    return fileAction(c, RemoteFileDialog::Mode::Activate, a->positional[0], io, fetched);
}

int deleteCommand(const ParsedArguments& args, CliStreams& io)
{
    const auto a = portsChecked(args, "delete", io, true);
    if (!a)
        return 1;
    ReceiverContext c(*a, a->ports.front(), io);
    bool fetched = false;
    return fileAction(c, RemoteFileDialog::Mode::Delete, a->positional[0], io, fetched);
}

ChildOutcome transmitOne(const ReceiverArguments& a, const std::string& port, CliStreams& io)
{
    ReceiverContext c(a, port, io);
    const std::string& path = a.positional[0];
    // The file is read before the transmission starts. A failure goes through the dialogs so that
    // outcome() can pick the message up for the summary, which is why the text passed there is
    // empty.
    if (!c.container.readFile(path)) {
        c.dialogs.inform("\"" + path + "\" is not a valid application file.", MessageIcon::Error);
        return c.outcome(false, "");
    }
    TransmitOperation transmit(c.session, c.file, c.container, c.directory, c.dialogs);
    // The completion callback is empty because the result is read from succeeded() once the queued
    // work is done. If the start is refused, nothing is run and the outcome is still reported.
    if (transmit.startTransmission([] {}))
        c.run();
    return c.outcome(transmit.succeeded(), transmit.succeeded() ? "transmitted" : "not transmitted");
}

// With several ports the replace question cannot be asked per receiver on one terminal: it is asked
// once, before any port is opened, for every receiver that turns out to hold the file's name.
std::optional<bool> replaceOnAll(const ReceiverArguments& a, CliStreams& io)
{
    // The result has three cases: true or false is the answer to pass on, and no value means the
    // file could not be read, so the command ends before any port is opened.
    if (a.yes)
        return true;
    TerminalDialogs dialogs(io, false);
    ApplicationFile file;
    Container container(file, dialogs);
    if (!container.readFile(a.positional[0])) {
        dialogs.inform("\"" + a.positional[0] + "\" is not a valid application file.", MessageIcon::Error);
        return std::nullopt;
    }
    // Without a file storage record there is no stored name to ask about, so the question is
    // skipped and the answer is false.
    if (!file.isPresent(recordtype::kFileStorage))
        return false;
    return dialogs.askYesNo("Replace the application file \"" + file.storedName() + "\" on each of the " +
                                std::to_string(a.ports.size()) + " receivers that already holds one?",
                            MessageIcon::Question);
}

int transmitCommand(const ParsedArguments& args, CliStreams& io)
{
    const auto a = portsChecked(args, "transmit", io);
    if (!a)
        return 1;
    if (a->ports.size() == 1)
        return transmitOne(*a, a->ports.front(), io).status;
    const std::optional<bool> replace = replaceOnAll(*a, io);
    if (!replace)
        return 1;
    ReceiverArguments each = *a;
    each.yes = *replace;
    return runOnPorts(each.ports, io, [&each](const std::string& port, CliStreams& own) {
        return transmitOne(each, port, own);
    });
}

int resetCommand(const ParsedArguments& args, CliStreams& io)
{
    const auto a = portsChecked(args, "reset", io, true);
    if (!a)
        return 1;
    ReceiverContext c(*a, a->ports.front(), io);
    ResetReceiverDialog dialog(c.session, c.dialogs, c.host);
    dialog.eraseRamBox().setChecked(a->eraseRam);
    dialog.eraseFilesBox().setChecked(a->eraseFiles);
    dialog.reset();
    c.run();
    return dialog.succeeded() ? 0 : 1;
}

const OptionSpec kYes{"yes", "", "answer Yes to every question (without it, the end of input answers No)"};

const CliRegistration dirRegistration(
    {"dir", "--port PATH [--port PATH]... [OPTION]...",
     "List the application files stored in the receiver, or in each receiver named.",
     receiverOptions({}, true), 0, 0, directoryCommand});
const CliRegistration getRegistration(
    {"get", "--port PATH [OPTION]... NAME OUT",
     "Fetch the receiver's file NAME into OUT; a file of an older application file version is written only when its "
     "update to the current version is confirmed.",
     receiverOptions({kYes, kForce}), 2, 2, getCommand});
const CliRegistration transmitRegistration(
    {"transmit", "--port PATH [--port PATH]... [OPTION]... FILE",
     "Send FILE to the receiver, or to each receiver named (stored and/or applied as it says).",
     receiverOptions({kYes}, true), 1, 1, transmitCommand});
const CliRegistration activateRegistration({"activate", "--port PATH [OPTION]... NAME",
                                            "Make the receiver's file NAME the active one.", receiverOptions(), 1, 1,
                                            activateCommand});
const CliRegistration deleteRegistration({"delete", "--port PATH [OPTION]... NAME", "Delete the receiver's file NAME.",
                                          receiverOptions({kYes}), 1, 1, deleteCommand});
const CliRegistration resetRegistration(
    {"reset", "--port PATH [OPTION]...", "Reset the receiver.",
     receiverOptions({{"erase-ram", "", "erase the receiver's memory as well"},
                      {"erase-files", "", "erase the application files stored in the receiver as well"},
                      kYes}),
     0, 0, resetCommand});

}  // namespace

}  // namespace rigwell::cli
