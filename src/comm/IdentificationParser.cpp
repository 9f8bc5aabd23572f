/*
 * Turns the text of an identification reply into a filled identity, a refusal code and a decision
 * on whether the computer's port follows. The parser scans the payload for known keywords, cuts
 * out each item and hands it to the identity or to a helper that splits it into numbered fields.
 * What the items reveal beyond the identity is gathered on the side and judged only after the
 * whole payload has been scanned. A refused reply skips the port number shift but keeps what was
 * read, because the refusal text may need the firmware version.
 */
#include "comm/IdentificationParser.h"

#include "receivers/DeviceTypes.h"
#include "receivers/ReceiverIdentity.h"
#include "receivers/VersionNumbers.h"

#include <array>
#include <vector>

namespace rigwell {

namespace {

constexpr std::string_view kProduct = "PRODUCT,";
constexpr std::string_view kPort = "PORT,";
constexpr std::string_view kVersion = "VERSION,";
constexpr std::string_view kComm = "COMM,";

// Keeps empty fields, since fields are known by position: "a,,b" gives three and an empty text
// gives one. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> splitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        text.remove_prefix(comma + 1);
    }
}

// Fields count from 1. A missing one reads as empty, so items cut short need no length checks in
// the helpers.
std::string_view field(const std::vector<std::string_view>& fields, std::size_t number)
{
    return number >= 1 && number <= fields.size() ? fields[number - 1] : std::string_view();
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct ItemResults {
    bool portItem = false;
    bool portHasT = false;
    bool commSpeaksDcol = false;
};

void takePort(std::string_view text, ReceiverIdentity& identity, ItemResults& results)
{
    const auto fields = splitFields(text);
    int portNumber = 1;
    // The first digit in field 1 counts from zero, so "0" becomes port 1 and "3" port 4. Without a
    // digit the port stays 1.
    for (char c : field(fields, 1)) {
        if (c >= '0' && c <= '9') {
            portNumber = c - '0' + 1;
            break;
        }
    }
    const std::string_view parity = field(fields, 6);
    std::string tail = ",";
    if (!parity.empty())
        tail += lower(parity.front());
    tail += ',';
    tail += field(fields, 4);
    tail += ',';
    tail += field(fields, 5);
    const std::string head = "PORT" + std::to_string(portNumber) + ":";
    // Both texts share the parity, data and stop fields and differ only in the rate. Fields
    // "0,38400,38400,8,1,NONE" give "PORT1:38400,n,8,1" for each.
    identity.setInputPortText(head + std::string(field(fields, 2)) + tail);
    identity.setOutputPortText(head + std::string(field(fields, 3)) + tail);
    identity.portBaudCode = IdentificationParser::baudCodeOfRate(field(fields, 2));
    // Only a capital N or O is recognised here; any other parity text, an empty one included,
    // becomes code 2, even.
    identity.portParityCode = parity.starts_with('N') ? 0 : parity.starts_with('O') ? 1 : 2;
    results.portItem = true;
    results.portHasT = field(fields, 7).find('T') != std::string_view::npos;
}

void takeVersion(std::string_view text, ReceiverIdentity& identity)
{
    const auto fields = splitFields(text);
    identity.setFirmwareText(std::string(field(fields, 1)) + " " + std::string(field(fields, 2)));
    identity.setBootText(std::string(field(fields, 3)) + " " + std::string(field(fields, 4)));
    identity.setFirmwareVersion(field(fields, 1));
}

}  // namespace

std::uint8_t IdentificationParser::baudCodeOfRate(std::string_view text)
{
    struct Rate {
        int rate;
        std::uint8_t code;
    };
    static constexpr std::array<Rate, 15> kRates = {{
        {110, 101}, {300, 8}, {600, 9}, {1200, 10}, {2400, 1}, {4800, 2}, {14400, 103}, {19200, 4},
        {28800, 104}, {38400, 5}, {56000, 105}, {57600, 6}, {115200, 7}, {128000, 106}, {256000, 107},
    }};
    // 9600 has no row of its own because its code, 0, is also the fallback.
    const int rate = leadingInteger(text);
    for (const auto& r : kRates)
        if (r.rate == rate)
            return r.code;
    return 0;
}

IdentificationParse IdentificationParser::parse(const std::uint8_t* payload, std::size_t n, ReceiverIdentity& identity)
{
    // A new identification starts from nothing, so that a reply missing an item cannot inherit the
    // texts of an earlier receiver.
    identity = ReceiverIdentity{};
    IdentificationParse result;
    if (n == 0 || payload == nullptr) {
        result.refusal = identification::kInvalid;
        return result;
    }
    const std::string_view text(reinterpret_cast<const char*>(payload), n);
    ItemResults items;
    int counted = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        std::string_view keyword;
        for (std::string_view k : {kProduct, kPort, kVersion, kComm})
            if (rest.starts_with(k))
                keyword = k;
        // Moving on by one byte skips unknown items and stray text, so a keyword is found wherever
        // it begins and not just after a ";".
        if (keyword.empty()) {
            ++at;
            continue;
        }
        const std::size_t end = rest.find(';');
        // The end is counted from the keyword's start, so the keyword's length comes off: in
        // "COMM,DCOL;" the ";" is at 9, and 9 - 5 leaves the four characters "DCOL".
        const std::string_view item = rest.substr(keyword.size(), end == std::string_view::npos ? std::string_view::npos
                                                                                                 : end - keyword.size());
        ++counted;
        if (keyword == kProduct) {
            identity.setProduct(item);
        } else if (keyword == kPort) {
            takePort(item, identity, items);
        } else if (keyword == kVersion) {
            takeVersion(item, identity);
        } else {
            identity.setProtocolsText(item);
            items.commSpeaksDcol = item.starts_with("DCOL");
        }
        // Jumping past the whole item keeps keywords inside its text from being taken as items of
        // their own.
        at = end == std::string_view::npos ? text.size() : at + end + 1;
    }

    const DeviceType type = identity.productDeviceType();
    // The first matching test decides the code, so the order matters. Monitor mode comes before
    // the item count, so such a reply with fewer than four items is reported as 23 and not as 20.
    if (counted > 0 && identity.product.find("-MONITOR") != std::string::npos)
        result.refusal = identification::kMonitorMode;
    else if (counted != 4)
        result.refusal = identification::kInvalid;
    else if (!items.commSpeaksDcol)
        result.refusal = identification::kNoApplicationFileProtocol;
    else if (!supportsApplicationFiles(type, identity.firmwareText))
        result.refusal = identification::kUnsupported;
    else if (firmwareRefused(type, identity.firmwareVersion))
        result.refusal = identification::kFirmwareRefused;
    if (result.refusal != 0)
        return result;
    applyPortNumberShift(identity, type);
    // Reached only by accepted replies, so a refused receiver never makes the computer's port
    // change.
    result.portFollows = items.portItem && !items.portHasT;
    return result;
}

std::string IdentificationParser::refusalText(int code, const ReceiverIdentity& identity)
{
    // Code 17 is not among those parse sets. The firmware message needs the identity filled by the
    // parse that gave the code; an unlisted code gives an empty text.
    switch (code) {
    case identification::kPortSettingsRefused:
        return "Couldn't set port parameters.";
    case identification::kInvalid:
        return "Invalid receiver identification string.";
    case identification::kUnsupported:
        return "Unsupported receiver.";
    case identification::kNoApplicationFileProtocol:
        return "The attached receiver does not support the AFI protocol.";
    case identification::kMonitorMode:
        return "The receiver is currently in monitor mode, and Rigwell cannot configure a receiver in monitor mode.\n"
               "Please power cycle the receiver so it will run the application firmware, and try again.";
    case identification::kFirmwareRefused:
        return firmwareRefusedMessage(identity.firmwareVersion);
    default:
        return {};
    }
}

}  // namespace rigwell
