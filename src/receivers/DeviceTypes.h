#pragma once

#include "receivers/DeviceType.h"

#include <array>
#include <span>
#include <string>
#include <optional>
#include <string_view>

namespace rigwell {

struct ReceiverIdentity;

// One row of the known device types.
struct DeviceTypeInfo {
    DeviceType code;
    std::array<std::string_view, 2> products;  // exact product texts; empty entries unused
    std::string_view name;                     // shown after "For:" on the File page
    DeviceType ruleSet;                        // the device type whose capability rules apply
};

// Every known device type, in ascending code order.
std::span<const DeviceTypeInfo> knownDeviceTypes();

// The known row of a code, or nullptr for an unlisted code.
const DeviceTypeInfo* findDeviceType(DeviceType code);

// Whole-string, case-sensitive match against the product texts; kAnyReceiver when none matches.
DeviceType deviceTypeOfProduct(std::string_view product);

// "Any Receiver" for 0 and for every unlisted code.
std::string_view deviceTypeName(DeviceType code);

// The rule set code of a device type; 0 for unlisted codes.
DeviceType ruleSetOf(DeviceType code);

// Firmware rules. The forms taking a device type are for identification, which asks them on the
// product just parsed (identity.productDeviceType()) before the identified flag is set; the forms
// taking only the identity use identity.currentDeviceType().

// Device type 1 needs firmware 2.21 or later (compared in single precision); 7 never supports
// application files; every other type does.
bool supportsApplicationFiles(DeviceType type, std::string_view firmwareText);
bool supportsApplicationFiles(const ReceiverIdentity& identity);

// Z3x to Z9x firmware versions 3.1 to 3.19 are refused.
bool firmwareRefused(DeviceType type, std::string_view firmwareVersion);
bool firmwareRefused(const ReceiverIdentity& identity);

// The one message shown for a refused firmware version.
std::string firmwareRefusedMessage(std::string_view firmwareVersion);

// The antenna type id of the antenna built into receivers of the type (device types 9, 10, 11, 13,
// 17, 22 and 52), or nothing.
std::optional<int> ownAntennaType(DeviceType type);

// Device type 1 firmware dated before 10/30 (second firmware field "mm/dd/yy") reports port
// numbers one too high.
bool portNumbersNeedShift(DeviceType type, std::string_view firmwareText);
bool portNumbersNeedShift(const ReceiverIdentity& identity);

// Whether the receiver takes file and reset requests only after the authentication handshake:
// device types 11, 15 to 20, 22, 23, 25, 32 to 37, 45, 50, 52 and 58 with a firmware version below
// 1 or at least 3.3; device type 0 when the number after the first "/" of the firmware text
// (without "/", the number at its start) is from 6 to 77.
bool needsAuthentication(const ReceiverIdentity& identity);

// A file operation result outside 1 to 5 is a refusal from device type 2; from every other receiver
// it counts as no answer.
bool unknownFileResultIsRefusal(DeviceType type);

// Device-type sets that the pages, the report and the text form ask about, each named once.
// The General Controls record holds per-signal tracking settings (GPS L1, L2, L2CS, L5 and GLONASS;
// byte 9 is the GPS L2 tracking type), and a GLONASS SV Enable record is reported.
bool tracksPerSignal(DeviceType type);
// The Q Series names its serial ports "A-1", "B-1" and "B-2".
bool portsNamedByLetter(DeviceType type);
// The Z receivers (Z3x to Z9x) whose fourth port is the internal radio.
bool hasInternalRadio(DeviceType type);
// The RTCM Input page offers the DGPS/RTK separation range (device types 0 to 6).
bool takesSeparationRange(DeviceType type);

// When portNumbersNeedShift(type, identity.firmwareText) holds, lowers the port number (the first
// digit of the input port text) by one in the input and output port texts. True when a text changed.
bool applyPortNumberShift(ReceiverIdentity& identity, DeviceType type);

}  // namespace rigwell
