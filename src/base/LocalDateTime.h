#pragma once

#include <cstdint>
#include <functional>

namespace rigwell {

// A local calendar time as the File Storage record and the file flows use it.
struct LocalDateTime {
    int year = 1900; // full year, e.g. 2024
    int month = 1;   // 1 to 12
    int day = 1;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Where "now" comes from; injected so that tests are deterministic.
using LocalClock = std::function<LocalDateTime()>;

// The system's current local time.
LocalDateTime systemLocalTime();

// The system's current time in UTC, in the same fields (records that the receiver reads in UTC).
LocalDateTime systemUtcTime();

// For a program whose output must not depend on when it ran (the help pictures of a reproducible
// build, the simulator they talk to): from now on the system's time is this one (seconds since 1970).
void fixSystemTime(std::int64_t secondsSince1970);

} // namespace rigwell
