/*
 * Edits one device record, offering only the rows that suit the device chosen in it. The
 * constructor creates the controls and their handlers; refresh() then shows, fills or hides rows
 * from the current device code, and choosing another device runs it again. Most edits go straight
 * into the record, while the CAN delay is kept in members and written by toStoredForm(). The radio
 * and CAN settings are edited by modal dialogs that work on the same record.
 */
#include "editor/DevicePage.h"

#include "editor/CanDeviceDialog.h"
#include "editor/Form.h"
#include "editor/RadioDialog.h"
#include "receivers/ReceiverCapabilities.h"

#include <cstdlib>

namespace rigwell {

namespace {

using F = FieldId;
using T = ChoiceTable;

// Values of the record's device field. Codes 3 to 5 have a title below but no constant, because
// they take the ordinary state row and no edge row.
constexpr int kPowerOut = 0;
constexpr int kEventMarker = 1;
constexpr int kPps = 2;
constexpr int kRadio = 6;
constexpr int kCan = 7;
constexpr int kCanDelay = 10;
constexpr int kDelayGroup = 1;
// The only delay layout whose fields are read into the page, and the one written back.
constexpr int kDelayLayoutVersion = 1;
constexpr int kSlopeNegativeRefused = 14;  // rule set whose 1 PPS slope is positive only

constexpr ValueText kTitles[] = {
    {kPowerOut, "Device - Power"}, {kEventMarker, "Device - Event"}, {kPps, "Device - 1PPS"},
    {3, "Device - Parlink"}, {4, "Device - MSK Mod"}, {5, "Device - MSK Bcn"},
    {kRadio, "Device - Clarion"}, {kCan, "Device - CAN"}, {kCanDelay, "Device - CAN Delay"}};

// The bytes behind the state that the device's settings use: the radio and CAN settings and the CAN
// delay keep byte 4 and up.
bool usesSettingsBytes(int device)
{
    return device == kRadio || device == kCan || device == kCanDelay;
}

}  // namespace

DevicePage::DevicePage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    // A record that arrives as CAN already carries its settings, so openSettings() must not put
    // defaults over them.
    if (device() == kCan)
        canSettingsKnown_ = true;
    if (device() == kCanDelay) {
        delayKnown_ = true;
        // Under another layout version the members keep their initial values: delay off, port 1,
        // amount 0.
        if (fieldValue(F::CanDelayVersion) == kDelayLayoutVersion) {
            const int port = static_cast<int>(fieldValue(F::CanDelayPort));
            // Port 0 in the record means no delay. Port 2 gives on with port 2; port 0 gives off,
            // with port 1 kept as the selection for when the delay is turned on.
            delayOn_ = port != 0;
            delayPort_ = port != 0 ? port : 1;
            delay_ = static_cast<int>(fieldValue(F::CanDelayMilliseconds));
        }
    }

    Form form(panel());
    device_ = &form.choice("device", "Device:");
    state_ = &form.choice("state", "State:");
    settings_ = &form.buttonAt(*state_, "settings", "Settings");
    edge_ = &form.choice("edge", "Triggering Edge:");
    noDelay_ = &form.radio("noDelay", "No Delay between CAN packets", kDelayGroup);
    withDelay_ = &form.radio("delay", "Delay between CAN packets:", kDelayGroup);
    delayFrame_ = &form.beginGroup("delayFrame", "");
    delayPortList_ = &form.choice("delayPort", "On CAN Port");
    form.endGroup();
    delayField_ = &form.field("delayAmount", "Amount of delay");
    milliseconds_ = &form.unitsBeside(*delayField_, "milliseconds", "ms", 20, 30);
    delayField_->setValidation(fieldRule(FieldRule::CanDelay));

    // A new device changes which rows apply, and also the page's title, so the list entry needs
    // relabelling too.
    bindValue(*device_, F::DeviceControlDevice, 0, [this] {
        refresh();
        this->host().postRelabel(recordType());
    });
    // The edge row is enabled only for a nonzero state, so it has to follow each change here.
    state_->onChosen = [this](int) {
        setFieldValue(F::DeviceControlState, state_->selectedValue().value_or(0));
        setModified(true);
        enableEdge();
    };
    edge_->onChosen = [this](int) {
        setFieldValue(F::DeviceControlEdge, edge_->selectedValue().value_or(0));
        setModified(true);
    };
    delayPortList_->onChosen = [this](int) {
        delayPort_ = delayPortList_->selectedValue().value_or(1);
        setFieldValue(F::CanDelayPort, delayPort_);
        setModified(true);
    };
    // Both buttons share one handler that reads withDelay_, so it does not matter which was
    // clicked.
    for (RadioButton* button : {noDelay_, withDelay_})
        button->onClicked = [this] {
            delayOn_ = withDelay_->isChecked();
            delayRule(true);
        };
    delayField_->onCommitted = [this](const std::string& text) { delayLeft(text); };
    settings_->onClicked = [this] { openSettings(); };
}

std::string DevicePage::title() const
{
    // A negative instance index gives the fixed title, as does a device code without an entry in
    // kTitles.
    if (instanceIndex() < 0)
        return fixedTitle();
    for (const ValueText& entry : kTitles)
        if (entry.code == device())
            return entry.text;
    return fixedTitle();
}

void DevicePage::placeRows()
{
    const ReceiverCapabilities& rules = capabilities();
    Form::fill(*device_, T::Device, [&rules](int code) { return rules.deviceOffered(code); });
    Form::fill(*delayPortList_, T::CanDelayPort);
}

// The order matters: enableEdge() tests the visibility that showEdge() has just set.
void DevicePage::refresh()
{
    RecordPage::refresh();
    showStates();
    showEdge();
    enableEdge();
    clearUnusedBytes();
}

void DevicePage::showStates()
{
    const ReceiverCapabilities& rules = capabilities();
    const int shown = device();
    const bool stateRow = !usesSettingsBytes(shown);
    state_->clear();
    // State 0 is offered whatever the receiver's capabilities say; the other power states depend
    // on them.
    if (shown == kPowerOut)
        Form::fill(*state_, T::PowerState, [&rules](int code) { return code == 0 || rules.powerStateOffered(code); });
    else if (stateRow)
        Form::fill(*state_, T::DeviceState);
    setRowShown(*state_, stateRow);
    if (stateRow)
        showByValue(*state_, F::DeviceControlState, 0);
    settings_->setVisible(shown == kRadio || shown == kCan);

    const bool delay = shown == kCanDelay;
    for (Control* control : std::initializer_list<Control*>{noDelay_, withDelay_, delayFrame_, milliseconds_})
        control->setVisible(delay);
    setRowShown(*delayPortList_, delay);
    setRowShown(*delayField_, delay);
    if (delay)
        showDelay();
}

void DevicePage::showEdge()
{
    const int shown = device();
    Control& label = *edge_->labelledBy();
    edge_->clear();
    if (shown == kEventMarker) {
        label.setText("Triggering Edge");
        Form::fill(*edge_, T::Edge);
    } else if (shown == kPps && capabilities().ppsSlopeOffered()) {
        label.setText("Slope");
        const bool negative = capabilities().code() != kSlopeNegativeRefused;
        // Code 0 stays in the list for every receiver; the other slope is dropped for rule set 14.
        Form::fill(*edge_, T::Edge, [negative](int code) { return code == 0 || negative; });
    } else {
        setRowShown(*edge_, false);
        // Zeroing keeps an edge chosen for an earlier device out of the record. Devices with
        // settings are skipped because their settings use those bytes.
        if (!usesSettingsBytes(shown))
            setFieldValue(F::DeviceControlEdge, 0);
        return;
    }
    setRowShown(*edge_, true);
}

void DevicePage::enableEdge()
{
    const int shown = device();
    if ((shown != kEventMarker && shown != kPps) || !edge_->isVisible())
        return;
    setRowEnabled(*edge_, fieldValue(F::DeviceControlState) != 0);
    showByValue(*edge_, F::DeviceControlEdge, 0);
}

void DevicePage::clearUnusedBytes()
{
    const int shown = device();
    // Starting at the end means nothing is cleared for the radio and the CAN delay. CAN keeps
    // bytes 0 to 7, and devices without settings keep bytes 0 to 4.
    std::size_t first = record_.size();
    if (!usesSettingsBytes(shown))
        first = 5;
    else if (shown == kCan)
        first = 8;
    std::fill(record_.begin() + static_cast<std::ptrdiff_t>(first), record_.end(), std::uint8_t{0});
}

void DevicePage::showDelay()
{
    // Runs when the user first switches a record of another device to CAN delay. Later switches
    // away and back keep the values entered.
    if (!delayKnown_) {
        delayOn_ = false;
        delayPort_ = 1;
        delay_ = 0;
        delayKnown_ = true;
        delayField_->setText("0");
    }
    (delayOn_ ? withDelay_ : noDelay_)->checkInGroup();
    delayPortList_->selectByValue(delayPort_, 0);
    delayRule(false);
}

// Brings the delay controls in line with the members. A delay that is on must be at least 1, so
// turning it on with amount 0 shows 1.
void DevicePage::delayRule(bool byUser)
{
    if (delayOn_ && delay_ == 0)
        delay_ = 1;
    delayField_->setText(std::to_string(delay_));
    // Enabled first: a disabled field cannot take the focus.
    setRowEnabled(*delayField_, delayOn_);
    setRowEnabled(*delayPortList_, delayOn_);
    if (delayOn_)
        delayField_->takeFocus();
    // Showing a record rewrites nothing: a CAN delay record of another layout keeps its bytes
    // until the user changes the delay.
    if (byUser)
        setModified(true);
}

void DevicePage::delayLeft(const std::string& text)
{
    // The field's rule has checked that it holds a number from 0 to 255.
    delay_ = std::atoi(text.c_str());
    setModified(true);
    // An amount of 0 means no delay. delayOn_ is cleared before delayRule() runs, which would
    // otherwise raise the 0 to 1.
    if (delay_ == 0) {
        delayOn_ = false;
        noDelay_->checkInGroup();
        delayRule(true);
    }
}

void DevicePage::openSettings()
{
    if (device() == kRadio) {
        RadioDialog dialog(&host().dialogs(), record_);
        host().runModal(dialog);
        if (dialog.wasAccepted())
            setModified(true);
    } else if (device() == kCan) {
        // The bytes may still belong to another device, so defaults go in first. The flag is set
        // only on acceptance, so after a cancel the next opening starts from defaults again.
        if (!canSettingsKnown_)
            CanDeviceDialog::putDefaults(record_);
        CanDeviceDialog dialog(&host().dialogs(), record_, capabilities().code());
        host().runModal(dialog);
        if (dialog.wasAccepted()) {
            canSettingsKnown_ = true;
            setModified(true);
        }
    }
}

// Writes the delay members into the image to be stored, not into record_. With port 2 and amount
// 50 it stores port 2 and 50 while the delay is on, and port 0 and 50 while it is off, which the
// constructor reads back as off.
void DevicePage::toStoredForm(DeviceControlImage& stored) const
{
    if (device() != kCanDelay)
        return;
    RecordCatalog::setInteger(F::CanDelayVersion, stored, kDelayLayoutVersion);
    RecordCatalog::setInteger(F::CanDelayPort, stored, delayOn_ ? delayPort_ : 0);
    RecordCatalog::setInteger(F::CanDelayMilliseconds, stored, delay_);
}

}  // namespace rigwell
