#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

#include <string>

namespace rigwell {

class CheckBox;
class ChoiceList;
class GroupFrame;

// The Serial page: one receiver serial port, held in the primary Serial Port record of the page's
// instance (the port, or its receive channel) and the secondary one (the transmit channel, used
// when the channels are configured separately). Baud rates and "CTS" follow the chosen port.
// Controls: port; baudRate, parity, flowControl in receiveGroup; transmitBaudRate, transmitParity,
// transmitFlowControl in transmitGroup; separateChannels.
class SerialPage : public RecordPageOf<SerialPortImage> {
public:
    SerialPage(PageHost& host, const PageKind& kind);

    // "Serial" for the template page, else "Serial - " and the chosen port's text.
    std::string title() const override;
    void refresh() override;

    // The working copy of the transmit channel (the secondary record).
    const SerialPortImage& transmitChannel() const { return secondary_; }
    bool separateChannels() const { return separate_; }

protected:
    void placeRows() override;
    bool writeOwnRecord() override;

private:
    void fillForPort();
    void showChannels();
    void separateClicked();
    // Without separate channels the transmit channel follows the receive channel.
    void follow(FieldId field);

    SerialPortImage secondary_{};
    bool separate_ = false;

    ChoiceList* port_ = nullptr;
    ChoiceList* baud_[2] = {};
    ChoiceList* flow_[2] = {};
    GroupFrame* receiveGroup_ = nullptr;
    GroupFrame* transmitGroup_ = nullptr;
    CheckBox* separateBox_ = nullptr;
};

}  // namespace rigwell
