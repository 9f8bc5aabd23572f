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
}  // namespace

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

bool ReceiverCapabilities::svSlotListed(int recordType, int slot) const
{
    return allows(recordType, 0, slot, kAny, kAny);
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
