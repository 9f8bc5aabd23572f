#pragma once

#include <string>
#include <string_view>

namespace rigwell {

// ASCII lower case: file and receiver names are compared without regard to case, whatever the
// user's locale.
std::string lowerCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The folder part of a path with its closing slash ("a/b/c" -> "a/b/", "/c" -> "/"), empty for a
// bare name, so that folder + name gives the path back.
std::string folderOf(std::string_view path);

// Whether the bytes are well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
bool isValidUtf8(std::string_view text);
// The length of the well-formed UTF-8 sequence that text starts with (1 to 4), 0 when it starts with
// none (or is empty).
std::size_t utf8SequenceLength(std::string_view text);

// The value of a hexadecimal digit in either case, -1 for any other character.
int hexDigit(char c);

// A message on one line: every run of blanks and line breaks becomes one blank, none at either end.
std::string oneLine(std::string_view text);

}  // namespace rigwell
