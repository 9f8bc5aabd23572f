#include "editor/BitFlagsDialog.h"

#include "editor/Form.h"

namespace rigwell {

namespace {
constexpr int kRowHeight = 14;
constexpr int kButtonsHeight = 28;
}  // namespace

BitFlagsDialog::BitFlagsDialog(Dialogs* dialogs, std::string caption, std::uint8_t& flags,
                               std::span<const ValueText> bits)
    : PageDialog(dialogs, std::move(caption),
                 ControlRect{0, 0, 180, 14 + static_cast<int>(bits.size()) * kRowHeight + kButtonsHeight}),
      flags_(flags),
      bits_(bits)
{
    Form::Geometry geometry;
    geometry.left = 10;
    geometry.right = 170;
    geometry.rowHeight = kRowHeight * 8 / 7;
    Form form(panel(), geometry);
    for (const ValueText& bit : bits_)
        form.check(boxId(bit.code), bit.text).setChecked((flags_ >> bit.code & 1) != 0);
}

void BitFlagsDialog::accept()
{
    for (const ValueText& bit : bits_) {
        const auto mask = static_cast<std::uint8_t>(1u << bit.code);
        if (panel().get<CheckBox>(boxId(bit.code)).isChecked())
            flags_ = static_cast<std::uint8_t>(flags_ | mask);
        else
            flags_ = static_cast<std::uint8_t>(flags_ & ~mask);
    }
}

}  // namespace rigwell
