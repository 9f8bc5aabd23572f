#include "editor/SerialPage.h"

#include "editor/Form.h"
#include "receivers/DeviceType.h"
#include "receivers/DeviceTypes.h"
#include "receivers/ReceiverCapabilities.h"

namespace rigwell {

namespace {

using F = FieldId;
using T = ChoiceTable;

constexpr int kBothChannels = 0;
constexpr int kReceiveOnly = 1;
constexpr int kTransmitOnly = 2;
// An unoffered baud rate shows the item at this position.
constexpr int kBaudDefaultPosition = 2;
// Device type 6 names its ports otherwise.

int channelOf(const SerialPortImage& image)
{
    return static_cast<int>(RecordCatalog::integer(F::SerialPortChannel, image));
}

// The two channel groups stand side by side, each with its own labels.
Form::Geometry channelColumn(int left, int top)
{
    // With left at 100 the lists run from 155 to 197 and the group ends at 198, within the page's
    // 200 units.
    Form::Geometry geometry;
    geometry.left = left;
    geometry.top = top;
    geometry.labelWidth = 53;  // the group indents its labels by 8
    geometry.controlLeft = left + 55;
    geometry.controlWidth = 42;
    geometry.right = left + 98;
    return geometry;
}

}  // namespace

SerialPage::SerialPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    // The generic read leaves the defaults in record_; the two slots are read here.
    SerialPortImage stored{};
    const int index = instanceIndex();
    // The template page has index -1 and keeps the defaults for both channels.
    if (index >= 0 && file().isPresent(recordType(), index) && file().readPrimary(index, stored)) {
        record_ = stored;
        SerialPortImage transmit{};
        if (channelOf(record_) == kReceiveOnly && file().readSecondary(index, transmit)) {
            secondary_ = transmit;
        } else {
            // Reached when the primary serves both channels or the second slot cannot be read. The
            // copy is then not transmit-only, so the page opens with joined channels.
            secondary_ = record_;
            RecordCatalog::setInteger(F::SerialPortChannel, secondary_, kBothChannels);
        }
    } else {
        secondary_ = record_;
    }
    // Only "Any Receiver" files keep separately configured channels.
    if (fileDeviceType() != kAnyReceiver) {
        // Changes the page's copies without setting modified, so the file keeps its codes until
        // the page is stored for another reason.
        RecordCatalog::setInteger(F::SerialPortChannel, record_, kBothChannels);
        RecordCatalog::setInteger(F::SerialPortChannel, secondary_, kBothChannels);
    }
    // Both codes must match; a receive-only primary alone does not count as separate.
    separate_ = channelOf(record_) == kReceiveOnly && channelOf(secondary_) == kTransmitOnly;

    Form form(panel());
    port_ = &form.choice("port", "Receiver serial port:");
    const int groupsTop = form.nextRowTop() + 2;

    Form receive(panel(), channelColumn(0, groupsTop));
    receiveGroup_ = &receive.beginGroup("receiveGroup", "");
    baud_[0] = &receive.choice("baudRate", "Baud rate:");
    ChoiceList& parity = receive.choice("parity", "Parity:");
    flow_[0] = &receive.choice("flowControl", "Flow control:");
    receive.endGroup();

    Form transmit(panel(), channelColumn(100, groupsTop));
    transmitGroup_ = &transmit.beginGroup("transmitGroup", "");
    baud_[1] = &transmit.choice("transmitBaudRate", "Baud rate:");
    ChoiceList& transmitParity = transmit.choice("transmitParity", "Parity:");
    flow_[1] = &transmit.choice("transmitFlowControl", "Flow control:");
    transmit.endGroup();

    Form::Geometry bottom;
    bottom.top = receive.nextRowTop();
    Form below(panel(), bottom);
    separateBox_ = &below.check("separateChannels", "Configure channels separately");

    Form::fill(parity, T::Parity);
    Form::fill(transmitParity, T::Parity);

    // The binding has already put the new port in record_ when this runs, so refresh can rebuild
    // the lists for it. The relabel follows because title contains the port's name.
    bindValue(*port_, F::SerialPortPort, 0, [this] {
        refresh();
        this->host().postRelabel(recordType());
    });
    bindValue(*baud_[0], F::SerialPortBaudRate, kBaudDefaultPosition, [this] { follow(F::SerialPortBaudRate); });
    bindPosition(parity, F::SerialPortParity, [this] { follow(F::SerialPortParity); });
    bindValue(*flow_[0], F::SerialPortFlowControl, 0, [this] { follow(F::SerialPortFlowControl); });
    // The transmit lists edit secondary_ and need no further rule, as nothing is copied back to
    // the receive side.
    setBoundRecord(secondary_);
    bindValue(*baud_[1], F::SerialPortBaudRate, kBaudDefaultPosition);
    bindPosition(transmitParity, F::SerialPortParity);
    bindValue(*flow_[1], F::SerialPortFlowControl, 0);
    setBoundRecord(record_);
    separateBox_->onClicked = [this] { separateClicked(); };
}

void SerialPage::placeRows()
{
    const ReceiverCapabilities& rules = capabilities();
    if (!rules.separateChannelsShown())
        separateBox_->hide();
    const T names = portsNamedByLetter(fileDeviceType()) ? T::SerialPortQSeries : T::SerialPort;
    Form::fill(*port_, names, [&rules](int port) { return rules.serialPortOffered(port); });
}

std::string SerialPage::title() const
{
    if (instanceIndex() < 0)
        return fixedTitle();
    if (const ChoiceItem* chosen = port_->selectedItem())
        return fixedTitle() + " - " + chosen->text;
    const T names = portsNamedByLetter(fileDeviceType()) ? T::SerialPortQSeries : T::SerialPort;
    const auto port = RecordCatalog::integer(F::SerialPortPort, record_);
    for (const ValueText& item : RecordCatalog::choices(names))
        if (item.code == port)
            return fixedTitle() + " - " + item.text;
    return fixedTitle();
}

void SerialPage::refresh()
{
    separateBox_->setChecked(separate_);
    showChannels();
    // A stored port the list does not offer becomes the first port.
    if (auto port = port_->selectByValue(static_cast<int>(RecordCatalog::integer(F::SerialPortPort, record_)), 0))
        RecordCatalog::setInteger(F::SerialPortPort, record_, *port);
    // Stands between selecting the port and the base refresh: it reads the selected port, and it
    // clears lists whose selections the base call then restores from the images.
    fillForPort();
    RecordPage::refresh();
}

void SerialPage::fillForPort()
{
    const ReceiverCapabilities& rules = capabilities();
    const int port = port_->selectedValue().value_or(0);
    for (int channel = 0; channel < 2; ++channel) {
        baud_[channel]->clear();
        // If the new port lacks the stored baud rate, the refresh that follows takes the third
        // rate left in the list, in each image.
        Form::fill(*baud_[channel], T::BaudRate, [&rules, port](int code) { return rules.baudRateOffered(code, port); });
        flow_[channel]->clear();
        Form::fill(*flow_[channel], T::FlowControl,
                   [&rules, port](int flow) { return flow == 0 || rules.ctsOffered(port); });
    }
}

void SerialPage::showChannels()
{
    // Joined channels show a single unnamed group that stands for both directions.
    receiveGroup_->setText(separate_ ? "Receive" : "");
    transmitGroup_->setText(separate_ ? "Transmit" : "");
    transmitGroup_->setVisible(separate_);
    for (const char* id : {"transmitBaudRate", "transmitParity", "transmitFlowControl"})
        setRowShown(*panel().find(id), separate_);
}

void SerialPage::separateClicked()
{
    separate_ = separateBox_->isChecked();
    showChannels();
    // The transmit lists now show what the transmit record holds (it followed the receive lists).
    RecordPage::refresh();
    setModified(true);
}

void SerialPage::follow(FieldId field)
{
    // Runs after the binding has written record_, so the value copied is the new one.
    if (!separate_)
        RecordCatalog::setInteger(field, secondary_, RecordCatalog::integer(field, record_));
}

bool SerialPage::writeOwnRecord()
{
    // The port list is bound to record_ alone, so secondary_ would otherwise keep the port it was
    // read with.
    const auto port = port_->selectedValue().value_or(static_cast<int>(RecordCatalog::integer(F::SerialPortPort, record_)));
    for (SerialPortImage* image : {&record_, &secondary_})
        RecordCatalog::setInteger(F::SerialPortPort, *image, port);
    // The constructor recognises separate channels by exactly this pair of codes, 1 and 2, when
    // the record is opened again.
    RecordCatalog::setInteger(F::SerialPortChannel, record_, separate_ ? kReceiveOnly : kBothChannels);
    RecordCatalog::setInteger(F::SerialPortChannel, secondary_, separate_ ? kTransmitOnly : kBothChannels);
    bool ok = file().writePrimary(instanceIndex(), record_);
    // The write stands before ok so that the second slot is written even if the first failed; the
    // result is true only when both succeed.
    return file().writeSecondary(instanceIndex(), secondary_) && ok;
}

}  // namespace rigwell
