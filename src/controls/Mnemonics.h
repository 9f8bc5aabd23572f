#pragma once

#include <string>

namespace rigwell {

// The mnemonic of a control's text: the character after a single "&" ("&&" is an ampersand), in
// lower case, or '\0' when the text has none.
char mnemonicOf(const std::string& text);

// The text as it is read out: without the mnemonic mark, "&&" as one "&".
std::string withoutMnemonicMark(const std::string& text);

// The text with a mnemonic that no other control of its window uses: taken holds the mnemonics (in
// lower case) already used in the window and receives the one given out. A text whose own mnemonic
// is free keeps it; otherwise the mark moves to the first free letter that starts a word, then
// to any free letter or digit of the text, and is dropped when none is free. A text without a
// mnemonic is returned as it is.
std::string withFreeMnemonic(const std::string& text, std::string& taken);

}  // namespace rigwell
