#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace rigwell {

// The texts of the About box.
class AboutBoxText {
public:
    static std::string nameLabel() { return "Rigwell:"; }

    // "%d.%d.%d.%d   [%s   UTC]": the product version and the program file's time in UTC,
    // "%B %d, %Y %H:%M:%S" in English; the bracket holds an empty time when none is known.
    static std::string versionLabel(int major, int minor, int patch, int build, std::optional<std::time_t> fileTime);

    // The application file definition the program supports: version 3.00 of February 11, 2002.
    static std::string definitionLine();
};

// English month and weekday names and the "%B %d, %Y %H:%M:%S" style formats, whatever the user's locale.
std::string englishMonthName(int month0);
std::string englishWeekdayName(int weekday0);

}  // namespace rigwell
