/*
 * Checks how a control's text gets an Alt letter that is still free, and how the text reads
 * without its mark.
 */
#include "controls/Mnemonics.h"

#include <gtest/gtest.h>

#include <utility>

namespace rigwell::test {
namespace {

TEST(MnemonicsTest, ATakenMnemonicMovesToAFreeLetter)
{
    struct Case {
        const char* text;
        const char* takenBefore;
        const char* shown;
        const char* takenAfter;
    };
    // A free letter stays. Otherwise the first letters of the words are tried, then the remaining
    // letters in order: with c and t taken, Tracking Type finds both its T's taken and settles on
    // r. A doubled && is a plain ampersand and marks no letter.
    const Case cases[] = {
        {"&Short", "", "&Short", "s"},
        {"&Short", "cars", "S&hort", "carsh"},            // the window's "&Save" keeps Alt+S
        {"&Position type:", "p", "Position &type:", "pt"},  // a later word's first letter
        {"&Tracking Type:", "ct", "T&racking Type:", "ctr"},
        {"&Ab", "ab", "Ab", "ab"},                          // nothing free: no mnemonic
        {"No mnemonic", "", "No mnemonic", ""},
        {"Fish && &Chips", "c", "&Fish && Chips", "cf"},
        {"R&&D", "", "R&&D", ""},
    };
    for (const Case& c : cases) {
        std::string taken = c.takenBefore;
        // The call also adds the letter it chose to taken.
        EXPECT_EQ(withFreeMnemonic(c.text, taken), c.shown) << c.text;
        EXPECT_EQ(taken, c.takenAfter) << c.text;
    }
    EXPECT_EQ(mnemonicOf("A&vailable:"), 'v');
    EXPECT_EQ(mnemonicOf("R&&D"), '\0');
}

TEST(MnemonicsTest, TheTextReadOutHasNoMark)
{
    const std::pair<const char*, const char*> cases[] = {
        {"A&vailable:", "Available:"}, {"R&&D", "R&D"}, {"Fish && &Chips", "Fish & Chips"},
        {"&&&Go", "&Go"}, {"Trailing &", "Trailing "}, {"Plain", "Plain"}, {"", ""},
    };
    for (const auto& [text, read] : cases)
        EXPECT_EQ(withoutMnemonicMark(text), read) << text;
}

}  // namespace
}  // namespace rigwell::test
