/*
 * Builds the table of field checks on first use and hands out entries by enum value. Small helpers
 * return a rule by value, so a range or a page check can be layered onto the basic length and
 * character check. Callers get a reference into the one shared table.
 */
#include "editor/FieldRules.h"

#include <array>
#include <cstdlib>

namespace rigwell {

namespace {

constexpr const char* kNameSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_ ";
// Used character for character, "OPQURSTUV" included.
constexpr const char* kStationNameSet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQURSTUVWXYZ _";
constexpr const char* kHeadingSet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQURSTUVWXYZ _.";
constexpr const char* kDigits = "0123456789";
constexpr const char* kFieldMessage = "Field must contain only the following characters: %s";

FieldValidation rule(std::size_t maxLength, const char* characters, const char* message = kFieldMessage,
                     const char* caption = "Data Error")
{
    FieldValidation validation;
    validation.maxLength = maxLength;
    validation.allowedCharacters = characters;
    validation.charactersMessage = message;
    validation.caption = caption;
    return validation;
}

// Takes the rule by value and returns it changed, so it can wrap a rule() call inside the table.
FieldValidation withRange(FieldValidation validation, long long minimum, long long maximum, std::string message = {})
{
    validation.integerRange = IntegerRange{minimum, maximum, std::move(message)};
    return validation;
}

FieldValidation cutoffLength()
{
    FieldValidation validation = rule(0, kDigits, "Cutoff length must contain only the following characters: %s");
    validation.integerRange = IntegerRange{0, 32000, "Cutoff length must be between 0 and 32000"};
    return validation;
}

FieldValidation headingAdjustment()
{
    FieldValidation validation = rule(7, kHeadingSet);
    validation.pageCheck = [](const std::string& text) -> std::optional<FieldProblem> {
        // There is no lower test because the allowed characters hold no minus sign. 359.999 passes
        // and 360 is refused.
        if (std::strtod(text.c_str(), nullptr) > 359.999)
            return FieldProblem{"Calibration value must be in range 0-359.999", "Error", MessageIcon::Error};
        return std::nullopt;
    };
    return validation;
}

// A field of the allowed characters that must also read as one number ("1-2" and "1.2.3" do not):
// the page would otherwise take only the number at its start.
FieldValidation decimalNumber(std::size_t maxLength, const char* characters)
{
    FieldValidation validation = rule(maxLength, characters);
    validation.pageCheck = [](const std::string& text) -> std::optional<FieldProblem> {
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        // The whole text must be consumed: a lone "-" stops at its start and "1-2" at its second
        // character, so both are refused. An empty field passes.
        if (!text.empty() && (end == text.c_str() || *end != '\0'))
            return FieldProblem{"Field must contain a number.", "Data Error", MessageIcon::None};
        return std::nullopt;
    };
    return validation;
}

std::array<FieldValidation, static_cast<std::size_t>(FieldRule::Count)> makeRules()
{
    // Rows are matched to FieldRule by position alone, so a new enumerator needs its row in the
    // same place. ReferenceHeight, for instance, has the value 11 and takes the twelfth row, the
    // ten-character number that allows a minus sign. A missing row would still compile and leave a
    // default rule at the end.
    return {{
        rule(8, kNameSet, "Filename must contain only the following characters: %s", "Data error"),
        rule(8, kNameSet),
        rule(8, kStationNameSet),
        withRange(rule(5, kDigits), 0, 1023),
        withRange(rule(3, kDigits), 0, 31),
        rule(3, kDigits),
        rule(3, kDigits),
        decimalNumber(9, "0123456789."),
        rule(4, kDigits),
        rule(3, kDigits),
        decimalNumber(9, "0123456789."),
        decimalNumber(10, "0123456789.-"),
        withRange(rule(5, kDigits), 0, 1023),
        rule(8, kDigits),
        withRange(rule(5, kDigits), 0, 31),
        cutoffLength(),
        headingAdjustment(),
        rule(0, "-0123456789."),
        withRange(rule(4, kDigits), 0, 9999),
        withRange(rule(4, kDigits), 0, 255),
    }};
}

}  // namespace

const FieldValidation& fieldRule(FieldRule which)
{
    // Kept until the program ends, so the returned reference stays valid. FieldRule::Count is one
    // past the last row and must not be passed.
    static const auto rules = makeRules();
    return rules[static_cast<std::size_t>(which)];
}

}  // namespace rigwell
