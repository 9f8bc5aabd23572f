#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// Line and number reading shared by the calibration and catalogue files.
std::vector<std::string> splitLines(std::string_view text);  // without line ends, "\r" removed
std::string trimmed(std::string_view text);
// Every blank-separated number of text; false when a word is no number or beyond a float's range.
bool readNumbers(std::string_view text, std::vector<float>& numbers);
// A whole-text number; false when text holds anything else.
bool readNumber(std::string_view text, double& value);

}  // namespace rigwell
