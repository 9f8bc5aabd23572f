#include "editor/TrackingSettingsDialog.h"

#include "controls/GroupFrame.h"
#include "controls/Label.h"

#include <initializer_list>

namespace rigwell {

namespace {

void fill(ChoiceList& list, std::initializer_list<const char*> texts)
{
    int position = 0;
    for (const char* text : texts)
        list.addItem(text, position++);
}

}  // namespace

TrackingSettingsDialog::TrackingSettingsDialog(Dialogs* dialogs, GeneralControlsImage& record)
    : PageDialog(dialogs, "Tracking Settings", ControlRect{0, 0, 200, 190}), record_(record)
{
    ControlPanel& p = panel();
    auto row = [&p](const char* id, const char* label, int y) -> ChoiceList& {
        p.add<Label>(std::string(id) + "Label", label, ControlRect{14, y + 2, 80, 8});
        return p.add<ChoiceList>(id, ControlRect{100, y, 85, 12});
    };
    p.add<GroupFrame>("gpsGroup", "GPS Tracking", ControlRect{7, 7, 186, 92});
    gpsL1_ = &row("gpsL1", "L1 Tracking Type", 18);
    gpsL2_ = &row("gpsL2", "L2 Tracking Type", 33);
    l2cs_ = &row("l2cs", "L2CS Signal Type", 48);
    l5Enabled_ = &p.add<CheckBox>("l5Enabled", "L5 Enabled", ControlRect{14, 64, 80, 10});
    l5Signal_ = &row("l5Signal", "L5 Signal Type", 78);
    p.add<GroupFrame>("glonassGroup", "GLONASS Tracking", ControlRect{7, 104, 186, 52});
    glonassL1_ = &row("glonassL1", "L1 Tracking Type", 116);
    glonassL2_ = &row("glonassL2", "L2 Tracking Type", 134);

    fill(*gpsL1_, {"CA", "P"});
    fill(*gpsL2_, {"L2E", "L2CS OR E", "L2CS & E", "OFF"});
    fill(*l2cs_, {"CM & CL", "CM", "CL"});
    fill(*l5Signal_, {"I & Q", "I", "Q"});
    fill(*glonassL1_, {"Off", "CA", "CA & P"});
    fill(*glonassL2_, {"Off", "P", "CA", "CA OR P", "CA & P"});

    gpsL1_->select(record_[13]);
    gpsL2_->select(record_[9]);
    l2cs_->select(record_[10]);
    l5Signal_->select(record_[12]);
    glonassL1_->select(record_[14]);
    glonassL2_->select(record_[15]);
    l5Enabled_->setChecked(record_[11] == 1);
}

void TrackingSettingsDialog::accept()
{
    // A list left without a selection (its stored value has no item) keeps the stored value.
    auto take = [this](const ChoiceList& list, std::size_t byte) {
        if (list.selection() >= 0)
            record_[byte] = static_cast<std::uint8_t>(list.selection());
    };
    take(*gpsL1_, 13);
    take(*gpsL2_, 9);
    take(*l2cs_, 10);
    take(*l5Signal_, 12);
    take(*glonassL1_, 14);
    take(*glonassL2_, 15);
    record_[11] = l5Enabled_->isChecked() ? 1 : 0;
}

}  // namespace rigwell
