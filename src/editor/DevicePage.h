#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

#include <string>

namespace rigwell {

class Button;
class ChoiceList;
class GroupFrame;
class Label;
class RadioButton;
class TextField;

// The Device page: one Device Control record, a device attached to or built into the receiver and its
// state. The radio and the CAN interface have settings dialogs of their own; the CAN delay is edited
// on the page itself.
// Controls: device, state, settings (in the state row's place), edge, noDelay, delay (radio buttons),
// delayPort, delayAmount.
class DevicePage : public RecordPageOf<DeviceControlImage> {
public:
    DevicePage(PageHost& host, const PageKind& kind);

    std::string title() const override;
    void refresh() override;

    bool delayOn() const { return delayOn_; }
    int delayMilliseconds() const { return delay_; }

protected:
    void placeRows() override;
    void toStoredForm(DeviceControlImage& stored) const override;

private:
    int device() const { return static_cast<int>(fieldValue(FieldId::DeviceControlDevice)); }

    void showStates();
    void showEdge();
    void enableEdge();
    void clearUnusedBytes();
    void showDelay();
    void delayRule(bool byUser);
    void delayLeft(const std::string& text);
    void openSettings();

    bool canSettingsKnown_ = false;
    bool delayKnown_ = false;
    bool delayOn_ = false;
    int delayPort_ = 1;
    int delay_ = 0;

    ChoiceList* device_ = nullptr;
    ChoiceList* state_ = nullptr;
    Button* settings_ = nullptr;
    ChoiceList* edge_ = nullptr;
    RadioButton* noDelay_ = nullptr;
    RadioButton* withDelay_ = nullptr;
    GroupFrame* delayFrame_ = nullptr;
    ChoiceList* delayPortList_ = nullptr;
    TextField* delayField_ = nullptr;
    Label* milliseconds_ = nullptr;
};

}  // namespace rigwell
