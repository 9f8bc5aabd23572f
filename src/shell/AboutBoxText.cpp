/*
 * Formats the version and definition lines of the About box, with English month names taken from
 * tables instead of the user's locale.
 */
#include "shell/AboutBoxText.h"

#include <array>
#include <cstdio>

namespace rigwell {

std::string englishMonthName(int month0)
{
    static const std::array<const char*, 12> names = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};
    // Months count from 0, as tm_mon does, so 1 is February. A number out of range gives an empty
    // name.
    return month0 >= 0 && month0 < 12 ? names[static_cast<std::size_t>(month0)] : "";
}

std::string englishWeekdayName(int weekday0)
{
    static const std::array<const char*, 7> names = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
    return weekday0 >= 0 && weekday0 < 7 ? names[static_cast<std::size_t>(weekday0)] : "";
}

std::string AboutBoxText::versionLabel(int major, int minor, int patch, int build, std::optional<std::time_t> fileTime)
{
    std::string when;
    if (fileTime) {
        std::tm utc{};
        std::time_t t = *fileTime;
        if (const std::tm* p = std::gmtime(&t)) {
            // The result is copied because gmtime returns storage that a later call may overwrite.
            utc = *p;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s %02d, %04d %02d:%02d:%02d", englishMonthName(utc.tm_mon).c_str(),
                          utc.tm_mday, utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
            when = buf;
        }
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d   [%s   UTC]", major, minor, patch, build, when.c_str());
    return buf;
}

std::string AboutBoxText::definitionLine()
{
    char buf[64];
    // The 3 in %3s is a minimum width and cuts nothing off, so this gives "3.00   [February  11,
    // 2002]".
    std::snprintf(buf, sizeof buf, "%4.2f   [%3s  %d, %04d]", 3.0, "February", 11, 2002);
    return buf;
}

}  // namespace rigwell
