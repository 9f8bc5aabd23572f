#include "comm/Connector.h"

#include "comm/ExchangeEngine.h"
#include "comm/Frame.h"
#include "comm/IdentificationParser.h"
#include "comm/SerialLink.h"
#include "receivers/ReceiverIdentity.h"

namespace rigwell {

namespace {

constexpr const char* kUnexpectedData =
    "Unexpected data received.\n\n"
    "Consistent communication is not possible if the receiver port is being\n"
    "used to output other data. Retry the operation, or to ensure success,\n"
    "turn the output off or use a different receiver port.\n\n";
constexpr const char* kNoResponse =
    "No response from receiver.\n\n"
    "Check the receiver is powered up and connected to the selected\n"
    "computer port, then retry this operation.\n\n";
constexpr const char* kBluetoothHint = "Make sure your Bluetooth adapter is still connected. \n\n";
constexpr const char* kSeeHelp = "See the help topic \"Communication Errors\" for more details.";

}  // namespace

Connector::Connector(SerialLink& link, ExchangeEngine& engine, ReceiverIdentity& identity)
    : link_(link), engine_(engine), identity_(identity)
{
}

int Connector::connect()
{
    // The receiver on the port now is identified anew; an earlier identification does not carry over.
    identity_.identified = false;
    // With no attempt under way there is nothing to wait for; the message has been shown, so 10 is
    // posted and the owner still gets its ending.
    if (!startAttempt()) {
        engine_.postExchangeEnded(exchange::kReported);
        return exchange::kReported;
    }
    return engine_.runExchange(exchange::kRequestTimeoutMs, true);
}

bool Connector::startAttempt()
{
    const int slot = link_.currentSlot();
    // A line without a break (raw TCP) is asked at once, as a Bluetooth link is.
    if (!link_.currentCarriesBreak() || (link_.bluetoothMode() && link_.answeredWithoutBreak(slot))) {
        sendIdentificationRequest();
    } else {
        const PortSettings kept = link_.portSettings(slot);
        // A device that went away has been reported by the link, once.
        if (!link_.setPortSettings(slot, PortSettings{})) {
            if (!link_.portWentAway())
                link_.showCommMessage("Couldn't set port parameters.", false);
            return false;
        }
        if (!link_.sendBreak()) {
            if (link_.portWentAway())
                return false;
            link_.showCommMessage("Couldn't set port break state.", false);
            link_.setPortSettings(slot, kept);
            return false;
        }
    }
    connectInProgress_ = true;
    return true;
}

void Connector::sendIdentificationRequest()
{
    link_.writeBytes(Frame::build(packet::kIdentificationRequest));
    requestSent_ = true;
}

bool Connector::nextAttempt()
{
    if (!link_.currentCarriesBreak()) {
        if (requestResent_)
            return fail();
        requestResent_ = true;
        sendIdentificationRequest();
        return true;
    }
    if (link_.bluetoothMode()) {
        if (!requestResent_) {
            requestResent_ = true;
            sendIdentificationRequest();
            return true;
        }
        bluetoothHint_ = true;
        requestSent_ = false;
        link_.setBluetoothMode(false);
    } else if (!breakDone_) {
        if (requestSent_)
            return fail();
        breakDone_ = true;
    } else {
        if (requestSent_ || bluetoothHint_)
            return fail();
        sendIdentificationRequest();
        return true;
    }
    if (startAttempt())
        return true;
    clearFlags();
    return false;
}

bool Connector::fail()
{
    // The engine clears the received mark before each wait, so the choice of text depends on the
    // last wait only.
    std::string text = link_.dataReceived() ? kUnexpectedData : kNoResponse;
    if (!link_.dataReceived() && bluetoothHint_)
        text += kBluetoothHint;
    text += kSeeHelp;
    link_.showCommMessage(text, false);
    clearFlags();
    return false;
}

void Connector::connectSucceeded()
{
    // Without a break there is nothing to learn: the next connect asks first again.
    if (!link_.currentCarriesBreak()) {
        clearFlags();
        link_.notifyPortChanged();
        return;
    }
    link_.setBluetoothMode(requestSent_);
    link_.setAnsweredWithoutBreak(link_.currentSlot(), requestSent_);
    clearFlags();
    link_.notifyPortChanged();
}

void Connector::clearFlags()
{
    requestSent_ = false;
    bluetoothHint_ = false;
    requestResent_ = false;
    breakDone_ = false;
    connectInProgress_ = false;
}

int Connector::takeIdentification(const std::uint8_t* payload, std::size_t n)
{
    const IdentificationParse parsed = IdentificationParser::parse(payload, n, identity_);
    if (parsed.refusal != 0)
        return parsed.refusal;
    if (parsed.portFollows) {
        const int slot = link_.currentSlot();
        PortSettings settings = link_.portSettings(slot);
        // Only speed and parity come from the reply; the slot's other settings stay as they are.
        settings.baudCode = identity_.portBaudCode;
        settings.parity = identity_.portParityCode;
        if (!link_.setPortSettings(slot, settings))
            return identification::kPortSettingsRefused;
    }
    // Set last: while connecting, the engine ignores results other than 10 until this is true, so
    // a refused reply or port setting cannot count as a connect.
    identity_.identified = true;
    return 0;
}

void Connector::reportRefusal(int code)
{
    link_.showCommMessage(IdentificationParser::refusalText(code, identity_), false);
}

}  // namespace rigwell
