#include "receivers/DeviceTypes.h"

#include "receivers/ReceiverIdentity.h"
#include "receivers/VersionNumbers.h"

#include <algorithm>

namespace rigwell {

namespace {

constexpr std::string_view kAnyReceiverName = "Any Receiver";

// A row without products, such as 19, can be reached by its code but not from a product text.
// Where ruleSet differs from code, capability questions use the other type's rules: 32 uses those
// of 17, and 3 those of Any Receiver. A row with one product leaves its second slot empty.
constexpr DeviceTypeInfo kDeviceTypes[] = {
    {0, {}, kAnyReceiverName, 0},
    {1, {"K50"}, "K50", 1},
    {2, {"K20"}, "K20", 2},
    {3, {"K10"}, "K10", 0},
    {4, {"K40"}, "K40", 4},
    {5, {"K30"}, "K30", 5},
    {6, {"QSERIES"}, "Q Series (Q1/Q2/Q3)", 6},
    {7, {"W1"}, "W1", 7},
    {8, {"H10"}, "H10", 8},
    {9, {"H20"}, "H20", 9},
    {10, {"Q40"}, "Q40", 10},
    {11, {"Q50"}, "Q50", 11},
    {12, {"H30"}, "H30", 12},
    {13, {"H40"}, "H40", 13},
    {14, {"OB5"}, "OB5", 14},
    {15, {"Z40", "Z50"}, "Z5x", 15},
    {17, {"Z20"}, "Z2x", 17},
    {18, {"Z10"}, "Z10", 18},
    {19, {}, "Z5x", 15},
    {20, {"Z60"}, "Z6x", 20},
    {22, {"Z90"}, "Z9x", 22},
    {23, {"Z30"}, "Z3x", 23},
    {25, {"Z30H"}, "Z3xH", 25},
    {32, {"Z21"}, "Z2x", 17},
    {33, {"Z91"}, "Z9x", 22},
    {34, {"Z31"}, "Z3x", 23},
    {35, {"Z31H"}, "Z3xH", 25},
    {36, {"Z41", "Z51"}, "Z5x", 15},
    {37, {"Z61"}, "Z6x", 20},
    {45, {"Z71", "Z72"}, "Z7x", 45},
    {50, {"Z92"}, "Z9x", 22},
    {52, {"Q52"}, "Q52", 52},
    {58, {"Z62"}, "Z6x", 20},
};

// The Z3x, Z3xH, Z5x, Z6x and Z9x codes a product text can give.
constexpr DeviceType kFirmwareCheckedTypes[] = {15, 20, 22, 23, 25, 33, 34, 35, 36, 37, 50, 58};

}  // namespace

std::span<const DeviceTypeInfo> knownDeviceTypes()
{
    return kDeviceTypes;
}

const DeviceTypeInfo* findDeviceType(DeviceType code)
{
    for (const DeviceTypeInfo& info : kDeviceTypes) {
        if (info.code == code)
            return &info;
    }
    return nullptr;
}

DeviceType deviceTypeOfProduct(std::string_view product)
{
    // An empty text is settled here, before it can be compared with the empty unused product
    // slots.
    if (product.empty())
        return kAnyReceiver;
    for (const DeviceTypeInfo& info : kDeviceTypes) {
        for (std::string_view known : info.products) {
            if (known == product)
                return info.code;
        }
    }
    return kAnyReceiver;
}

std::string_view deviceTypeName(DeviceType code)
{
    const DeviceTypeInfo* info = findDeviceType(code);
    return info ? info->name : kAnyReceiverName;
}

bool tracksPerSignal(DeviceType type)
{
    static constexpr DeviceType kTypes[] = {0, 11, 15, 20, 22, 23, 25, 33, 34, 35, 36, 37, 50, 52, 58};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

bool portsNamedByLetter(DeviceType type)
{
    return type == 6;
}

bool hasInternalRadio(DeviceType type)
{
    return std::find(std::begin(kFirmwareCheckedTypes), std::end(kFirmwareCheckedTypes), type) !=
           std::end(kFirmwareCheckedTypes);
}

bool takesSeparationRange(DeviceType type)
{
    return type >= 0 && type <= 6;
}

DeviceType ruleSetOf(DeviceType code)
{
    const DeviceTypeInfo* info = findDeviceType(code);
    return info ? info->ruleSet : 0;
}

bool supportsApplicationFiles(DeviceType type, std::string_view firmwareText)
{
    if (type == 7)
        return false;
    // Narrowing a double 2.21 gives the same float as 2.21F. Compared in double precision, the two
    // could differ by a rounding error and the lowest accepted version might fail.
    if (type == 1)
        return static_cast<float>(firmwareValue(firmwareText)) >= 2.21F;
    return true;
}

bool supportsApplicationFiles(const ReceiverIdentity& identity)
{
    return supportsApplicationFiles(identity.currentDeviceType(), identity.firmwareText);
}

bool firmwareRefused(DeviceType type, std::string_view firmwareVersion)
{
    if (std::find(std::begin(kFirmwareCheckedTypes), std::end(kFirmwareCheckedTypes), type)
        == std::end(kFirmwareCheckedTypes))
        return false;
    double value = firmwareValue(firmwareVersion);
    // Firmware 3.15 is refused, while 3.05 and 3.2 are not.
    return value >= 3.1 && value <= 3.19;
}

bool firmwareRefused(const ReceiverIdentity& identity)
{
    return firmwareRefused(identity.currentDeviceType(), identity.firmwareVersion);
}

std::string firmwareRefusedMessage(std::string_view firmwareVersion)
{
    std::string message = "This version of Rigwell does not work with Z3x-Z6x or Z90 receivers that have firmware version ";
    message += firmwareVersion;
    message += " loaded.\n";
    message += "Please upgrade your receiver to the latest recommended firmware newer than 3.1x (for example: 3.20).\n";
    message += "(If you absolutely must use this version of firmware, then use the Any receiver option within Rigwell v6.0.3.)";
    return message;
}

namespace {

bool authenticatingType(DeviceType type)
{
    return type == 11 || (type >= 15 && type <= 20) || type == 22 || type == 23 || type == 25 ||
           (type >= 32 && type <= 37) || type == 45 || type == 50 || type == 52 || type == 58;
}

}  // namespace

bool needsAuthentication(const ReceiverIdentity& identity)
{
    const DeviceType type = identity.currentDeviceType();
    if (authenticatingType(type)) {
        const double version = firmwareValue(identity.firmwareVersion);
        // Versions from 1.0 up to but not including 3.3 need no handshake: 3.2 gives false, 0.9
        // and 3.3 give true.
        return version < 1.0 || version >= 3.3;
    }
    // With no specific type to go by, the firmware text decides: "5/12" gives 12 and so true, a
    // plain "5" gives 5 and so false.
    if (type == kAnyReceiver) {
        const std::string_view text = identity.firmwareText;
        const std::size_t slash = text.find('/');
        const int number = leadingInteger(slash == std::string_view::npos ? text : text.substr(slash + 1));
        return number >= 6 && number <= 77;
    }
    return false;
}

bool unknownFileResultIsRefusal(DeviceType type)
{
    return type == 2;
}

bool portNumbersNeedShift(DeviceType type, std::string_view firmwareText)
{
    if (type != 1)
        return false;
    std::size_t blank = firmwareText.find(' ');
    std::size_t slash = firmwareText.find('/');
    // The blank ends the first field and the slash ends the month, so both must be present with
    // text before them; otherwise the ports are taken as correct.
    if (blank == std::string_view::npos || blank == 0 || slash == std::string_view::npos || slash == 0)
        return false;
    int month = leadingInteger(firmwareText.substr(blank + 1));
    int day = leadingInteger(firmwareText.substr(slash + 1));
    // For "2.10 10/29/97" the month is 10 and the day 29, so the ports need the shift; with 10/30
    // or 11/05 they do not. The year is not looked at.
    return month < 10 || (month == 10 && day < 30);
}

bool portNumbersNeedShift(const ReceiverIdentity& identity)
{
    return portNumbersNeedShift(identity.currentDeviceType(), identity.firmwareText);
}

bool applyPortNumberShift(ReceiverIdentity& identity, DeviceType type)
{
    // The identity is changed in place while its firmware text stays the same, so a second call
    // would lower the number again: PORT3 becomes PORT2, then PORT1. Call this once for each
    // parsed identity.
    if (!portNumbersNeedShift(type, identity.firmwareText))
        return false;
    std::size_t digit = identity.inputPortText.find_first_of("0123456789");
    if (digit == std::string::npos || digit == 0)
        return false;
    --identity.inputPortText[digit];
    // The output text has the same "PORT<n>:" head; a shorter one is left alone.
    if (digit < identity.outputPortText.size())
        --identity.outputPortText[digit];
    return true;
}

std::optional<int> ownAntennaType(DeviceType type)
{
    switch (type) {
    case 10: return 121;
    case 11:
    case 52: return 187;
    case 22: return 186;
    case 9:
    case 13:
    case 17: return 97;
    default: return std::nullopt;
    }
}

}  // namespace rigwell
