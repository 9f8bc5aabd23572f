/*
 * Finds, strips and reassigns the "&" marks in control texts. markOf locates a text's mark for
 * both mnemonicOf and withFreeMnemonic. The latter adds what it gives out to taken, so texts
 * passed earlier get first choice.
 */
#include "controls/Mnemonics.h"

#include <cctype>
#include <optional>

namespace rigwell {

namespace {

// The position of the mnemonic mark, if the text has one.
std::optional<std::size_t> markOf(const std::string& text)
{
    // The bound leaves out the last character, so a lone "&" at the end is no mark.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return i;
        // Steps over the second half of a pair: in "&&&File" the mark is at position 2.
        ++i;
    }
    return std::nullopt;
}

char lower(char c)
{
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool usable(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

char mnemonicOf(const std::string& text)
{
    const auto mark = markOf(text);
    return mark ? lower(text[*mark + 1]) : '\0';
}

std::string withoutMnemonicMark(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&')
            plain += text[i];
        else if (i + 1 < text.size() && text[i + 1] == '&')
            plain += text[++i];
    }
    return plain;
}

std::string withFreeMnemonic(const std::string& text, std::string& taken)
{
    const auto mark = markOf(text);
    if (!mark)
        return text;
    auto isFree = [&](char c) { return usable(c) && taken.find(lower(c)) == std::string::npos; };
    if (isFree(text[*mark + 1])) {
        taken += lower(text[*mark + 1]);
        return text;
    }
    // The text without its mark; "&&" stays as it is.
    std::string plain = text;
    // With "s" taken, "&Save" becomes "Save" here, finds no free word start, and ends as "S&ave"
    // with "a" added to taken.
    plain.erase(*mark, 1);
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < plain.size() && !chosen; ++i)
        if ((i == 0 || plain[i - 1] == ' ') && isFree(plain[i]) && (i == 0 || plain[i - 1] != '&'))
            chosen = i;
    for (std::size_t i = 0; i < plain.size() && !chosen; ++i)
        if (isFree(plain[i]) && (i == 0 || plain[i - 1] != '&'))
            chosen = i;
    if (!chosen)
        return plain;
    taken += lower(plain[*chosen]);
    return plain.substr(0, *chosen) + "&" + plain.substr(*chosen);
}

}  // namespace rigwell
