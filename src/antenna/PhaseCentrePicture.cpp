/*
 * Carries phase centre values through three forms: a library calibration goes into a record block
 * as tenths of a millimetre, a block is read back as a curve in millimetres, and curves become a
 * picture with axes, legend and description. Slot n stands for elevation 90 - 5n throughout. The
 * measured flags come out of the writing step and are not stored in the record here, so a caller
 * has to hand them to recordCurves for the picture to tell filled values from measured ones.
 */
#include "antenna/PhaseCentrePicture.h"

#include "antenna/OwnAntenna.h"
#include "base/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rigwell {

namespace {

// The corrections follow north, east and up, so slot 0 (90 degrees) is element 3 of the block.
constexpr int kOffsets = 3;

int elevationOf(int slot) { return 90 - 5 * slot; }

// Millimetres of the model into 0.1 mm, half away from zero. The model's floats hold about seven
// digits, so a half as the file writes it (-0.35, 60.05) may come a little short of one; the nudge,
// far below the values' precision, keeps it a half.
long tenths(float millimetres)
{
    // -0.35f times 10 is about -3.4999999; the nudge takes the value's own sign, which makes it
    // -3.5001 and rounds it to -4 instead of -3.
    return roundHalfAway(static_cast<double>(millimetres) * 10.0 + std::copysign(1e-4, millimetres));
}

}  // namespace

MeasuredSlots writeCalibrationBlock(CustomAntennaModelImage& record, FieldId block, const FrequencyCalibration& f)
{
    MeasuredSlots measured{};
    RecordCatalog::setInteger(block, record, tenths(f.north), 0);
    RecordCatalog::setInteger(block, record, tenths(f.east), 1);
    RecordCatalog::setInteger(block, record, tenths(f.up), 2);
    // With offsets alone the correction slots keep what the record held, and no slot counts as
    // measured.
    if (f.corrections.empty() || f.step <= 0)
        return measured;
    // 85 gives slot 1 and 0 gives slot 18; an elevation off the 5 degree grid goes to the slot
    // above it, as 87 to slot 0.
    auto slotOf = [](int elevation) { return (90 - elevation) / 5; };
    std::size_t i = 0;
    // i also advances for elevations outside 0 to 90, so that corrections[i] stays with its
    // elevation.
    for (int e = f.firstElevation; e <= f.lastElevation && i < f.corrections.size(); e += f.step, ++i)
        if (e >= 0 && e <= 90) {
            RecordCatalog::setInteger(block, record, tenths(f.corrections[i]), kOffsets + slotOf(e));
            measured[static_cast<std::size_t>(slotOf(e))] = true;
        }
    if (i == 0)
        return measured;
    const long first = tenths(f.corrections.front());
    const long last = tenths(f.corrections[i - 1]);
    // A first elevation of 10 is slot 16, so slots 17 and 18 (5 and 0 degrees) are filled; they
    // stay unmarked in measured.
    for (int slot = slotOf(std::max<int>(f.firstElevation, 0)) + 1; slot < kCalibrationSlots; ++slot)
        RecordCatalog::setInteger(block, record, first, kOffsets + slot);
    for (int slot = 0; slot < slotOf(std::min<int>(f.lastElevation, 90)); ++slot)
        RecordCatalog::setInteger(block, record, last, kOffsets + slot);
    return measured;
}

PhaseCentreCurve recordCurve(const CustomAntennaModelImage& record, int frequency, const MeasuredSlots& measured)
{
    PhaseCentreCurve curve;
    curve.name = frequency == 0 ? "L1" : "L2";
    curve.measured = measured;
    const FieldId block = frequency == 0 ? FieldId::ModelL1Block : FieldId::ModelL2Block;
    // The cast makes the stored 16 bits signed before scaling: 0xFFF6 is -10 tenths, or -1.0 mm.
    for (int slot = 0; slot < kCalibrationSlots; ++slot)
        curve.millimetres[static_cast<std::size_t>(slot)] =
            static_cast<std::int16_t>(RecordCatalog::integer(block, record, kOffsets + slot)) * 0.1;
    return curve;
}

std::vector<PhaseCentreCurve> recordCurves(const CustomAntennaModelImage& record,
                                           const std::array<MeasuredSlots, 2>& measured)
{
    // A block whose bit is clear adds no curve, so a position in the result is not a frequency:
    // with bit 1 alone, L2 comes first and is drawn in the first ink.
    std::vector<PhaseCentreCurve> curves;
    for (int frequency = 0; frequency < 2; ++frequency)
        if ((record[3] & (1 << frequency)) != 0)
            curves.push_back(recordCurve(record, frequency, measured[static_cast<std::size_t>(frequency)]));
    return curves;
}

Picture phaseCentrePicture(const std::string& title, const std::vector<PhaseCentreCurve>& curves)
{
    Picture picture;
    picture.title = title;
    picture.x = {"Elevation", 90.0, 0.0, {90, 75, 60, 45, 30, 15, 0}, "°", false};
    double low = 0.0, high = 0.0;
    bool anyValue = false, anyFilled = false;
    std::vector<int> unmeasured;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const PhaseCentreCurve& curve = curves[c];
        const Ink ink = c == 0 ? Ink::First : Ink::Second;
        auto line = PictureShape::of(PictureShape::Kind::Line, ink, curve.name);
        auto dots = PictureShape::of(PictureShape::Kind::Marks, ink, curve.name + " measured");
        auto rings = PictureShape::of(PictureShape::Kind::Marks, ink, curve.name + " not measured");
        rings.mark = Mark::Ring;
        for (int slot = 0; slot < kCalibrationSlots; ++slot) {
            const auto& value = curve.millimetres[static_cast<std::size_t>(slot)];
            if (!value)
                continue;
            const PicturePoint point{static_cast<double>(elevationOf(slot)), *value};
            // The first value seeds both limits; starting from 0 would stretch the axis down to 0
            // for a curve running from 2 to 5 mm.
            low = anyValue ? std::min(low, *value) : *value;
            high = anyValue ? std::max(high, *value) : *value;
            anyValue = true;
            line.points.push_back(point);
            if (curve.measured[static_cast<std::size_t>(slot)]) {
                dots.points.push_back(point);
            } else {
                rings.points.push_back(point);
                if (std::find(unmeasured.begin(), unmeasured.end(), elevationOf(slot)) == unmeasured.end())
                    unmeasured.push_back(elevationOf(slot));
            }
        }
        // This has to look at the rings before they are moved into the picture below.
        anyFilled = anyFilled || !rings.points.empty();
        picture.shapes.push_back(std::move(line));
        picture.shapes.push_back(std::move(dots));
        if (!rings.points.empty())
            picture.shapes.push_back(std::move(rings));
        picture.legend.push_back({ink, PictureShape::Kind::Line, Mark::Dot, false, curve.name});
    }
    if (anyFilled)
        picture.legend.push_back({Ink::Nodes, PictureShape::Kind::Marks, Mark::Ring, false, "not measured"});

    // A little room above and below the curves; a flat curve still gets a millimetre either way.
    const double pad = std::max(0.5, (high - low) * 0.08);
    // Values from -2 to 8 mm get a pad of 0.8, so the axis covers at least -2.8 to 8.8 and reaches
    // further where the outer ticks do.
    const auto ticks = niceTicks(low - pad, high + pad, 5);
    picture.y = {"mm", ticks.empty() ? low - pad : std::min(ticks.front(), low - pad),
                 ticks.empty() ? high + pad : std::max(ticks.back(), high + pad), ticks, "", false};

    std::string names;
    for (const auto& curve : curves)
        names += (names.empty() ? "" : " and ") + curve.name;
    if (curves.empty()) {
        picture.description = "No phase-centre model values to show.";
    } else {
        picture.description = formatText("Phase-centre variation of %s against elevation from 90 to 0 degrees, "
                                         "between %.1f and %.1f mm",
                                         names, anyValue ? low : 0.0, anyValue ? high : 0.0);
        // Elevations were gathered curve by curve; if L1 lacks 5 and 0 and L2 lacks 90, sorting
        // turns 5, 0, 90 into 90, 5, 0.
        std::sort(unmeasured.begin(), unmeasured.end(), std::greater<>());
        if (!unmeasured.empty()) {
            std::string list;
            for (int e : unmeasured)
                list += (list.empty() ? "" : ", ") + std::to_string(e);
            picture.description += "; not measured at " + list + " degrees";
        }
        picture.description += ".";
    }
    return picture;
}

}  // namespace rigwell
