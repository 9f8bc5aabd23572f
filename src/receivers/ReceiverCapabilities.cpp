#include "receivers/ReceiverCapabilities.h"

#include "receivers/DeviceTypes.h"
#include "receivers/MessageType.h"
#include "receivers/RecordType.h"
#include "receivers/RuleSetCapabilities.h"

#include <utility>

namespace rigwell {

namespace {
using namespace recordtype;

constexpr int kOutputPortOption = 1;

// Option kinds of the Output Message record besides the port.
constexpr int kOutputMessageKind = 0;
constexpr int kOutputFrequencyKind = 2;
constexpr int kOutputOptionsKind = 4;  // argument 5 picks the list by message type: CMR, RTCM, RT17
constexpr int kGsofKind = 5;
constexpr int kBandwidthKind = 6;
// This 3 is passed as the value, while the 3 of kRtcmList goes into argument 5.
constexpr int kRtcmVersionValue = 3;

// Device Control record: devices (kind 0), states (kind 1; argument 5 = 0 power output, 2 1 PPS).
constexpr int kDeviceKind = 0;
constexpr int kDeviceStateKind = 1;
constexpr int kPowerOutputDevice = 0;
constexpr int kPpsDevice = 2;
}  // namespace

bool ReceiverCapabilities::serialPortOffered(int port) const
{
    return allows(kSerialPort, 0, port, kAny, kAny);
}

bool ReceiverCapabilities::baudRateOffered(int code, int port) const
{
    // The value place holds the baud rate code, so the port moves to argument 5; serialPortOffered
    // passes the port as the value.
    return allows(kSerialPort, 1, code, 0, port);
}

bool ReceiverCapabilities::ctsOffered(int port) const
{
    return allows(kSerialPort, 3, 1, 0, port);
}

bool ReceiverCapabilities::separateChannelsShown() const
{
    return allows(kSerialPort, 5, kAny, kAny, kAny);
}

bool ReceiverCapabilities::loggingRowShown(LoggingRow row) const
{
    // The enumerators are the option kinds themselves, so renumbering LoggingRow or LoggingRates
    // changes the question asked. Both enums number kinds of the same record.
    return allows(kDataLogging, static_cast<int>(row), kAny, kAny, kAny);
}

bool ReceiverCapabilities::loggingRateOffered(LoggingRates rates, int code) const
{
    return allows(kDataLogging, static_cast<int>(rates), code, kAny, kAny);
}

bool ReceiverCapabilities::autobaseShown() const
{
    return allows(kReceiverMode, 0, kAny, kAny, kAny);
}

bool ReceiverCapabilities::generalRowShown(GeneralRow row) const
{
    return allows(kGeneralControls, static_cast<int>(row), kAny, kAny, kAny);
}

bool ReceiverCapabilities::measurementRateOffered(int code) const
{
    // This is the kind of the Measurement Rate row too: generalRowShown asks it with kAny, this
    // method with one code.
    return allows(kGeneralControls, static_cast<int>(GeneralRow::MeasurementRate), code, kAny, kAny);
}

bool ReceiverCapabilities::fileStoringAllowed() const
{
    return allowsRecord(kFileStorage);
}

bool ReceiverCapabilities::outputPortAllowed(int port, int messageType) const
{
    // The message type is argument 4 here but argument 5 in outputFrequencyOffered.
    return allows(kOutputMessage, kOutputPortOption, port, messageType, kAny);
}

bool ReceiverCapabilities::outputMessageOffered(int messageTypeOrSentence) const
{
    return allows(kOutputMessage, kOutputMessageKind, messageTypeOrSentence, kAny, kAny);
}

bool ReceiverCapabilities::outputFrequencyOffered(int code, int subtype, int messageType) const
{
    return allows(kOutputMessage, kOutputFrequencyKind, code, subtype, messageType);
}

bool ReceiverCapabilities::cmrSubtypesShown() const
{
    return allows(kOutputMessage, kOutputOptionsKind, kAny, 0, messagetype::kCmr);
}

bool ReceiverCapabilities::cmrSubtypeOffered(int subtype) const
{
    return allows(kOutputMessage, kOutputOptionsKind, subtype, 0, messagetype::kCmr);
}

bool ReceiverCapabilities::rtcmVersionShown() const
{
    return allows(kOutputMessage, kOutputOptionsKind, kRtcmVersionValue, 0, messagetype::kRtcm);
}

bool ReceiverCapabilities::gsofSubtypeOffered(int subtype) const
{
    return allows(kOutputMessage, kGsofKind, subtype, kAny, kAny);
}

bool ReceiverCapabilities::bandwidthLimitOffered() const
{
    return allows(kOutputMessage, kBandwidthKind, kAny, kAny, kAny);
}

bool ReceiverCapabilities::rt17FlagShown(int bit) const
{
    return allows(kOutputMessage, kOutputOptionsKind, bit, 0, messagetype::kRt17);
}

bool ReceiverCapabilities::shortCanMessagesOffered() const
{
    return code_ == 10 || code_ == 11 || code_ == 20 || code_ == 52;
}

bool ReceiverCapabilities::deviceOffered(int device) const
{
    return allows(kDeviceControl, kDeviceKind, device, kAny, kAny);
}

bool ReceiverCapabilities::powerStateOffered(int state) const
{
    return allows(kDeviceControl, kDeviceStateKind, state, 0, kPowerOutputDevice);
}

bool ReceiverCapabilities::ppsSlopeOffered() const
{
    return allows(kDeviceControl, kDeviceStateKind, 0, 0, kPpsDevice);
}

bool ReceiverCapabilities::svSlotListed(int recordType, int slot) const
{
    // The caller supplies the record type because the GPS and GLONASS records are asked with the
    // same option kind.
    return allows(recordType, 0, slot, kAny, kAny);
}

bool ReceiverCapabilities::powerUpFileAllowed() const
{
    return allows(kFileStorage, 0, 2, kAny, kAny);
}

std::unique_ptr<ReceiverCapabilities> makeCapabilities(DeviceType type, InternalOnlyQuery internalOnly)
{
    // Rule set code and device type are both passed because they can differ: type 36 gets code 15
    // but keeps device type 36, and an unlisted type gets code 0.
    return std::make_unique<RuleSetCapabilities>(ruleSetOf(type), type, std::move(internalOnly));
}

}  // namespace rigwell
