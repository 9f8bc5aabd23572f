// The receiver's identification: the reply 0x6E after a break, or when asked with 0x6F.
#include "SimFeature.h"
#include "SimReceiver.h"

#include "comm/Frame.h"

#include <optional>

namespace rigwell::rxsim {

namespace {

// Breaks and identification requests both end in answer(); the options only change the fields that
// text() puts together.
class SimIdentification : public SimFeature {
public:
    std::string usage() const override
    {
        return "  --product=TEXT     PRODUCT item (default Z60)\n"
               "  --version=F1,F2,F3,F4  VERSION fields (default 3.30,01/02/20,1.10,03/04/19)\n"
               "  --port=F1,...,F7   PORT fields: index, input baud, output baud, data bits, stop bits,\n"
               "                     parity, flags (default 0,9600,9600,8,1,N,)\n"
               "  --comm=TEXT        COMM item (default DCOL,NMEA)\n"
               "  --reply=TEXT       the whole identification text instead of the four items\n"
               "  --monitor          report the product in monitor mode (PRODUCT-MONITOR)\n"
               "  --requests-only    ignore breaks, answer identification requests (like Bluetooth)\n";
    }

    bool takeOption(const std::string& arg) override
    {
        // An option counts only with its equals sign, so a bare "--port" falls through to false
        // and stays free for other features.
        if (auto v = value(arg, "--product"))
            product_ = *v;
        else if (auto v2 = value(arg, "--version"))
            version_ = *v2;
        else if (auto v3 = value(arg, "--port"))
            port_ = *v3;
        else if (auto v4 = value(arg, "--comm"))
            comm_ = *v4;
        else if (auto v5 = value(arg, "--reply"))
            reply_ = *v5;
        else if (arg == "--monitor")
            monitor_ = true;
        else if (arg == "--requests-only")
            requestsOnly_ = true;
        else
            return false;
        return true;
    }

    bool handleBreak(SimReceiver& rx) override
    {
        // Returning true without an answer consumes the break, so no later feature gets to handle
        // it.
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
    // Gives what follows "name=", which may be empty: "--comm=" yields an empty string, not
    // nullopt, and so clears the item.
    static std::optional<std::string> value(const std::string& arg, const std::string& name)
    {
        if (arg.compare(0, name.size() + 1, name + "=") == 0)
            return arg.substr(name.size() + 1);
        return std::nullopt;
    }

    std::string text() const
    {
        // The optional tells "not given" from "given empty", so "--reply=" replaces the items with
        // an empty text.
        if (reply_)
            return *reply_;
        return "PRODUCT," + product_ + (monitor_ ? "-MONITOR" : "") + ";PORT," + port_ + ";VERSION," + version_ +
               ";COMM," + comm_ + ";";
    }

    void answer(SimReceiver& rx)
    {
        // The text is fixed now and copied into the task, which the loop runs after this call has
        // returned; rx is held by reference and must outlive the task.
        const std::string reply = text();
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

// Adds the feature during static initialization; the order relative to registrations in other
// source files is not specified, so features must not depend on it.
const SimFeatureRegistration registration(std::make_unique<SimIdentification>());

}  // namespace

}  // namespace rigwell::rxsim
