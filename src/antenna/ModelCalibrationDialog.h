#pragma once

#include "antenna/PhaseCentrePicture.h"
#include "appfile/RecordImages.h"
#include "controls/PageDialog.h"

#include <vector>

namespace rigwell {

class PictureBox;
class TextField;

// The model values of one frequency block of a Custom Antenna Model record, in millimetres: the
// offsets from the mechanical phase centre and the biases for 90 down to 0 degrees. Each field
// shows the stored value (0.1 mm) as millimetres; OK takes every field as a number and stores it
// times 10, truncated toward zero. Fields: north, east, up, bias90 ... bias0.
class ModelCalibrationDialog : public PageDialog {
public:
    // frequency 0 is L1, 1 is L2.
    ModelCalibrationDialog(Dialogs* dialogs, CustomAntennaModelImage& record, int frequency);

    // After OK: whether any stored value changed.
    bool changedValues() const { return changed_; }

    // Which slots the library measured, for the curves (all, unless told).
    void setMeasuredSlots(const std::array<MeasuredSlots, 2>& measured);
    const PictureBox& curves() const { return *curves_; }

protected:
    bool mayEnd() override;
    void accept() override;

private:
    CustomAntennaModelImage& record_;
    int frequency_;
    std::vector<TextField*> fields_;  // in block order
    std::vector<long> values_;        // what OK stores
    bool changed_ = false;
    std::array<MeasuredSlots, 2> measured_{kAllMeasured, kAllMeasured};
    PictureBox* curves_ = nullptr;

    void showCurves();
};

}  // namespace rigwell
