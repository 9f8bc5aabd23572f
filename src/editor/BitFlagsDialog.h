#pragma once

#include "appfile/RecordCatalog.h"
#include "controls/PageDialog.h"

#include <cstdint>
#include <span>
#include <string>

namespace rigwell {

// A dialog of check boxes over the bits of one byte of a page's copy (the option dialogs of the
// output messages): one box per listed bit, in the order given, each box's id "bit" plus its bit
// number. OK writes the boxes' bits and keeps the bits that have no box; Cancel writes nothing.
class BitFlagsDialog : public PageDialog {
public:
    // bits: each entry's code is a bit number (0 to 7), its text the box's text.
    BitFlagsDialog(Dialogs* dialogs, std::string caption, std::uint8_t& flags, std::span<const ValueText> bits);

    // The id of the box of a bit.
    static std::string boxId(int bit) { return "bit" + std::to_string(bit); }

protected:
    void accept() override;

private:
    std::uint8_t& flags_;
    std::span<const ValueText> bits_;
};

}  // namespace rigwell
