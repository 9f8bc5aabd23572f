#pragma once

#include <ctime>

namespace rigwell {

// When the program was built (seconds since 1970, UTC): it stands in for the program file's time in
// the About box. Defined in a generated source file, so that a new time stamp recompiles one file.
std::time_t buildEpoch();

}  // namespace rigwell
