// rigwell-rxsim: a simulated receiver. Prints the device path to open as the first line on standard
// output, then answers on the line until it closes, the lifetime ends or the process is killed.
#include "SimFeature.h"
#include "SimLine.h"
#include "SimReceiver.h"

#include "base/GuardedMain.h"
#include "base/LocalDateTime.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <vector>

using namespace rigwell;
using namespace rigwell::rxsim;

namespace {

// Serves the help text, the parser and the routing in takeOption(), which looks here before asking
// the features. A switch added here also needs its own arm in takeLineOption(), because the last
// arm there takes any remaining name for vanish-on-break.
const std::vector<OptionSpec> kLineOptions = {
    {"device", "PATH", "a serial device instead of a pseudo-terminal"},
    {"listen-rfc2217", "PORT",
     "a serial server of its own on 127.0.0.1:PORT (RFC 2217), where the break and its hold time arrive as they would "
     "on a line"},
    {"silent", "", "answer nothing"},
    {"chatter", "", "send NMEA-like sentences all the time"},
    {"corrupt-checksums", "", "send every frame with a wrong checksum"},
    {"pace", "", "send at the line's baud rate"},
    {"delay", "MS", "wait before each answer (default 5)"},
    {"vanish-on-break", "", "exit when a break arrives (the device goes away)"},
    {"lifetime", "SECONDS", "exit after this long (default: run until killed)"},
    {"time", "EPOCH", "the receiver's clock stands at this time (seconds since 1970), for the dates of its files"},
};

// Each feature returns its table by value, so the entries can be moved out of it.
std::vector<OptionSpec> featureOptions()
{
    std::vector<OptionSpec> all;
    for (const auto& f : simFeatures())
        for (OptionSpec& o : f->options())
            all.push_back(std::move(o));
    return all;
}

void printUsage(std::ostream& out)
{
    out << "Usage: rigwell-rxsim [OPTION]...\n\n"
        << wrapText("Opens a pseudo-terminal (or the device given with --device), prints the path the program is to "
                    "open, and behaves as a receiver there. Every frame received and sent is logged on standard error.",
                    0, 80)
        << "\n\nLine:\n"
        << optionHelp(kLineOptions) << "\nReceiver:\n"
        << optionHelp(featureOptions()) << '\n'
        << optionHelp(std::vector<OptionSpec>{{"help", "", "show this text and end"}});
}

// Accepts a whole number from 0 up. "5x" fails because text is left over, "-1" because of its
// sign, and an empty text because std::stoi throws.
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

// The port of --listen-rfc2217; 0 without one.
int listenPort = 0;

// An option of the line; false on a bad value.
bool takeLineOption(const GivenOption& option, SimLineBehaviour& b, std::string& device)
{
    const std::string value = option.values.empty() ? std::string() : option.values.front();
    if (option.name == "device") {
        device = value;
    } else if (option.name == "listen-rfc2217") {
        const auto n = number(value);
        // Stored before the range is checked; a value outside 1 to 65535 still ends the program,
        // since the false below is reported as a bad value before a line is opened.
        listenPort = n.value_or(0);
        return n && *n >= 1 && *n <= 65535;
    } else if (option.name == "time") {
        const auto seconds = number(value);
        // Takes effect for the whole process as soon as the option is read, and so before the
        // receiver exists and its files are made.
        if (seconds)
            fixSystemTime(*seconds);
        return seconds.has_value();
    } else if (option.name == "delay" || option.name == "lifetime") {
        const auto n = number(value);
        (option.name == "delay" ? b.replyDelayMs : b.lifetimeSeconds) = n.value_or(0);
        return n.has_value();
    } else {
        // Picks the field to switch on by name; whatever is not matched falls to vanishOnBreak.
        bool SimLineBehaviour::*flag = option.name == "silent"              ? &SimLineBehaviour::silent
                                       : option.name == "chatter"           ? &SimLineBehaviour::chatter
                                       : option.name == "corrupt-checksums" ? &SimLineBehaviour::corruptChecksums
                                       : option.name == "pace"              ? &SimLineBehaviour::pace
                                                                            : &SimLineBehaviour::vanishOnBreak;
        b.*flag = true;
    }
    return true;
}

// Each option to the line or to the feature that declared it; false on a bad value.
bool takeOption(const GivenOption& option, SimLineBehaviour& b, std::string& device)
{
    for (const OptionSpec& o : kLineOptions)
        if (o.name == option.name)
            return takeLineOption(option, b, device);
    const std::string value = option.values.empty() ? std::string() : option.values.front();
    // The first feature that declares the name gets the option, and its verdict on the value is
    // final. An option that nobody declares counts as a bad value.
    for (auto& f : simFeatures()) {
        const auto own = f->options();
        if (std::any_of(own.begin(), own.end(), [&](const OptionSpec& o) { return o.name == option.name; }))
            return f->takeOption(option.name, value);
    }
    return false;
}

// Ends with 2 for a bad command line, 1 when the line cannot be opened, and otherwise with the
// result of the receiver's loop.
int runSimulator(int argc, char** argv)
{
    // Never outlive the test or session that started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Writing to a pipe or socket whose reader has gone then fails with an error; by default the
    // signal would end the process.
    std::signal(SIGPIPE, SIG_IGN);

    SimLineBehaviour behaviour;
    std::string device;
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<OptionSpec> table = kLineOptions;
    for (OptionSpec& o : featureOptions())
        table.push_back(std::move(o));
    const ParseOutcome parsed = parseOptions(table, args);
    // Without arguments the parser has failed and its error text is shown; operands are refused,
    // as everything is given by options.
    if (!parsed.arguments || !parsed.arguments->operands.empty()) {
        std::cerr << "rigwell-rxsim: "
                  << (parsed.arguments ? "unexpected argument \"" + parsed.arguments->operands.front() + '"' : parsed.error)
                  << "\nTry 'rigwell-rxsim --help' for more information.\n";
        return 2;
    }
    if (parsed.arguments->help) {
        printUsage(std::cout);
        return 0;
    }
    for (const GivenOption& option : parsed.arguments->options) {
        // Looked for in a pass of its own, so that asking for the version succeeds even beside a
        // bad value elsewhere. A version option with a value is left to takeOption().
        if (option.name == "version" && option.values.empty()) {
            std::cout << "rigwell-rxsim " << RIGWELL_VERSION << '\n';
            return 0;
        }
    }
    for (const GivenOption& option : parsed.arguments->options) {
        if (!takeOption(option, behaviour, device)) {
            std::cerr << "rigwell-rxsim: bad value in --" << option.name << '='
                      << (option.values.empty() ? std::string() : option.values.front())
                      << "\nTry 'rigwell-rxsim --help' for more information.\n";
            return 2;
        }
    }

    SimLine line;
    std::string error;
    // A listening port wins over a device, and a device over the pseudo-terminal that is the
    // default.
    const bool opened = listenPort > 0 ? line.listenRfc2217(listenPort, error)
                        : device.empty()   ? line.openPseudoTerminal(error)
                                           : line.openDevice(device, error);
    if (!opened) {
        std::cerr << "rigwell-rxsim: " << error << '\n';
        return 1;
    }
    // std::endl flushes the path at once. Whoever started the simulator through a pipe waits for
    // this line before opening the device, and a buffered line would keep them waiting.
    std::cout << line.path() << std::endl;
    // Keeps a reference to the line, which therefore has to be declared first and outlive it.
    SimReceiver receiver(line, behaviour);
    receiver.log("receiver on " + line.path());
    return receiver.run();
}

}  // namespace

int main(int argc, char** argv)
{
    return rigwell::runGuarded("rigwell-rxsim", std::cerr, [&] { return runSimulator(argc, argv); });
}
