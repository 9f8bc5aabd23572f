#pragma once

#include "antennalib/AntennaLibrary.h"
#include "appfile/RecordCatalog.h"
#include "appfile/RecordImages.h"
#include "controls/Picture.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace rigwell {

// The correction slots of a model block, for 90, 85 ... 0 degrees.
inline constexpr int kCalibrationSlots = 19;
// Which slots hold a value the calibration measured; the others the library's model left out and
// the block fills (from its first or last value) or leaves at 0.
using MeasuredSlots = std::array<bool, kCalibrationSlots>;
inline constexpr MeasuredSlots kAllMeasured{true, true, true, true, true, true, true, true, true, true,
                                            true, true, true, true, true, true, true, true, true};

// Writes one frequency of a calibration model into a model block (FieldId ModelL1Block or
// ModelL2Block) as the Antenna Model page does: offsets and corrections in 0.1 mm, half away from
// zero; the first value also fills the slots below the first elevation, the last those above the
// last. Answers which slots the model measured.
MeasuredSlots writeCalibrationBlock(CustomAntennaModelImage& record, FieldId block, const FrequencyCalibration& f);

// One curve: a value in millimetres per slot (none where a field holds no number).
struct PhaseCentreCurve {
    std::string name;  // "L1", "L2"
    std::array<std::optional<double>, kCalibrationSlots> millimetres{};
    MeasuredSlots measured = kAllMeasured;
};

// The curve of a block of the record, from its stored tenths.
PhaseCentreCurve recordCurve(const CustomAntennaModelImage& record, int frequency, const MeasuredSlots& measured);
// The curves of the blocks the record holds (bit 0 of byte 3 L1, bit 1 L2).
std::vector<PhaseCentreCurve> recordCurves(const CustomAntennaModelImage& record,
                                           const std::array<MeasuredSlots, 2>& measured);

// Phase-centre variation against elevation, 90 degrees at the left to 0 at the right, in mm: a line
// per curve through every slot, dots where the value was measured and rings where it was not.
Picture phaseCentrePicture(const std::string& title, const std::vector<PhaseCentreCurve>& curves);

}  // namespace rigwell
