#pragma once

#include "antenna/PhaseCentrePicture.h"
#include "appfile/RecordImages.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ChoiceList.h"
#include "controls/PictureBox.h"
#include "controls/RadioButton.h"
#include "editor/RecordPage.h"

#include <array>
#include <optional>

namespace rigwell {

class AntennaLibrary;

// An Antenna Model page: one Custom Antenna Model record, the phase centre model for the rover's
// or the base's observables. The antenna and its calibration set come from the library, which
// fills the model values; the Model Calibration dialogs edit them per frequency. Receivers with an
// antenna of their own keep it for the rover.
class AntennaModelPage : public RecordPageOf<CustomAntennaModelImage> {
public:
    AntennaModelPage(PageHost& host, const PageKind& kind, AntennaLibrary& antennas);

    std::string title() const override;
    void refresh() override;

    // The page's state besides the record.
    int chosenAntenna() const { return chosenAntenna_; }
    int chosenSet() const { return chosenSet_; }
    // Which slots of L1 and L2 the library's model measured (all, for values of unknown origin).
    const std::array<MeasuredSlots, 2>& measuredSlots() const { return measured_; }

protected:
    void placeRows() override;
    void afterFirstRefresh() override;

private:
    bool rover() const { return fieldValue(FieldId::ModelStation) != 0; }
    int usage() const { return static_cast<int>(fieldValue(FieldId::ModelUse)); }
    bool lockedRover() const { return rover() && ownAntenna_.has_value(); }

    void fillTypes();
    void applyAntenna(int typeId);
    void readDetails();
    void workOutSets();
    void fillSets();
    void fillModelValues();
    void enableCalibrationButtons();
    void stationClicked(bool rover);
    void modelUseClicked(bool thisModel);
    void matchClicked();
    void openCalibration(int frequency);
    void readMeasuredSlots();
    void showCurves();

    AntennaLibrary& antennas_;
    std::optional<int> ownAntenna_;
    int chosenAntenna_ = 0;
    int chosenSet_ = -1;
    // Which of the sets NGS (1), Veradyn (2) and IFE (3) the library has for the antenna.
    std::array<bool, 4> available_{};
    bool noRinexName_ = false;
    bool pending_ = false;
    // Which slots of L1 and L2 the library's model measured.
    std::array<MeasuredSlots, 2> measured_{kAllMeasured, kAllMeasured};

    RadioButton* rover_ = nullptr;
    RadioButton* base_ = nullptr;
    RadioButton* thisModel_ = nullptr;
    RadioButton* defaultModel_ = nullptr;
    CheckBox* match_ = nullptr;
    ChoiceList* type_ = nullptr;
    ChoiceList* set_ = nullptr;
    Button* l1_ = nullptr;
    Button* l2_ = nullptr;
    PictureBox* curves_ = nullptr;
};

}  // namespace rigwell
