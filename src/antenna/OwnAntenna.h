#pragma once

#include <optional>

namespace rigwell {

// The antenna the pages lock the choice to: the receiver's own (ownAntennaType), unless the
// program runs for internal use.
std::optional<int> lockedAntenna(int deviceType, bool internalOnly);

// Half away from zero, as the antenna pages round values into records.
long roundHalfAway(double value);

}  // namespace rigwell
