#include "receivers/ReceiverCapabilities.h"

#include "receivers/DeviceTypes.h"
#include "receivers/RuleSetCapabilities.h"

#include <utility>

namespace rigwell {

std::unique_ptr<ReceiverCapabilities> makeCapabilities(DeviceType type, InternalOnlyQuery internalOnly)
{
    return std::make_unique<RuleSetCapabilities>(ruleSetOf(type), type, std::move(internalOnly));
}

}  // namespace rigwell
