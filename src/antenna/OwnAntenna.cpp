#include "antenna/OwnAntenna.h"

#include "receivers/DeviceTypes.h"

#include <cmath>

namespace rigwell {

std::optional<int> lockedAntenna(int deviceType, bool internalOnly)
{
    return internalOnly ? std::nullopt : ownAntennaType(static_cast<DeviceType>(deviceType));
}

long roundHalfAway(double value)
{
    return std::lround(value);  // lround rounds halves away from zero
}

}  // namespace rigwell
