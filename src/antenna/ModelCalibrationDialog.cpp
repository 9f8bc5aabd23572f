/*
 * Edits the 22 values of one frequency's block, three offsets and 19 elevation biases, typed in
 * millimetres and stored in tenths. The texts go through tenthsOf both for the live curves and for
 * the final check. On closing, mayEnd parses the fields into values_, and accept then copies them
 * into the caller's record, so accept depends on a mayEnd that succeeded. Until then the record is
 * untouched.
 */
#include "antenna/ModelCalibrationDialog.h"

#include "antenna/PhaseCentrePicture.h"
#include "controls/PictureBox.h"

#include "appfile/RecordCatalog.h"
#include "base/Dialogs.h"
#include "base/TextFormat.h"
#include "editor/Form.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace rigwell {

namespace {

// Three offsets, then the biases from 90 to 0 degrees in steps of 5, which are 19.
constexpr int kValues = 22;

FieldId blockOf(int frequency)
{
    return frequency == 0 ? FieldId::ModelL1Block : FieldId::ModelL2Block;
}

// Millimetres into 0.1 mm, truncated toward zero. A decimal fraction such as 2.3 has no exact
// binary form; the nudge keeps its tenths from falling a unit short.
std::optional<long> tenthsOf(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double millimetres = std::strtod(begin, &end);
    // Spaces after the number are allowed; other trailing text, an empty field, infinity and NaN
    // are refused.
    while (*end == ' ')
        ++end;
    if (end == begin || *end != '\0' || !std::isfinite(millimetres))
        return std::nullopt;
    const double tenths = std::trunc(millimetres * 10.0 + std::copysign(1e-9, millimetres));
    // The range is checked after truncation, so 3276.79 still passes as 32767 while 3276.8 is
    // refused.
    if (tenths < std::numeric_limits<std::int16_t>::min() || tenths > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<long>(tenths);
}

}  // namespace

ModelCalibrationDialog::ModelCalibrationDialog(Dialogs* dialogs, CustomAntennaModelImage& record, int frequency)
    : PageDialog(dialogs, frequency == 0 ? "L1 Model Calibration" : "L2 Model Calibration",
                 ControlRect{0, 0, 430, 262}),
      record_(record),
      frequency_(frequency)
{
    // Offsets across the top; the biases in two columns below, 90 to 45 and 40 to 0 degrees.
    Form::Geometry geometry;
    geometry.left = 7;
    geometry.top = 7;
    geometry.labelWidth = 30;
    geometry.controlLeft = 42;
    geometry.controlWidth = 50;
    geometry.rowHeight = 14;
    geometry.right = 213;
    Form form(panel(), geometry);
    form.beginGroup("offsets", "Offset from Mechanical Phase center (mm)");
    fields_.push_back(&form.field("north", "North:"));
    fields_.push_back(&form.field("east", "East:"));
    fields_.push_back(&form.field("up", "Up:"));
    form.endGroup();
    form.beginGroup("biases", "Biases (mm)");
    // Taken after the group has begun, so the second column starts level with the first bias row.
    const int columnTop = form.nextRowTop();
    Form::Geometry second = geometry;
    second.left = geometry.left + 105;
    second.controlLeft = geometry.controlLeft + 105;
    second.top = columnTop;
    Form right(panel(), second);
    right.indent(8);
    // Fields are added from 90 down to 0 whichever column they land in, because their index is
    // also the index in the record's block: 90 degrees is 3 and 0 degrees is 21.
    for (int elevation = 90; elevation >= 0; elevation -= 5)
        fields_.push_back(&(elevation >= 45 ? form : right).field(formatText("bias%d", elevation),
                                                                   formatText("%d:", elevation)));
    form.endGroup();

    for (int i = 0; i < kValues; ++i) {
        // The cast brings back the sign of a 16-bit value, and %g hides the binary remainder of
        // the product: -23 shows as -2.3.
        const auto stored = static_cast<std::int16_t>(RecordCatalog::integer(blockOf(frequency_), record_, i));
        fields_[static_cast<std::size_t>(i)]->setText(formatText("%g", stored * 0.1));
    }

    // The curves beside the fields, this frequency as typed and the other as stored.
    curves_ = &panel().add<PictureBox>("phaseCentreCurves", ControlRect{220, 7, 203, 226});
    // Connected once the texts are filled and the picture exists, as showCurves uses both.
    for (TextField* field : fields_)
        field->onChanged = [this](const std::string&) { showCurves(); };
    showCurves();
}

void ModelCalibrationDialog::setMeasuredSlots(const std::array<MeasuredSlots, 2>& measured)
{
    measured_ = measured;
    showCurves();
}

void ModelCalibrationDialog::showCurves()
{
    std::vector<PhaseCentreCurve> curves;
    for (int frequency = 0; frequency < 2; ++frequency) {
        // The dialog's own frequency is drawn whatever the flags say; the other one only if the
        // record has values for it.
        if (frequency != frequency_ && (RecordCatalog::integer(FieldId::ModelFlags, record_) & (1 << frequency)) == 0)
            continue;
        PhaseCentreCurve curve = recordCurve(record_, frequency, measured_[static_cast<std::size_t>(frequency)]);
        if (frequency == frequency_)
            for (std::size_t slot = 0; slot < curve.millimetres.size(); ++slot) {
                // The first three fields are offsets, so slot 0 is field 3. Going through tenthsOf
                // plots what would be stored: 2.37 appears as 2.3, and a text that can't be read
                // leaves its slot without a value.
                const auto typed = tenthsOf(fields_[3 + slot]->text());
                curve.millimetres[slot] = typed ? std::optional<double>(static_cast<double>(*typed) * 0.1) : std::nullopt;
            }
        curves.push_back(std::move(curve));
    }
    curves_->setPicture(phaseCentrePicture(frequency_ == 0 ? "L1 phase-centre variation" : "L2 phase-centre variation",
                                           curves));
}

bool ModelCalibrationDialog::mayEnd()
{
    // A refused attempt leaves the values before the bad field behind, and accept indexes from the
    // start, so each attempt begins empty.
    values_.clear();
    for (TextField* field : fields_) {
        auto tenths = tenthsOf(field->text());
        if (!tenths) {
            if (Dialogs* box = panel().dialogs(); box != nullptr)
                box->inform("Please enter a number between -3276.8 and 3276.7.", MessageIcon::None);
            field->takeFocus();
            return false;
        }
        values_.push_back(*tenths);
    }
    return true;
}

void ModelCalibrationDialog::accept()
{
    for (int i = 0; i < kValues; ++i) {
        const long value = values_[static_cast<std::size_t>(i)];
        // Only real differences are written and counted. Retyping 2.3 as 2.30 gives 23 both times,
        // so changed_ stays as it was and the page keeps the set name.
        if (static_cast<std::int16_t>(RecordCatalog::integer(blockOf(frequency_), record_, i)) != value) {
            RecordCatalog::setInteger(blockOf(frequency_), record_, value, i);
            changed_ = true;
        }
    }
}

}  // namespace rigwell
