#pragma once

#include "coordsys/CoordinateSettings.h"
#include "controls/CheckBox.h"
#include "controls/ChoiceList.h"
#include "controls/GroupFrame.h"
#include "controls/Label.h"
#include "controls/PageDialog.h"
#include "receivers/DeviceType.h"

#include <cstdint>

namespace rigwell {

class HelpViewer;

// The "Coordinate System Settings" dialog: the receiver type and its firmware range choose the
// CSIB version and geoid grid support; the detailed settings set them directly. The dialog keeps
// its own code and geoid flag; the caller reads them after OK.
class CoordinateSettingsDialog : public PageDialog {
public:
    static constexpr std::uint32_t kHelpTopic = 199610;

    CoordinateSettingsDialog(Dialogs* dialogs, HelpViewer* help, DeviceType deviceType,
                             const CoordinateSettings& settings);

    std::int32_t code() const { return code_; }
    bool geoidFlag() const { return geoid_; }
    // The settings the dialog gives on OK.
    CoordinateSettings result() const;

    ChoiceList& receiverTypeList() { return *receiverType_; }
    ChoiceList& firmwareList() { return *firmware_; }
    CheckBox& editDetailsBox() { return *editDetails_; }
    GroupFrame& detailsGroup() { return *detailsGroup_; }
    Label& versionLabel() { return *versionLabel_; }
    ChoiceList& versionList() { return *version_; }
    CheckBox& geoidGridsBox() { return *geoidGrids_; }
    Button& helpButton() { return *helpButton_; }

    // The receiver type list index that a device type opens on; nothing for an unknown type.
    static int receiverTypeIndex(DeviceType deviceType, bool& known);

protected:
    void accept() override {}

private:
    void internalError(const char* text);
    void setDetailsEnabled(bool enabled);
    void fillFirmwareList(int index);
    void receiverTypeChanged(int index);
    void applyFirmwareChoice();
    void showCode();
    void versionChosen();
    void editDetailsClicked();

    Dialogs* dialogs_;
    HelpViewer* help_;
    std::int32_t code_;
    bool geoid_;
    int shownIndex_ = -1;

    ChoiceList* receiverType_ = nullptr;
    ChoiceList* firmware_ = nullptr;
    CheckBox* editDetails_ = nullptr;
    GroupFrame* detailsGroup_ = nullptr;
    Label* versionLabel_ = nullptr;
    ChoiceList* version_ = nullptr;
    CheckBox* geoidGrids_ = nullptr;
    Button* helpButton_ = nullptr;
};

}  // namespace rigwell
