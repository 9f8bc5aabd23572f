#include "editor/OutputPage.h"

#include "editor/Form.h"
#include "editor/HeadingAdjustmentDialog.h"
#include "editor/RtcmCorrectionsDialog.h"
#include "editor/Rt17FlagsDialog.h"
#include "editor/EditorOptions.h"
#include "receivers/MessageType.h"
#include "receivers/OutputPortList.h"
#include "receivers/ReceiverCapabilities.h"
#include "report/OutputMessageTexts.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace rigwell {

namespace {

using F = FieldId;
using T = ChoiceTable;

using namespace messagetype;

constexpr int kFrequencyOff = 0;
constexpr int kCmrPlus = 0;
constexpr int kCmrFastUpdate = 1;
constexpr int kFiveHz = 2;
constexpr int kOneHz = 3;
constexpr int kDefaultBandwidth = 200;

// The rates at which the offset counts.
bool offsetCounts(int frequency)
{
    return (frequency >= 4 && frequency <= 10) || frequency == 12 || frequency == 255;
}

// The RTCM version item of an option byte: bit 3 "2.2", bit 4 "2.3", bit 5 "3.0", else "2.1".
int versionItemOf(int option)
{
    // The lowest bit wins when several are set: 0x18 gives item 3, while 0x21 gives item 5.
    if (option & 0x08)
        return 3;
    if (option & 0x10)
        return 4;
    if (option & 0x20)
        return 5;
    return 0;
}

}  // namespace

OutputPage::OutputPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    // Message types from 47 up to 254 are not edited: such a record opens as a new one.
    if (messageType() >= kFirstUnlisted && messageType() <= kNmea)
        record_ = RecordCatalog::defaultImage<OutputMessageImage>(recordType(), fileDeviceType());
    rtcmVersion_ = versionItemOf(optionByte());
    const int limit = static_cast<int>(fieldValue(F::OutputMessageBandwidth));
    if (messageType() == kCmr && optionByte() == kCmrPlus && limit != 0) {
        bandwidthLimited_ = true;
        bandwidth_ = limit;
    }
    ApplicationFile& records = file();
    if (!records.isPresent(recordtype::kNmeaHeadingAdjustment) || !records.readNmeaHeadingAdjustment(heading_))
        heading_ = RecordCatalog::defaultImage<NmeaHeadingAdjustmentImage>(recordtype::kNmeaHeadingAdjustment);

    Form form(panel());
    type_ = &form.choice("messageType", "Message type:");
    port_ = &form.choice("port", "Port:");
    frequency_ = &form.choice("frequency", "Frequency:");
    offset_ = &form.choice("offset", "Offset (sec):");
    subtype_ = &form.choice("subtype", "Message subtype:");
    version_ = &form.choiceAt(*subtype_, "version", "Version:");
    settings_ = &form.button("settings", "Additional Settings");
    limit_ = &form.check("limitBandwidth", "Limit Bandwidth");
    bandwidthField_ = &form.fieldBeside(*limit_, "bandwidth", 30);
    bytesPerSecond_ = &form.unitsBeside(*bandwidthField_, "bytesPerSecond", "Bytes/Sec", 40);
    bandwidthField_->setValidation(fieldRule(FieldRule::OutputBandwidth));

    offset_->addNumbers(0, 255);
    bindPosition(*offset_, F::OutputMessageOffset);
    bindValue(*type_, F::OutputMessageType, 0, [this] { messageTypeChosen(); });
    port_->onChosen = [this](int) {
        setFieldValue(F::OutputMessagePort, port_->selectedValue().value_or(0));
        setModified(true);
    };
    // The lists that layout fills follow the message type: layout shows them, their choices write.
    bindWriteOnly(*frequency_, F::OutputMessageFrequency, kFrequencyOff, [this] { enableByFrequency(); });
    bindWriteOnly(*subtype_, F::OutputMessageOption, 0, [this] { subtypeChosen(); });
    version_->onChosen = [this](int) {
        rtcmVersion_ = version_->selectedValue().value_or(0);
        setModified(true);
        versionChosen();
    };
    limit_->onClicked = [this] {
        bandwidthLimited_ = limit_->isChecked();
        setModified(true);
        bandwidthRule();
    };
    bandwidthField_->onCommitted = [this](const std::string& text) {
        setModified(true);
        bandwidthLeft(text);
    };
    settings_->onClicked = [this] { additionalSettings(); };
}

std::string OutputPage::title() const
{
    // The template page keeps its fixed title whatever message its record holds.
    if (instanceIndex() < 0)
        return fixedTitle();
    int type = messageType();
    // The title may be asked for before refresh() has converted the record, so a sentence is
    // mapped to kNmea here, in the local variable only.
    if (RecordCatalog::isNmeaMessage(type))
        type = kNmea;
    if (type == kAllPortsOff)
        return "Output - All Off";
    for (const ValueText& item : RecordCatalog::choices(T::OutputMessageType))
        if (item.code == type)
            return std::string("Output - ") + item.text;
    return "Output - " + OutputMessageTexts::messageTypeText(type);
}

void OutputPage::placeRows()
{
    fillMessageTypes();
    buildPortList();
    if (messageType() == kCmr && optionByte() == kCmrPlus && capabilities().bandwidthLimitOffered()) {
        limit_->setChecked(bandwidthLimited_);
        bandwidthField_->setEnabled(bandwidthLimited_);
        bandwidthField_->setText(bandwidth_ != 0 ? std::to_string(bandwidth_) : std::string());
    }
}

void OutputPage::fillMessageTypes()
{
    const ReceiverCapabilities& rules = capabilities();
    const bool internalOnly = host().options().internalOnly;
    Form::fill(*type_, T::OutputMessageType, [&](int code) {
        if (code == kAllPortsOff || code == kPortOff)
            return true;
        if (internalOnlyMessage(code) && !internalOnly)
            return false;
        return rules.outputMessageOffered(code);
    });
}

void OutputPage::buildPortList()
{
    // Before the first refresh an NMEA message still carries its sentence as its type.
    const int type = messageType() == kNmea ? optionByte() : messageType();
    const OutputPortList ports(capabilities(), OutputMessageTexts::ruleMessageType(type));
    port_->clear();
    for (const OutputPortItem& item : ports.items())
        port_->addItem(item.text, item.value);
    const int stored = static_cast<int>(fieldValue(F::OutputMessagePort));
    const OutputPortChoice choice = ports.choose(stored);
    if (choice.selected)
        port_->select(static_cast<int>(*choice.selected));
    if (choice.illegal) {
        setFieldValue(F::OutputMessagePort, choice.port);
        tellIllegalPort(stored);
    }
}

void OutputPage::tellIllegalPort(int storedPort)
{
    host().dialogs().inform(OutputMessageTexts::illegalPortMessage(storedPort), MessageIcon::Error);
}

void OutputPage::refresh()
{
    if (RecordCatalog::isNmeaMessage(messageType())) {
        setFieldValue(F::OutputMessageOption, messageType());
        setFieldValue(F::OutputMessageType, kNmea);
    }
    RecordPage::refresh();
    showPort();
    layout();
}

// A port beyond the ports of any list (above 5) leaves the list without a selection and the record
// as stored; another unlisted port shows the first item, whose value the page then holds.
void OutputPage::showPort()
{
    const int stored = static_cast<int>(fieldValue(F::OutputMessagePort));
    if (stored > 5) {
        port_->select(-1);
        return;
    }
    if (auto value = port_->selectByValue(stored, 0))
        setFieldValue(F::OutputMessagePort, *value);
}

void OutputPage::layout()
{
    const ReceiverCapabilities& rules = capabilities();
    const int type = messageType();
    setRowShown(*port_, type != kAllPortsOff);

    // The subtype first: the rates of a CMR message depend on it.
    fillSubtypes();
    const bool rated = type != kAllPortsOff && type != kPortOff;
    frequency_->clear();
    if (rated) {
        Form::fill(*frequency_, T::OutputFrequency, [&](int code) {
            return code == kFrequencyOff || rules.outputFrequencyOffered(code, optionByte(), type);
        });
        showByValue(*frequency_, F::OutputMessageFrequency, 0);
    }
    setRowShown(*frequency_, rated);
    setRowShown(*offset_, rated);

    showBandwidthRow(type == kCmr && optionByte() == kCmrPlus && rules.bandwidthLimitOffered());

    const bool versioned = type == kRtcm && rules.rtcmVersionShown();
    version_->clear();
    if (versioned) {
        Form::fill(*version_, T::RtcmVersion);
        version_->select(version_->positionOf(rtcmVersion_));
    }
    setRowShown(*version_, versioned);
    settings_->setVisible(type == kRtcm || type == kRt17 || isHeadingSentence());
    enableByFrequency();
}

void OutputPage::enableByFrequency()
{
    // A hidden frequency row counts as off, so subtype, version, settings and offset are disabled
    // with it.
    const bool on = frequency_->isVisible() && frequency_->selectedValue().value_or(kFrequencyOff) != kFrequencyOff;
    setRowEnabled(*subtype_, on);
    setRowEnabled(*version_, on);
    settings_->setEnabled(on);
    setRowEnabled(*offset_, on && offsetCounts(frequency()));
    // The offset row is shown only if some listed rate uses it. A list holding just the codes 0, 2
    // and 3 hides it; adding code 4 brings it back, though it stays disabled until such a rate is
    // chosen.
    if (frequency_->isVisible()) {
        const auto& items = frequency_->items();
        setRowShown(*offset_, std::any_of(items.begin(), items.end(),
                                          [](const ChoiceItem& item) { return offsetCounts(item.value); }));
    }
}

void OutputPage::fillSubtypes()
{
    const ReceiverCapabilities& rules = capabilities();
    subtype_->clear();
    bool shown = true;
    switch (messageType()) {
    case kCmr:
        shown = rules.cmrSubtypesShown();
        if (shown)
            Form::fill(*subtype_, T::CmrSubtype, [&](int code) { return rules.cmrSubtypeOffered(code); });
        break;
    case kGsof:
        Form::fill(*subtype_, T::GsofSubtype, [&](int code) { return rules.gsofSubtypeOffered(code); });
        break;
    case kCan:
        Form::fill(*subtype_, rules.shortCanMessagesOffered() ? T::CanMessageShort : T::CanMessageMasterSlave);
        break;
    case kNmea:
        Form::fill(*subtype_, T::NmeaSentence, [&](int code) { return rules.outputMessageOffered(code); });
        break;
    default:
        shown = false;
        break;
    }
    setRowShown(*subtype_, shown);
    if (shown)
        showByValue(*subtype_, F::OutputMessageOption, 0);
}

void OutputPage::showBandwidthRow(bool shown)
{
    limit_->setVisible(shown);
    bandwidthField_->setVisible(shown);
    bytesPerSecond_->setVisible(shown);
}

void OutputPage::bandwidthRule()
{
    if (bandwidthLimited_) {
        bandwidthField_->setEnabled(true);
        // The limit is what the field shows (a 0 there cleared the box before).
        bandwidth_ = std::atoi(bandwidthField_->text().substr(0, 4).c_str());
        if (bandwidth_ == 0) {
            bandwidth_ = kDefaultBandwidth;
            bandwidthField_->setText(std::to_string(bandwidth_));
        }
    } else {
        bandwidthField_->setEnabled(false);
        setFieldValue(F::OutputMessageBandwidth, 0);
    }
}

void OutputPage::messageTypeChosen()
{
    const int type = messageType();
    // An option byte means something different for each type, so the old one is dropped: CMR
    // starts at 2, the other types at 0.
    setFieldValue(F::OutputMessageOption, type == kCmr ? 2 : 0);
    rtcmVersion_ = 0;
    const int port = static_cast<int>(fieldValue(F::OutputMessagePort));
    // A port the new type does not allow is replaced before buildPortList() runs, which could
    // otherwise report the old one to the user as illegal.
    if (!capabilities().outputPortAllowed(port, type))
        setFieldValue(F::OutputMessagePort, type == kControls || type == kCan ? 1 : 0);
    buildPortList();
    layout();
    // The page's title contains the message type, so its label has to be renewed.
    host().postRelabel(recordType());
}

void OutputPage::subtypeChosen()
{
    if (messageType() == kCmr) {
        // A new CMR subtype resets the rate to 5 Hz for kCmrFastUpdate and to 1 Hz otherwise.
        // layout() below then refills the rates, which depend on the option byte.
        setFieldValue(F::OutputMessageFrequency, optionByte() == kCmrFastUpdate ? kFiveHz : kOneHz);
        if (optionByte() == kCmrPlus && capabilities().bandwidthLimitOffered()) {
            // A bandwidth remembered from earlier ticks the box again; without one the limit
            // starts off.
            bandwidthLimited_ = bandwidth_ != 0;
            limit_->setChecked(bandwidthLimited_);
            bandwidthField_->setEnabled(bandwidthLimited_);
            bandwidthField_->setText(bandwidth_ != 0 ? std::to_string(bandwidth_) : std::string());
        }
    }
    layout();
}

void OutputPage::versionChosen()
{
    int option = optionByte();
    switch (rtcmVersion_) {
    // Clears bits 3 to 5 before setting bit 3, so 0x21 becomes 0x09.
    case 3: option = (option & ~0x38) | 0x08; break;
    case 4: option = (option & ~0x18) | 0x10; break;
    // Clears the six low bits and then sets bits 0 and 5; the top two survive, so 0xC7 becomes
    // 0xE1.
    case 5: option = (option & ~0x3F) | 0x21; break;
    default: option &= ~0x38; break;
    }
    setFieldValue(F::OutputMessageOption, option);
    layout();
}

void OutputPage::bandwidthLeft(const std::string& text)
{
    // Only the first four characters count: "12345" gives 1234. Empty text or text that does not
    // start with a number gives 0, which switches the limit off below.
    const int value = std::atoi(text.substr(0, 4).c_str());
    if (value != 0) {
        bandwidth_ = value;
        setFieldValue(F::OutputMessageBandwidth, value);
        return;
    }
    // Cleared before bandwidthRule() is called, because that method acts on this member.
    bandwidthLimited_ = false;
    limit_->setChecked(false);
    bandwidthRule();
}

void OutputPage::additionalSettings()
{
    bool written = false;
    if (messageType() == kRtcm || messageType() == kRt17) {
        std::uint8_t option = optionByte();
        std::unique_ptr<BitFlagsDialog> dialog;
        if (messageType() == kRtcm)
            dialog = std::make_unique<RtcmCorrectionsDialog>(&host().dialogs(), option);
        else
            dialog = std::make_unique<Rt17FlagsDialog>(&host().dialogs(), option, capabilities());
        host().runModal(*dialog);
        if (dialog->wasAccepted() && dialog->wasChanged()) {
            setOptionByte(option);
            written = true;
        }
    } else if (isHeadingSentence()) {
        HeadingAdjustmentDialog dialog(&host().dialogs(), headingAdjustment(), minimumSolution());
        host().runModal(dialog);
        if (dialog.wasAccepted() && dialog.wasChanged()) {
            setHeading(dialog.adjustment(), dialog.minimumSolution());
            written = true;
        }
    }
    if (written && !store())
        host().dialogs().inform(kNotStoredText, MessageIcon::Error);
}

void OutputPage::setOptionByte(std::uint8_t value)
{
    setFieldValue(F::OutputMessageOption, value);
    setModified(true);
}

double OutputPage::headingAdjustment() const
{
    return RecordCatalog::real(F::HeadingAdjustment, heading_);
}

std::uint8_t OutputPage::minimumSolution() const
{
    return static_cast<std::uint8_t>(RecordCatalog::integer(F::HeadingMinimumSolution, heading_));
}

void OutputPage::setHeading(double adjustment, std::uint8_t minimumSolution)
{
    // Changes the copy in memory only; storeAlso() writes it to the file's records.
    RecordCatalog::setReal(F::HeadingAdjustment, heading_, adjustment);
    RecordCatalog::setInteger(F::HeadingMinimumSolution, heading_, minimumSolution);
    setModified(true);
}

void OutputPage::toStoredForm(OutputMessageImage& stored) const
{
    if (RecordCatalog::integer(F::OutputMessageType, stored) == kNmea) {
        RecordCatalog::setInteger(F::OutputMessageType, stored, RecordCatalog::integer(F::OutputMessageOption, stored));
        RecordCatalog::setInteger(F::OutputMessageOption, stored, 0);
    }
    if (messageType() == kCmr && optionByte() == kCmrPlus && bandwidthLimited_)
        RecordCatalog::setInteger(F::OutputMessageBandwidth, stored, bandwidth_);
}

bool OutputPage::storeAlso()
{
    if (!isHeadingSentence())
        return true;
    ApplicationFile& records = file();
    // The result is kept and tested last, so the presence is set even when the write fails; true
    // needs both to succeed.
    const bool ok = records.writeNmeaHeadingAdjustment(heading_);
    return records.setPresence(recordtype::kNmeaHeadingAdjustment, 0, true) && ok;
}

}  // namespace rigwell
