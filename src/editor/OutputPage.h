#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"
#include "receivers/MessageType.h"

#include <cstdint>
#include <string>

namespace rigwell {

class Button;
class CheckBox;
class ChoiceList;
class Label;
class TextField;

// The Output page: one Output Message record (which message goes out on which port, how often, with
// which subtype, RTCM version or CMR+ bandwidth limit), and the NMEA Heading Adjustment record that
// belongs to the NMEA heading sentence. Every list offers only what the file's receiver family
// supports. While the page is open an NMEA message is held as message type 254 with its sentence in
// the option byte; the record stores the sentence as its message type.
// Controls: messageType, port, frequency, offset, subtype, version (in the subtype's place),
// settings ("Additional Settings"), limitBandwidth, bandwidth.
class OutputPage : public RecordPageOf<OutputMessageImage> {
public:
    OutputPage(PageHost& host, const PageKind& kind);

    std::string title() const override;
    void refresh() override;

    // What the option dialogs read and write; a write marks the page modified.
    std::uint8_t optionByte() const { return static_cast<std::uint8_t>(fieldValue(FieldId::OutputMessageOption)); }
    void setOptionByte(std::uint8_t value);
    double headingAdjustment() const;
    std::uint8_t minimumSolution() const;
    void setHeading(double adjustment, std::uint8_t minimumSolution);

    const NmeaHeadingAdjustmentImage& headingRecord() const { return heading_; }
    bool bandwidthLimited() const { return bandwidthLimited_; }
    int bandwidth() const { return bandwidth_; }

protected:
    void placeRows() override;
    void toStoredForm(OutputMessageImage& stored) const override;
    bool storeAlso() override;

private:
    int messageType() const { return static_cast<int>(fieldValue(FieldId::OutputMessageType)); }
    int frequency() const { return static_cast<int>(fieldValue(FieldId::OutputMessageFrequency)); }
    bool isHeadingSentence() const { return messageType() == messagetype::kNmea && optionByte() == messagetype::kHeadingSentence; }

    void fillMessageTypes();
    void buildPortList();
    void showPort();
    void layout();
    void enableByFrequency();
    void fillSubtypes();
    void showBandwidthRow(bool shown);
    void bandwidthRule();

    void messageTypeChosen();
    void subtypeChosen();
    void versionChosen();
    void bandwidthLeft(const std::string& text);
    void additionalSettings();
    void tellIllegalPort(int storedPort);


    NmeaHeadingAdjustmentImage heading_{};
    bool bandwidthLimited_ = false;
    int bandwidth_ = 0;
    int rtcmVersion_ = 0;  // the version list's item: 0 "2.1", 3 "2.2", 4 "2.3", 5 "3.0"

    ChoiceList* type_ = nullptr;
    ChoiceList* port_ = nullptr;
    ChoiceList* frequency_ = nullptr;
    ChoiceList* offset_ = nullptr;
    ChoiceList* subtype_ = nullptr;
    ChoiceList* version_ = nullptr;
    Button* settings_ = nullptr;
    CheckBox* limit_ = nullptr;
    TextField* bandwidthField_ = nullptr;
    Label* bytesPerSecond_ = nullptr;
};

}  // namespace rigwell
