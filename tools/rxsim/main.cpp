// rigwell-rxsim: a simulated receiver. Prints the device path to open as the first line on standard
// output, then answers on the line until it closes, the lifetime ends or the process is killed.
#include "SimFeature.h"
#include "SimLine.h"
#include "SimReceiver.h"

#include "base/GuardedMain.h"

#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <vector>

using namespace rigwell::rxsim;

namespace {

void printUsage(std::ostream& out)
{
    out << "Usage: rigwell-rxsim [OPTIONS]\n\n"
           "Opens a pseudo-terminal (or the device given with --device), prints the path the program is to\n"
           "open, and behaves as a receiver there. Every frame received and sent is logged on standard error.\n\n"
           "Line:\n"
           "  --device=PATH      a serial device instead of a pseudo-terminal\n"
           "  --listen-rfc2217=PORT  a serial server of its own on 127.0.0.1:PORT (RFC 2217), where\n"
           "                     the break and its hold time arrive as they would on a line\n"
           "  --silent           answer nothing\n"
           "  --chatter          send NMEA-like sentences all the time\n"
           "  --corrupt-checksums  send every frame with a wrong checksum\n"
           "  --pace             send at the line's baud rate\n"
           "  --delay=MS         wait before each answer (default 5)\n"
           "  --vanish-on-break  exit when a break arrives (the device goes away)\n"
           "  --lifetime=SECONDS exit after this long (default: run until killed)\n\n"
           "Receiver:\n";
    for (const auto& f : simFeatures())
        out << f->usage();
    out << "\n  --help             show this text and end\n";
}

std::optional<int> number(const std::string& text)
{
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        if (used == text.size() && v >= 0)
            return v;
    } catch (...) {
    }
    return std::nullopt;
}

// Generic options; false when the option is not one of them, bad set on a bad value.
int listenPort = 0;

bool takeLineOption(const std::string& arg, SimLineBehaviour& b, std::string& device, bool& bad)
{
    auto valueOf = [&](const std::string& name) -> std::optional<std::string> {
        if (arg.compare(0, name.size() + 1, name + "=") == 0)
            return arg.substr(name.size() + 1);
        return std::nullopt;
    };
    if (auto v = valueOf("--device")) {
        device = *v;
    } else if (auto p = valueOf("--listen-rfc2217")) {
        auto n = number(*p);
        bad = !n || *n < 1 || *n > 65535;
        listenPort = n.value_or(0);
    } else if (auto d = valueOf("--delay")) {
        auto n = number(*d);
        bad = !n;
        b.replyDelayMs = n.value_or(0);
    } else if (auto l = valueOf("--lifetime")) {
        auto n = number(*l);
        bad = !n;
        b.lifetimeSeconds = n.value_or(0);
    } else if (arg == "--silent") {
        b.silent = true;
    } else if (arg == "--chatter") {
        b.chatter = true;
    } else if (arg == "--corrupt-checksums") {
        b.corruptChecksums = true;
    } else if (arg == "--pace") {
        b.pace = true;
    } else if (arg == "--vanish-on-break") {
        b.vanishOnBreak = true;
    } else {
        return false;
    }
    return true;
}

bool takeOption(const std::string& arg, SimLineBehaviour& b, std::string& device, bool& bad)
{
    if (takeLineOption(arg, b, device, bad))
        return true;
    for (auto& f : simFeatures())
        if (f->takeOption(arg))
            return true;
    return false;
}

int runSimulator(int argc, char** argv)
{
    // Never outlive the test or session that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGPIPE, SIG_IGN);

    SimLineBehaviour behaviour;
    std::string device;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(std::cout);
            return 0;
        }
        bool bad = false;
        bool taken = takeOption(arg, behaviour, device, bad);
        // "--name value" as well as "--name=value".
        if (!taken && arg.find('=') == std::string::npos && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            taken = takeOption(arg + "=" + args[i + 1], behaviour, device, bad);
            if (taken)
                ++i;
        }
        if (!taken || bad) {
            std::cerr << "rigwell-rxsim: " << (bad ? "bad value in " : "unknown option ") << arg << "\n\n";
            printUsage(std::cerr);
            return 2;
        }
    }

    SimLine line;
    std::string error;
    const bool opened = listenPort > 0 ? line.listenRfc2217(listenPort, error)
                        : device.empty()   ? line.openPseudoTerminal(error)
                                           : line.openDevice(device, error);
    if (!opened) {
        std::cerr << "rigwell-rxsim: " << error << '\n';
        return 1;
    }
    std::cout << line.path() << std::endl;
    SimReceiver receiver(line, behaviour);
    receiver.log("receiver on " + line.path());
    return receiver.run();
}

}  // namespace

int main(int argc, char** argv)
{
    return rigwell::runGuarded("rigwell-rxsim", std::cerr, [&] { return runSimulator(argc, argv); });
}
