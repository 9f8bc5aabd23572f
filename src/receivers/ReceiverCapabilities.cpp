#include "receivers/ReceiverCapabilities.h"

#include "receivers/DeviceTypes.h"
#include "receivers/RuleSetCapabilities.h"

#include <utility>

namespace rigwell {

namespace {
constexpr int kFileStorage = 0;
constexpr int kGeneralControls = 1;
constexpr int kOutputMessage = 7;
constexpr int kOutputPortOption = 1;
constexpr int kSerialPort = 2;
constexpr int kDataLogging = 5;
constexpr int kReceiverMode = 38;
}  // namespace

bool ReceiverCapabilities::serialPortOffered(int port) const
{
    return allows(kSerialPort, 0, port, kAny, kAny);
}

bool ReceiverCapabilities::baudRateOffered(int code, int port) const
{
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
    return allows(kGeneralControls, static_cast<int>(GeneralRow::MeasurementRate), code, kAny, kAny);
}

bool ReceiverCapabilities::fileStoringAllowed() const
{
    return allowsRecord(kFileStorage);
}

bool ReceiverCapabilities::outputPortAllowed(int port, int messageType) const
{
    return allows(kOutputMessage, kOutputPortOption, port, messageType, kAny);
}

bool ReceiverCapabilities::powerUpFileAllowed() const
{
    return allows(kFileStorage, 0, 2, kAny, kAny);
}

std::unique_ptr<ReceiverCapabilities> makeCapabilities(DeviceType type, InternalOnlyQuery internalOnly)
{
    return std::make_unique<RuleSetCapabilities>(ruleSetOf(type), type, std::move(internalOnly));
}

}  // namespace rigwell
