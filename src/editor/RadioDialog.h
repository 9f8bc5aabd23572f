#pragma once

#include "appfile/RecordImages.h"
#include "controls/PageDialog.h"

namespace rigwell {

class CheckBox;
class ChoiceList;
class RadioButton;

// "Clarion JX-1100a": the settings of the radio's Device Control record (bytes 3 to 14). Off
// disables everything else; Base disables the rover-only settings; a rover's local and destination
// addresses must differ; the multiplexing slot is at most five times the period. OK writes the
// settings when something changed; Cancel writes nothing.
// Controls: port, on, off, rover, base, transmitChannel, localAddress, repeater, receiveChannel,
// destinationAddress, multiplexing, period, slot.
class RadioDialog : public PageDialog {
public:
    static constexpr int kSlotsPerPeriod = 5;

    RadioDialog(Dialogs* dialogs, DeviceControlImage& record);

    bool wasChanged() const { return changed_; }

protected:
    void accept() override;

private:
    void build();
    void show();
    void enable();
    void changed() { changed_ = true; }
    bool addressesClash(int local, int destination);
    void onOffClicked(bool on);
    void roverClicked();
    void localChosen();
    void destinationChosen();
    void periodChosen();
    void slotChosen();
    static int destinationBeside(int local) { return local == 255 ? 254 : local + 1; }

    DeviceControlImage& record_;
    int port_;
    bool on_;
    bool base_;
    int transmit_;
    int receive_;
    int local_;
    int destination_;
    int repeater_;
    int period_;
    int slot_;
    bool multiplexing_;
    bool changed_ = false;

    ChoiceList* portList_ = nullptr;
    RadioButton* onButton_ = nullptr;
    RadioButton* offButton_ = nullptr;
    RadioButton* roverButton_ = nullptr;
    RadioButton* baseButton_ = nullptr;
    ChoiceList* transmitList_ = nullptr;
    ChoiceList* localList_ = nullptr;
    ChoiceList* repeaterList_ = nullptr;
    ChoiceList* receiveList_ = nullptr;
    ChoiceList* destinationList_ = nullptr;
    CheckBox* multiplexingBox_ = nullptr;
    ChoiceList* periodList_ = nullptr;
    ChoiceList* slotList_ = nullptr;
};

}  // namespace rigwell
