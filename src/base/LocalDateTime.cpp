#include "base/LocalDateTime.h"

#include <ctime>
#include <optional>

namespace rigwell {

namespace {

std::optional<std::time_t>& fixedTime()
{
    static std::optional<std::time_t> fixed;
    return fixed;
}

std::time_t systemNow()
{
    return fixedTime() ? *fixedTime() : std::time(nullptr);
}

}  // namespace

void fixSystemTime(std::int64_t secondsSince1970)
{
    fixedTime() = static_cast<std::time_t>(secondsSince1970);
}

LocalDateTime systemLocalTime()
{
    std::time_t now = systemNow();
    // The program runs on one thread, so the shared buffer of localtime is safe here.
    const std::tm* local = std::localtime(&now);
    if (local == nullptr)
        return {};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
            local->tm_hour, local->tm_min, local->tm_sec};
}

LocalDateTime systemUtcTime()
{
    std::time_t now = systemNow();
    const std::tm* utc = std::gmtime(&now);
    if (utc == nullptr)
        return {};
    return {utc->tm_year + 1900, utc->tm_mon + 1, utc->tm_mday, utc->tm_hour, utc->tm_min, utc->tm_sec};
}

} // namespace rigwell
