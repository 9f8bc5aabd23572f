/*
 * Normalises a date and time once, in the constructor, and formats from the stored fields. Excess
 * seconds carry into days and excess months into years; the day number that results is converted
 * back to year, month and day, so these are in range whatever was passed in. The day number is
 * kept because the weekday comes from it.
 */
#include "base/EnglishDateTime.h"

#include <array>

namespace rigwell {
namespace {

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// Rounds down where C++ division truncates toward zero, so negative input leaves a non-negative
// remainder: -1 by 12 gives -1, remainder 11.
long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
long long daysFromCivil(long long y, long long m, long long d)
{
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    long long era = floorDiv(y, 400);
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil, using the same March-based years.
void civilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    long long era = floorDiv(z, 146097);
    long long doe = z - era * 146097;
    // Takes out the leap days before dividing: day 1460 is a 29 February and must give year 3, not
    // 4.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

void appendTwoDigits(std::string& out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

}  // namespace

EnglishDateTime::EnglishDateTime(int year, int month, int day, int hour, int minute, int second)
{
    long long seconds = static_cast<long long>(hour) * 3600 + static_cast<long long>(minute) * 60 + second;
    // For example, second -1 at midnight carries -1 day and leaves 86399, which is 23:59:59.
    long long dayCarry = floorDiv(seconds, 86400);
    seconds -= dayCarry * 86400;
    long long monthIndex = static_cast<long long>(month) - 1;
    long long yearCarry = floorDiv(monthIndex, 12);
    monthIndex -= yearCarry * 12;
    // Counting from the first of the month lets day take any value: day 0 of March 2024 gives 29
    // February.
    days_ = daysFromCivil(year + yearCarry, monthIndex + 1, 1) + (day - 1) + dayCarry;
    civilFromDays(days_, year_, month_, day_);
    hour_ = static_cast<int>(seconds / 3600);
    minute_ = static_cast<int>(seconds / 60 % 60);
    second_ = static_cast<int>(seconds % 60);
}

EnglishDateTime::EnglishDateTime(const LocalDateTime& time)
    : EnglishDateTime(time.year, time.month, time.day, time.hour, time.minute, time.second)
{
}

// Adding 7 keeps the sum positive for dates before 1970: day -1 gives 3, a Wednesday.
int EnglishDateTime::weekday() const
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days_ % 7) + 7 + 4) % 7);
}

std::string EnglishDateTime::format(const char* pattern) const
{
    std::string out;
    for (const char* p = pattern; *p != '\0'; ++p) {
        // A lone percent sign at the end is copied, so the step below never passes the terminator.
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'A': out += kWeekdays[static_cast<std::size_t>(weekday())]; break;
        case 'B': out += kMonths[static_cast<std::size_t>(month_ - 1)]; break;
        case 'd': appendTwoDigits(out, day_); break;
        case 'Y': out += std::to_string(year_); break;
        case 'H': appendTwoDigits(out, hour_); break;
        // Hours 0 and 12 both print as 12, and 13 as 01.
        case 'I': appendTwoDigits(out, hour_ % 12 == 0 ? 12 : hour_ % 12); break;
        case 'M': appendTwoDigits(out, minute_); break;
        case 'S': appendTwoDigits(out, second_); break;
        case 'p': out += hour_ < 12 ? "AM" : "PM"; break;
        case '%': out += '%'; break;
        default:
            out += '%';
            out += *p;
        }
    }
    return out;
}

}  // namespace rigwell
