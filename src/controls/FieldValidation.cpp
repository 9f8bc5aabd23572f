/*
 * Runs a field's checks in a fixed order and returns the first problem found, so the page's own
 * check gets only text that passed the others. Showing the problem is left to the caller.
 */
#include "controls/FieldValidation.h"

#include "base/TextFormat.h"

#include <charconv>

namespace rigwell {

std::string FieldValidation::standardIntegerMessage(long long minimum, long long maximum)
{
    return formatText("Please enter an integer between %lld and %lld.", minimum, maximum);
}

std::optional<FieldProblem> FieldValidation::check(const std::string& text) const
{
    if (maxLength > 0 && text.size() > maxLength)
        return FieldProblem{formatText("Enter no more than %d characters.", static_cast<int>(maxLength)), caption,
                            MessageIcon::None};
    if (!allowedCharacters.empty() && text.find_first_not_of(allowedCharacters) != std::string::npos)
        return FieldProblem{formatText(charactersMessage.c_str(), allowedCharacters), caption, MessageIcon::None};
    if (integerRange) {
        const IntegerRange& range = *integerRange;
        long long value = 0;
        const char* first = text.data();
        const char* last = first + text.size();
        auto [end, error] = std::from_chars(first, last, value);
        // from_chars stops at the first character it cannot use, so the comparison with last is
        // what refuses "12a". A leading space or plus sign is refused too, and a number too large
        // for long long comes back as an error.
        bool isInteger = !text.empty() && error == std::errc() && end == last;
        if (!isInteger || value < range.minimum || value > range.maximum) {
            std::string message = range.message;
            // The range's own message is meant for integers outside the range. With a range of 1
            // to 10 and a message set, 11 shows that message, while "abc" shows the standard one.
            if (!isInteger || message.empty())
                message = standardIntegerMessage(range.minimum, range.maximum);
            return FieldProblem{message, range.caption.empty() ? caption : range.caption, range.icon};
        }
    }
    if (pageCheck)
        return pageCheck(text);
    return std::nullopt;
}

}  // namespace rigwell
