/*
 * Turns a GPS receiver type and firmware range into a CSIB version code and a geoid grid flag, or
 * lets the user set both directly. The state behind the controls is code_ and geoid_: the choice
 * handlers write them, and showCode paints the version list and the grid box from them. Picking
 * another receiver type refills the firmware list, selects an entry there and then applies it. The
 * constructor must create the controls before it calls showCode or setDetailsEnabled, because both
 * reach them through stored pointers. The caller's settings are only read, and the outcome leaves
 * through result().
 */
#include "coordsys/CoordinateSettingsDialog.h"

#include "base/HelpViewer.h"
#include "base/Dialogs.h"

#include <algorithm>
#include <array>
#include <vector>

namespace rigwell {

namespace {

// Firmware items carry what they select: 0 CSIB 1.00, 1 CSIB 10.50, 2 CSIB 10.50 with geoid grids.
constexpr int kFirmwareCsib100 = 0;
// These numbers are not the CoordinateSettings codes: 1 here stands for kCsib1050, whose code is
// 2, so applyFirmwareChoice has to translate them.
constexpr int kFirmwareCsib1050 = 1;
constexpr int kFirmwareCsib1050Grids = 2;

struct ReceiverType {
    const char* label;
    // The search runs from the first row down, so a device type listed in two rows would only ever
    // be found in the upper one.
    std::vector<DeviceType> deviceTypes;
    std::vector<ChoiceItem> firmware;
};

const std::array<ReceiverType, 10>& receiverTypes()
{
    // A row's position is also its item value in the receiver list, and index 0 is treated as the
    // any-receiver row by the methods below, so new rows must go after it.
    static const std::array<ReceiverType, 10> types{{
        {"Any Receiver", {0}, {{"Not Applicable", 2}}},
        {"Legacy (Kxx)", {1, 2, 3, 5}, {{"Any Version", 0}}},
        {"Survey (H10/H20/H30/H40)", {8, 9, 12, 13, 14}, {{"Any (0-2.3x)", 0}}},
        {"QSeries (Q1/Q2/Q3)", {6}, {{"Any (0-1.58)", 0}}},
        {"Q40", {10}, {{"1.4x or older", 0}, {"1.5x", 1}, {"1.6x or newer", 2}}},
        {"Q50", {11}, {{"3.8x or older", 0}, {"3.9x or 4.0x", 1}, {"4.1x or newer", 2}}},
        {"Q52", {52}, {{"4.1x or newer", 2}}},
        {"Z10/Z2x", {18}, {{"Any version", 0}}},
        {"Z3x-Z7x (Z3x/Z4x/Z5x/Z6x/Z71/Z72)",
         {15, 19, 20, 23, 25, 34, 35, 36, 37, 45, 58},
         {{"4.04 and earlier", 0}, {"4.05 - 4.11", 1}, {"4.12 and newer", 2}}},
        {"Z9x (Z91)", {22, 32, 33, 50}, {{"4.11 and earlier", 0}, {"4.12 and newer", 2}}},
    }};
    return types;
}

}  // namespace

// Device type 19 is found in the ninth row and gives 8. An unlisted type gives 0, the same index
// as any receiver, so the caller must look at known to tell them apart.
int CoordinateSettingsDialog::receiverTypeIndex(DeviceType deviceType, bool& known)
{
    const auto& types = receiverTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        const auto& d = types[i].deviceTypes;
        if (std::find(d.begin(), d.end(), deviceType) != d.end()) {
            known = true;
            return static_cast<int>(i);
        }
    }
    known = false;
    return 0;
}

CoordinateSettingsDialog::CoordinateSettingsDialog(Dialogs* dialogs, HelpViewer* help, DeviceType deviceType,
                                                   const CoordinateSettings& settings)
    : PageDialog(dialogs, "Coordinate System Settings", ControlRect{0, 0, 236, 172}),
      dialogs_(dialogs),
      help_(help),
      code_(settings.versionCode()),
      geoid_(settings.geoidGridsFlag())
{
    ControlPanel& p = panel();
    auto& receiverTypeLabel = p.add<Label>("receiverTypeLabel", "GPS Receiver Type:", ControlRect{7, 7, 222, 8});
    receiverType_ = &p.add<ChoiceList>("receiverType", ControlRect{7, 18, 222, 12});
    receiverType_->setLabelledBy(&receiverTypeLabel);
    auto& firmwareLabel =
        p.add<Label>("firmwareLabel", "GPS Receiver Firmware Version Range:", ControlRect{7, 36, 222, 8});
    firmware_ = &p.add<ChoiceList>("firmware", ControlRect{7, 47, 222, 12});
    firmware_->setLabelledBy(&firmwareLabel);
    editDetails_ = &p.add<CheckBox>("editDetails", "Edit CSIB Detailed Settings", ControlRect{7, 66, 222, 10});
    detailsGroup_ = &p.add<GroupFrame>("detailsGroup", "CSIB Detailed Settings", ControlRect{7, 80, 222, 62});
    versionLabel_ = &p.add<Label>("versionLabel", "CSIB Version:", ControlRect{15, 95, 60, 8});
    version_ = &p.add<ChoiceList>("version", ControlRect{80, 93, 60, 12});
    version_->setLabelledBy(versionLabel_);
    geoidGrids_ = &p.add<CheckBox>("geoidGrids", "Support Embedded Geoid Grids (Max size of 1 KB)",
                                   ControlRect{15, 115, 206, 10});
    helpButton_ = &p.add<Button>("help", "Help", ControlRect{7, 151, 50, 14});

    const auto& types = receiverTypes();
    for (std::size_t i = 0; i < types.size(); ++i)
        receiverType_->addItem(types[i].label, static_cast<int>(i));
    version_->addItem("v1.00", CoordinateSettings::kCsib100);
    version_->addItem("v10.50", CoordinateSettings::kCsib1050);
    firmware_->setEnabled(false);

    receiverType_->onChosen = [this](int position) { receiverTypeChanged(position); };
    firmware_->onChosen = [this](int) { applyFirmwareChoice(); };
    version_->onChosen = [this](int) { versionChosen(); };
    geoidGrids_->onClicked = [this] { geoid_ = geoidGrids_->isChecked(); };
    editDetails_->onClicked = [this] { editDetailsClicked(); };
    helpButton_->onClicked = [this] {
        if (help_)
            help_->showTopic(kHelpTopic);
    };

    // Paints the version and the grid tick from the values just taken over; setDetailsEnabled
    // below then has the last word on whether the grid box can be used.
    showCode();
    bool known = false;
    int index = receiverTypeIndex(deviceType, known);
    // An unidentified type is reported, but the dialog still opens, on the any-receiver row.
    if (!known && deviceType != kAnyReceiver)
        internalError("Internal Error: Unidentified Receiver type!");
    receiverType_->select(index);
    // For a specific receiver the type is locked and the details wait behind their tick box. For
    // any receiver there is no firmware range to go by, so the details are open and the tick box
    // is fixed on.
    const bool any = index == 0;
    receiverType_->setEnabled(any);
    editDetails_->setChecked(any);
    editDetails_->setEnabled(!any);
    setDetailsEnabled(any);
    fillFirmwareList(index);
}

CoordinateSettings CoordinateSettingsDialog::result() const
{
    // Built afresh through set(), so the caller's own settings change only if it takes this copy.
    CoordinateSettings settings;
    settings.set(code_, geoid_);
    return settings;
}

void CoordinateSettingsDialog::internalError(const char* text)
{
    if (dialogs_)
        dialogs_->inform(text, MessageIcon::Error, "Internal Error");
}

void CoordinateSettingsDialog::setDetailsEnabled(bool enabled)
{
    detailsGroup_->setEnabled(enabled);
    versionLabel_->setEnabled(enabled);
    version_->setEnabled(enabled);
    // Opening the details is not enough for the grid box: with the code at v1.00 it stays grey
    // until v10.50 is chosen.
    geoidGrids_->setEnabled(enabled && code_ > CoordinateSettings::kCsib110);
}

void CoordinateSettingsDialog::fillFirmwareList(int index)
{
    // The index starts at -1, so the constructor's call gets past this and fills the list for the
    // first time.
    if (index == shownIndex_)
        return;
    const auto& types = receiverTypes();
    if (index < 0 || index >= static_cast<int>(types.size())) {
        internalError("Internal Error: Unhandled receiver type");
        return;
    }
    shownIndex_ = index;
    firmware_->clear();
    const auto& items = types[static_cast<std::size_t>(index)].firmware;
    for (const auto& item : items)
        firmware_->addItem(item.text, item.value);
    if (index == 0)
        return;  // "Not Applicable" stays disabled
    if (items.size() == 1) {
        firmware_->select(0);
    } else {
        // Picks the range that matches the present code and flag. On the Q40 row, code 2 with
        // grids selects "1.6x or newer", while code 1 is below kCsib1050 and selects "1.4x or
        // older".
        int wanted = code_ < CoordinateSettings::kCsib1050 ? kFirmwareCsib100
                     : geoid_                              ? kFirmwareCsib1050Grids
                                                           : kFirmwareCsib1050;
        firmware_->select(firmware_->positionOf(wanted));
    }
    firmware_->setEnabled(true);
}

void CoordinateSettingsDialog::receiverTypeChanged(int index)
{
    // Must be tested before fillFirmwareList, which updates shownIndex_. Picking the same type
    // again would otherwise let the firmware choice overwrite details set by hand.
    if (index == shownIndex_)
        return;
    // The tick box is set before the firmware choice is applied, because showCode reads it to
    // decide whether the grid box can be used.
    if (index != 0) {
        editDetails_->setChecked(false);
        editDetails_->setEnabled(true);
        setDetailsEnabled(false);
    } else {
        editDetails_->setChecked(true);
        editDetails_->setEnabled(false);
        setDetailsEnabled(true);
    }
    fillFirmwareList(index);
    applyFirmwareChoice();
}

void CoordinateSettingsDialog::applyFirmwareChoice()
{
    // fillFirmwareList selects nothing for the any-receiver row; without a selected value the code
    // and flag stay as they were.
    auto value = firmware_->selectedValue();
    if (!value)
        return;
    switch (*value) {
    case kFirmwareCsib100:
        code_ = CoordinateSettings::kCsib100;
        geoid_ = false;
        break;
    case kFirmwareCsib1050:
        code_ = CoordinateSettings::kCsib1050;
        geoid_ = false;
        break;
    case kFirmwareCsib1050Grids:
        code_ = CoordinateSettings::kCsib1050;
        geoid_ = true;
        break;
    default:
        internalError("Internal Error: Unhandled capabilities type");
        return;
    }
    showCode();
}

void CoordinateSettingsDialog::showCode()
{
    // The list offers only v1.00 and v10.50, so kCsib110 is shown as v1.00 while code_ keeps its
    // value.
    if (code_ == CoordinateSettings::kCsib100 || code_ == CoordinateSettings::kCsib110) {
        version_->select(version_->positionOf(CoordinateSettings::kCsib100));
        geoidGrids_->setEnabled(false);
    } else if (code_ == CoordinateSettings::kCsib1050) {
        version_->select(version_->positionOf(CoordinateSettings::kCsib1050));
        geoidGrids_->setEnabled(editDetails_ && editDetails_->isChecked());
    } else {
        internalError("Internal Error: Unhandled CSIB Details.");
    }
    geoidGrids_->setChecked(geoid_ && code_ > CoordinateSettings::kCsib110);
}

void CoordinateSettingsDialog::versionChosen()
{
    // Choosing the version already in force changes nothing, so the grid flag survives. Code
    // kCsib110 is shown as v1.00 but differs from it, so choosing v1.00 then does move the code to
    // kCsib100.
    auto value = version_->selectedValue();
    if (!value || *value == code_)
        return;
    if (*value == CoordinateSettings::kCsib100) {
        code_ = CoordinateSettings::kCsib100;
        // The box shows unchecked, so the flag follows it: back on v10.50 grids stay off until ticked.
        geoid_ = false;
        geoidGrids_->setChecked(false);
        geoidGrids_->setEnabled(false);
    } else if (*value == CoordinateSettings::kCsib1050) {
        code_ = CoordinateSettings::kCsib1050;
        geoidGrids_->setEnabled(true);
    } else {
        internalError("Internal Error: Unhandled CSIB VerNum.");
    }
}

void CoordinateSettingsDialog::editDetailsClicked()
{
    // Unticking only greys the controls; what was chosen in them stays in code_ and geoid_.
    if (!editDetails_->isChecked()) {
        setDetailsEnabled(false);
        return;
    }
    if (dialogs_)
        dialogs_->inform("Warning: Changing the CSIB Detailed Settings may create an appfile with a coordinate system "
                         "that does NOT work within your receiver. \n Please do not change these settings without "
                         "consulting documentation or Veradyn Technical Support first.",
                         MessageIcon::Warning, "Please read carefully!");
    setDetailsEnabled(true);
}

}  // namespace rigwell
