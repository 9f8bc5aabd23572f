/*
 * Edits its own copies of the two values, which the caller reads back once the dialog has ended.
 * The handlers write each committed value to its member and set changed_, which is why accept()
 * has nothing left to do.
 */
#include "editor/HeadingAdjustmentDialog.h"

#include "base/TextFormat.h"
#include "editor/FieldRules.h"
#include "editor/Form.h"

#include <cstdlib>

namespace rigwell {

namespace {

Form::Geometry dialogGeometry()
{
    Form::Geometry geometry;
    geometry.left = 7;
    geometry.top = 10;
    geometry.labelWidth = 105;
    geometry.controlLeft = 115;
    geometry.controlWidth = 70;
    geometry.rowHeight = 20;
    geometry.right = 193;
    return geometry;
}

}  // namespace

HeadingAdjustmentDialog::HeadingAdjustmentDialog(Dialogs* dialogs, double adjustment, std::uint8_t minimumSolution)
    : PageDialog(dialogs, "NMEA Heading Adjustment", ControlRect{0, 0, 200, 80}),
      adjustment_(adjustment),
      minimumSolution_(minimumSolution)
{
    Form form(panel(), dialogGeometry());
    field_ = &form.field("adjustment", "Adjustment (0-359.999 deg):");
    solution_ = &form.choice("minimumSolution", "Minimum Required Solution :");
    field_->setValidation(fieldRule(FieldRule::HeadingAdjustment));
    Form::fill(*solution_, ChoiceTable::MinimumSolution);

    // An unknown stored code leaves the list without a selection; OK then keeps the code.
    solution_->select(solution_->positionOf(minimumSolution_));
    showAdjustment();
    solution_->takeFocus();

    solution_->onChosen = [this](int) {
        // With no item selected the stored code is kept.
        if (auto value = solution_->selectedValue())
            minimumSolution_ = static_cast<std::uint8_t>(*value);
        changed_ = true;
    };
    field_->onCommitted = [this](const std::string& text) {
        adjustment_ = std::strtod(text.c_str(), nullptr);
        changed_ = true;
    };
    // A refused range puts the previous adjustment back; refused characters stay for the user to mend.
    field_->onRefused = [this](const std::string& text) {
        // "400" is over the maximum and is replaced by the last good value; "12a" reads as 12, so
        // the text stays as typed.
        if (std::strtod(text.c_str(), nullptr) > kMaximum)
            showAdjustment();
    };
}

void HeadingAdjustmentDialog::showAdjustment()
{
    // Three decimals, as in the permitted maximum: 12.5 is shown as 12.500.
    field_->setText(formatText("%.3lf", adjustment_));
}

bool HeadingAdjustmentDialog::mayEnd()
{
    // An untouched field needs no check. An edited one must first be left, which validates and
    // commits it; if that fails the dialog stays open.
    return !field_->isEdited() || field_->leave();
}

void HeadingAdjustmentDialog::accept() {}

}  // namespace rigwell
