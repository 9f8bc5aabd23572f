#pragma once

#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace rigwell {

// The lines of a text that hold more than blanks, each with its number (from 1), without its line
// end (a "\r" before it removed). Blank lines (empty, or spaces, tabs and carriage returns only) are
// counted but not kept, so a file's memory follows what it says, not how many line ends it has.
// Text comes in pieces (a file read a block at a time) or whole.
class TextLines {
public:
    static TextLines of(std::string_view text);

    void add(std::string_view piece);
    // The last line, when the text does not end with a line end.
    void finish();

    std::size_t size() const { return lines_.size(); }
    const std::string& operator[](std::size_t i) const { return lines_[i]; }
    std::size_t number(std::size_t i) const { return numbers_[i]; }

private:
    void endLine();

    std::vector<std::string> lines_;
    std::vector<std::size_t> numbers_;
    std::size_t lineNumber_ = 1;
    std::string line_;
    // Blanks at the start of the current line, kept as runs until the line shows it holds more.
    std::vector<std::pair<char, std::size_t>> leadingBlanks_;
};

// A regular file's lines, read a block at a time; none for a file that cannot be read or is no
// regular file (a named pipe would wait for a writer, a device never end).
std::optional<TextLines> readTextLines(const std::string& path);
std::string trimmed(std::string_view text);
// Every blank-separated number of text; false when a word is no number or beyond a float's range.
bool readNumbers(std::string_view text, std::vector<float>& numbers);
// A whole-text number; false when text holds anything else.
bool readNumber(std::string_view text, double& value);

}  // namespace rigwell
