#pragma once

#include "appfile/RecordImages.h"
#include "controls/CheckBox.h"
#include "controls/ChoiceList.h"
#include "controls/PageDialog.h"

namespace rigwell {

// The per-signal tracking choices of the General Controls record (bytes 9 to 15), edited on the
// General page's copy. OK writes them back; Cancel writes nothing.
class TrackingSettingsDialog : public PageDialog {
public:
    TrackingSettingsDialog(Dialogs* dialogs, GeneralControlsImage& record);

    ChoiceList& gpsL1List() { return *gpsL1_; }
    ChoiceList& gpsL2List() { return *gpsL2_; }
    ChoiceList& l2csList() { return *l2cs_; }
    CheckBox& l5EnabledBox() { return *l5Enabled_; }
    ChoiceList& l5SignalList() { return *l5Signal_; }
    ChoiceList& glonassL1List() { return *glonassL1_; }
    ChoiceList& glonassL2List() { return *glonassL2_; }

protected:
    void accept() override;

private:
    GeneralControlsImage& record_;
    ChoiceList* gpsL1_ = nullptr;
    ChoiceList* gpsL2_ = nullptr;
    ChoiceList* l2cs_ = nullptr;
    CheckBox* l5Enabled_ = nullptr;
    ChoiceList* l5Signal_ = nullptr;
    ChoiceList* glonassL1_ = nullptr;
    ChoiceList* glonassL2_ = nullptr;
};

}  // namespace rigwell
