/*
 * Edits a radio's settings on working copies, so the caller's record stays untouched until the
 * dialog is accepted. The constructor reads and adjusts the copies, builds the controls and shows
 * them. Each click or choice then updates a copy, marks the dialog changed and redraws from the
 * copies, which also undoes a refused choice on screen. Settings that the current mode disables
 * keep their copies, so switching back brings them out again.
 */
#include "editor/RadioDialog.h"

#include "appfile/RecordCatalog.h"
#include "base/Dialogs.h"
#include "editor/Form.h"

#include <algorithm>

namespace rigwell {

namespace {

using F = FieldId;

constexpr int kOnOffGroup = 1;
constexpr int kModeGroup = 2;

int at(const DeviceControlImage& record, F field)
{
    return static_cast<int>(RecordCatalog::integer(field, record));
}

// The address, period and slot lists begin at 1, so a stored 0 has no item there and is raised to
// 1.
int atLeastOne(int value)
{
    return value == 0 ? 1 : value;
}

void selectValue(ChoiceList& list, int value)
{
    list.select(list.positionOf(value));
}

}  // namespace

RadioDialog::RadioDialog(Dialogs* dialogs, DeviceControlImage& record)
    : PageDialog(dialogs, "Clarion JX-1100a", ControlRect{0, 0, 210, 250}),
      record_(record),
      port_(at(record, F::RadioPort)),
      on_(at(record, F::RadioEnabled) != 0),
      base_(at(record, F::RadioMode) != 0),
      transmit_(at(record, F::RadioTransmitChannel)),
      receive_(at(record, F::RadioReceiveChannel)),
      local_(atLeastOne(at(record, F::RadioLocalAddress))),
      destination_(atLeastOne(at(record, F::RadioDestinationAddress))),
      repeater_(at(record, F::RadioRepeater)),
      period_(atLeastOne(at(record, F::RadioTdmPeriod))),
      slot_(atLeastOne(at(record, F::RadioTdmSlot))),
      multiplexing_(at(record, F::RadioTdm) == 1)
{
    // Equal addresses are separated silently here, before any control exists. Local 7 and
    // destination 7 give destination 8; 255 and 255 give 254. This adjustment doesn't set
    // changed_, so it reaches the record only if the user also changes something.
    if (destination_ == local_)
        destination_ = destinationBeside(local_);
    build();
    show();
}

// Creates every control before attaching the handlers, which use the stored pointers. It selects
// nothing itself, so show() must follow.
void RadioDialog::build()
{
    Form::Geometry geometry;
    geometry.left = 7;
    geometry.top = 7;
    geometry.labelWidth = 90;
    geometry.controlLeft = 110;
    geometry.controlWidth = 80;
    geometry.right = 203;
    Form form(panel(), geometry);
    portList_ = &form.choice("port", "Configuring\nPort:");
    // The caption has two lines, so its label is raised by 4 and made 16 high to sit beside the
    // list.
    ControlRect label = portList_->labelledBy()->rect();
    label.y -= 4;
    label.height = 16;
    portList_->labelledBy()->setRect(label);
    // Ports are shown from 1 but stored from 0: the item "3" has value 2.
    for (int port = 0; port < 4; ++port)
        portList_->addItem(std::to_string(port + 1), port);
    form.skip(2);

    const int row = form.nextRowTop();
    onButton_ = &panel().add<RadioButton>("on", "On", ControlRect{geometry.left, row, 50, 10}, kOnOffGroup);
    offButton_ = &panel().add<RadioButton>("off", "Off", ControlRect{geometry.left + 60, row, 50, 10}, kOnOffGroup);
    roverButton_ = &panel().add<RadioButton>("rover", "Rover", ControlRect{geometry.left, row + 14, 50, 10}, kModeGroup);
    baseButton_ = &panel().add<RadioButton>("base", "Base", ControlRect{geometry.left + 60, row + 14, 50, 10}, kModeGroup);
    form.skip(30);

    form.beginGroup("baseOrRover", "Base or Rover");
    transmitList_ = &form.choice("transmitChannel", "Transmit Channel:");
    transmitList_->addNumbers(0, 62);
    localList_ = &form.choice("localAddress", "Local Address:");
    localList_->addNumbers(1, 255);
    repeaterList_ = &form.choice("repeater", "Repeater:");
    Form::fill(*repeaterList_, ChoiceTable::RadioRepeater);
    form.endGroup();

    form.beginGroup("roverOnly", "Rover Only");
    receiveList_ = &form.choice("receiveChannel", "Receiver Channel:");
    receiveList_->addNumbers(0, 62);
    destinationList_ = &form.choice("destinationAddress", "Destination Address:");
    destinationList_->addNumbers(1, 255);
    multiplexingBox_ = &form.check("multiplexing", "Enable Time Division Multiplexing");
    periodList_ = &form.choice("period", "Period:");
    periodList_->addNumbers(1, 120);
    slotList_ = &form.choice("slot", "Slot:");
    slotList_->addNumbers(1, 600);
    form.endGroup();

    onButton_->onClicked = [this] { onOffClicked(true); };
    offButton_->onClicked = [this] { onOffClicked(false); };
    roverButton_->onClicked = [this] { roverClicked(); };
    // Base needs no address check, because the destination belongs to the rover-only settings.
    // Equal addresses are dealt with when Rover is clicked.
    baseButton_->onClicked = [this] {
        base_ = true;
        changed();
        show();
    };
    multiplexingBox_->onClicked = [this] {
        multiplexing_ = multiplexingBox_->isChecked();
        changed();
        enable();
    };
    // Wires a list whose value has no rule tying it to another. The reference leads to the member
    // itself, so the handler can use it after build() has returned. With nothing selected the old
    // value stays.
    auto plain = [this](ChoiceList* list, int& value) {
        list->onChosen = [this, list, &value](int) {
            value = list->selectedValue().value_or(value);
            changed();
            show();
        };
    };
    plain(portList_, port_);
    plain(transmitList_, transmit_);
    plain(receiveList_, receive_);
    plain(repeaterList_, repeater_);
    localList_->onChosen = [this](int) { localChosen(); };
    destinationList_->onChosen = [this](int) { destinationChosen(); };
    periodList_->onChosen = [this](int) { periodChosen(); };
    slotList_->onChosen = [this](int) { slotChosen(); };
}

// Puts the copies into the controls without altering them, and ends with enable() so that the
// enabled rows match the same state.
void RadioDialog::show()
{
    selectValue(*portList_, port_);
    (on_ ? onButton_ : offButton_)->checkInGroup();
    // Both buttons are set separately, because neither is marked while the radio is off; base_
    // still remembers the mode.
    roverButton_->setChecked(on_ && !base_);
    baseButton_->setChecked(on_ && base_);
    selectValue(*transmitList_, transmit_);
    selectValue(*localList_, local_);
    // While off, the list shows value 0, but repeater_ is kept and is what accept() writes.
    selectValue(*repeaterList_, on_ ? repeater_ : 0);
    selectValue(*receiveList_, receive_);
    selectValue(*destinationList_, destination_);
    // A base shows the box cleared, though multiplexing_ keeps its value for a return to Rover.
    multiplexingBox_->setChecked(multiplexing_ && !base_);
    selectValue(*periodList_, period_);
    selectValue(*slotList_, slot_);
    enable();
}

// Three levels: the radio must be on for the general rows, it must also be a rover for the rover
// rows, and multiplexing must be set as well for period and slot. On and Off are left alone, so
// the radio can be switched on again.
void RadioDialog::enable()
{
    for (Control* control : std::initializer_list<Control*>{portList_, roverButton_, baseButton_, transmitList_,
                                                             localList_, repeaterList_})
        setRowEnabled(*control, on_);
    const bool rover = on_ && !base_;
    for (Control* control : std::initializer_list<Control*>{receiveList_, destinationList_, multiplexingBox_})
        setRowEnabled(*control, rover);
    setRowEnabled(*periodList_, rover && multiplexing_);
    setRowEnabled(*slotList_, rover && multiplexing_);
}

// Tells the user about equal addresses and returns true even when there is no Dialogs object to
// show the message. Callers decide what to do about the clash.
bool RadioDialog::addressesClash(int local, int destination)
{
    if (local != destination)
        return false;
    if (Dialogs* dialogs = panel().dialogs())
        dialogs->inform("Local and destination addresses cannot be the same.", MessageIcon::Warning,
                        "Address Selection Error");
    return true;
}

void RadioDialog::onOffClicked(bool on)
{
    on_ = on;
    changed();
    show();
}

// As a base, the local address may have been set equal to the destination. With both at 7,
// clicking Rover warns and moves the destination to 8, while the local address stays.
void RadioDialog::roverClicked()
{
    base_ = false;
    changed();
    if (addressesClash(local_, destination_))
        destination_ = destinationBeside(local_);
    show();
}

// Only a rover's choice is refused. local_ is then left as it was, and show() puts the list back
// to it.
void RadioDialog::localChosen()
{
    const int chosen = localList_->selectedValue().value_or(local_);
    if (!base_ && addressesClash(chosen, destination_)) {
        show();
        return;
    }
    local_ = chosen;
    changed();
    show();
}

// No test of base_ is needed, since this list is enabled only for a rover.
void RadioDialog::destinationChosen()
{
    const int chosen = destinationList_->selectedValue().value_or(destination_);
    if (!addressesClash(local_, chosen)) {
        destination_ = chosen;
        changed();
    }
    show();
}

// A shorter period can pull the slot down: with slot 50 and period 10, choosing period 4 gives
// slot 20. A longer period leaves the slot as it is.
void RadioDialog::periodChosen()
{
    period_ = periodList_->selectedValue().value_or(period_);
    slot_ = std::min(slot_, kSlotsPerPeriod * period_);
    changed();
    show();
}

// The list offers slots up to 600, five times the longest period of 120, whatever the period is.
// With period 4, choosing 33 therefore gives 20, and show() displays the lowered value.
void RadioDialog::slotChosen()
{
    slot_ = std::min(slotList_->selectedValue().value_or(slot_), kSlotsPerPeriod * period_);
    changed();
    show();
}

// Writes the whole set, including settings the current mode disables, so they are there when the
// dialog is next opened on this record.
void RadioDialog::accept()
{
    if (!changed_)
        return;
    RecordCatalog::setInteger(F::RadioPort, record_, port_);
    RecordCatalog::setInteger(F::RadioEnabled, record_, on_ ? 1 : 0);
    RecordCatalog::setInteger(F::RadioMode, record_, base_ ? 1 : 0);
    RecordCatalog::setInteger(F::RadioTransmitChannel, record_, transmit_);
    RecordCatalog::setInteger(F::RadioReceiveChannel, record_, receive_);
    RecordCatalog::setInteger(F::RadioLocalAddress, record_, local_);
    RecordCatalog::setInteger(F::RadioDestinationAddress, record_, destination_);
    RecordCatalog::setInteger(F::RadioRepeater, record_, repeater_);
    RecordCatalog::setInteger(F::RadioTdmPeriod, record_, period_);
    RecordCatalog::setInteger(F::RadioTdmSlot, record_, slot_);
    RecordCatalog::setInteger(F::RadioTdm, record_, multiplexing_ ? 1 : 0);
}

}  // namespace rigwell
