// The receiver's identification: the reply 0x6E after a break, or when asked with 0x6F.
#include "SimFeature.h"
#include "SimReceiver.h"

#include "comm/Frame.h"

#include <optional>

namespace rigwell::rxsim {

namespace {

// Keeps the four items as separate texts, each with its own option, and joins them only when an
// answer is due. A break and a request frame both end in answer(), so the two ways of asking get
// the same reply.
class SimIdentification : public SimFeature {
public:
    std::vector<OptionSpec> options() const override
    {
        return {{"product", "TEXT", "PRODUCT item (default Z60)"},
                {"version", "F1,F2,F3,F4",
                 "VERSION fields (default 3.30,01/02/20,1.10,03/04/19); --version alone shows the simulator's version "
                 "and ends",
                 1, true},
                {"port", "F1,...,F7",
                 "PORT fields: index, input baud, output baud, data bits, stop bits, parity, flags (default "
                 "0,9600,9600,8,1,N,)"},
                {"comm", "TEXT", "COMM item (default DCOL,NMEA)"},
                {"reply", "TEXT", "the whole identification text instead of the four items"},
                {"monitor", "", "report the product in monitor mode (PRODUCT-MONITOR)"},
                {"requests-only", "", "ignore breaks, answer identification requests (like Bluetooth)"}};
    }

    // Values are stored as given, with no check of their fields, so only a name that is not listed
    // here returns false.
    bool takeOption(const std::string& name, const std::string& value) override
    {
        if (name == "product")
            product_ = value;
        else if (name == "version")
            version_ = value;
        else if (name == "port")
            port_ = value;
        else if (name == "comm")
            comm_ = value;
        else if (name == "reply")
            reply_ = value;
        else if (name == "monitor")
            monitor_ = true;
        else if (name == "requests-only")
            requestsOnly_ = true;
        else
            return false;
        return true;
    }

    bool handleBreak(SimReceiver& rx) override
    {
        // Returning true without an answer still claims the break, so no later feature answers it
        // either.
        if (requestsOnly_)
            return true;
        answer(rx);
        return true;
    }

    bool handleFrame(SimReceiver& rx, std::uint8_t type, const std::vector<std::uint8_t>&) override
    {
        if (type != packet::kIdentificationRequest)
            return false;
        answer(rx);
        return true;
    }

private:
    std::string text() const
    {
        // Tests whether a reply was set, not whether it has text; once set, the item options and
        // monitor no longer matter.
        if (reply_)
            return *reply_;
        // With the defaults and monitor set this gives
        // "PRODUCT,Z60-MONITOR;PORT,0,9600,9600,8,1,N,;VERSION,3.30,01/02/20,1.10,03/04/19;COMM,DCOL,NMEA;".
        return "PRODUCT," + product_ + (monitor_ ? "-MONITOR" : "") + ";PORT," + port_ + ";VERSION," + version_ +
               ";COMM," + comm_ + ";";
    }

    void answer(SimReceiver& rx)
    {
        const std::string reply = text();
        // The task runs from the receiver's loop after this method has returned, so it holds its
        // own copy of the text. The receiver is held by reference, which works because its own
        // timer list keeps the task.
        rx.after(rx.behaviour().replyDelayMs, [&rx, reply] { rx.sendFrame(packet::kIdentificationReply, reply); });
    }

    std::string product_ = "Z60";
    std::string version_ = "3.30,01/02/20,1.10,03/04/19";
    std::string port_ = "0,9600,9600,8,1,N,";
    std::string comm_ = "DCOL,NMEA";
    std::optional<std::string> reply_;
    bool monitor_ = false;
    bool requestsOnly_ = false;
};

// Runs during static initialisation, before main; the order relative to features in other source
// files is not fixed by the language.
const SimFeatureRegistration registration(std::make_unique<SimIdentification>());

}  // namespace

}  // namespace rigwell::rxsim
