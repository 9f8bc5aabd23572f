#pragma once

#include "base/LocalDateTime.h"

#include <string>

namespace rigwell {

// A calendar date and time written with English month and day names, whatever the user's locale,
// because report files are read and compared across machines.
class EnglishDateTime {
public:
    // Fields out of range are carried over as the C library's mktime does (month 13 is January of the
    // next year, day 0 the last day of the previous month).
    EnglishDateTime(int year, int month, int day, int hour, int minute, int second);
    explicit EnglishDateTime(const LocalDateTime& time);

    // Understands %A %B %d %Y %H %I %M %S %p and %%; any other character is copied.
    std::string format(const char* pattern) const;

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    int weekday() const;  // 0 is Sunday

private:
    long long days_ = 0;  // days since 1970-01-01
    int year_ = 1970;
    int month_ = 1;
    int day_ = 1;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
};

}  // namespace rigwell
