#pragma once

#include <string_view>

namespace rigwell {

// Numbers at the start of receiver version texts, read the way C's atof and atoi read them
// (leading white space skipped, reading stops at the first character that cannot continue the
// number, no number gives 0), but independent of the locale.

// atof: decimal or hexadecimal floating point, "inf" and "nan"; out of range gives +-HUGE_VAL or 0.
double firmwareValue(std::string_view text);

// atoi: optional sign and decimal digits; clamped to the int range.
int leadingInteger(std::string_view text);

}  // namespace rigwell
