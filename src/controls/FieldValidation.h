#pragma once

#include "base/Dialogs.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace rigwell {

// What a refused field shows: one message box with an OK button.
struct FieldProblem {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
};

struct IntegerRange {
    long long minimum = 0;
    long long maximum = 0;
    // Shown for a value outside the range; empty: the standard integer message.
    std::string message{};
    std::string caption{};  // empty: the field's caption
    MessageIcon icon = MessageIcon::None;
};

// The checks of one edit field, applied when its value is taken, in this order: maximum length (the
// field refuses longer input as it is typed), allowed characters, conversion to an integer with a
// range, and a page-specific check.
struct FieldValidation {
    std::size_t maxLength = 0;        // 0: no limit
    std::string allowedCharacters;    // empty: any character
    std::string charactersMessage;    // formatted with the allowed set for %s
    std::string caption = "Data Error";
    std::optional<IntegerRange> integerRange;
    std::function<std::optional<FieldProblem>(const std::string& text)> pageCheck;

    // The problem with text, or nothing when it passes.
    std::optional<FieldProblem> check(const std::string& text) const;

    // The message for text that is not an integer between minimum and maximum.
    static std::string standardIntegerMessage(long long minimum, long long maximum);
};

}  // namespace rigwell
