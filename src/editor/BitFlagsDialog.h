#pragma once

#include "appfile/RecordCatalog.h"
#include "controls/CheckBox.h"
#include "controls/PageDialog.h"

#include <cstdint>
#include <span>
#include <string>

namespace rigwell {

// A dialog of check boxes over the bits of one byte of a page's copy (the option dialogs of the
// output messages): an optional heading, one box per listed bit, in the order given, each box's id
// "bit" plus its bit number. A click on a box counts as a change unless the dialog's own rule
// (boxClicked) undoes it. OK writes the boxes' bits only when something changed, and keeps the bits
// that have no box or whose box is hidden; Cancel writes nothing.
class BitFlagsDialog : public PageDialog {
public:
    // bits: each entry's code is a bit number (0 to 7), its text the box's text.
    BitFlagsDialog(Dialogs* dialogs, std::string caption, std::uint8_t& flags, std::span<const ValueText> bits,
                   const std::string& heading = {});

    // The id of the box of a bit.
    static std::string boxId(int bit) { return "bit" + std::to_string(bit); }
    CheckBox& box(int bit) { return panel().get<CheckBox>(boxId(bit)); }

    // Hides the box of a bit the receiver does not offer; the bit keeps its value.
    void hideBox(int bit);

    bool wasChanged() const { return changed_; }

protected:
    void accept() override;
    // The dialog's rule after a click on the box of bit; answers whether the click stands as a
    // change. Base: it does.
    virtual bool boxClicked(int /*bit*/) { return true; }

    Dialogs* dialogs() const { return dialogs_; }

private:
    Dialogs* dialogs_;
    std::uint8_t& flags_;
    std::span<const ValueText> bits_;
    bool changed_ = false;
};

}  // namespace rigwell
