/*
 * Shows chosen bits of one byte as check boxes and writes them back on acceptance. The constructor
 * sizes the dialog from the number of bits and fills the boxes; clicks only set a flag, and accept
 * alone changes the byte. The byte and the list of bits belong to the caller and must outlive the
 * dialog.
 */
#include "editor/BitFlagsDialog.h"

#include "editor/Form.h"

namespace rigwell {

namespace {
constexpr int kRowHeight = 14;
constexpr int kButtonsHeight = 28;
constexpr int kHeadingHeight = 14;
}  // namespace

BitFlagsDialog::BitFlagsDialog(Dialogs* dialogs, std::string caption, std::uint8_t& flags,
                               std::span<const ValueText> bits, const std::string& heading)
    : PageDialog(dialogs, std::move(caption),
                 ControlRect{0, 0, 180,
                             14 + (heading.empty() ? 0 : kHeadingHeight) + static_cast<int>(bits.size()) * kRowHeight +
                                 kButtonsHeight}),
      dialogs_(dialogs),
      flags_(flags),
      bits_(bits)
{
    Form::Geometry geometry;
    geometry.left = 10;
    geometry.right = 170;
    geometry.rowHeight = kRowHeight * 8 / 7;
    Form form(panel(), geometry);
    if (!heading.empty()) {
        panel().add<Label>("heading", heading, ControlRect{geometry.left, geometry.top, 160, 8});
        form.skip(kHeadingHeight);
    }
    for (const ValueText& bit : bits_) {
        auto& box = form.check(boxId(bit.code), bit.text);
        // Shifts first, then masks: with flags 5, bit 2 gives 1 and bit 1 gives 0.
        box.setChecked((flags_ >> bit.code & 1) != 0);
        box.onClicked = [this, code = bit.code] {
            if (boxClicked(code))
                changed_ = true;
        };
    }
}

void BitFlagsDialog::hideBox(int bit)
{
    box(bit).hide();
}

void BitFlagsDialog::accept()
{
    // Clicking a box twice still counts as changed; the bits are then written with their old
    // values.
    if (!changed_)
        return;
    for (const ValueText& bit : bits_) {
        const auto mask = static_cast<std::uint8_t>(1u << bit.code);
        if (box(bit.code).isChecked())
            flags_ = static_cast<std::uint8_t>(flags_ | mask);
        else
            flags_ = static_cast<std::uint8_t>(flags_ & ~mask);
    }
}

}  // namespace rigwell
