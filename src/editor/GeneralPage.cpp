#include "editor/GeneralPage.h"

#include "editor/PageKind.h"
#include "editor/TrackingSettingsDialog.h"
#include "receivers/ReceiverCapabilities.h"

#include <cstring>
#include <initializer_list>

namespace rigwell {

namespace {

namespace rt = recordtype;
constexpr int kAny = ReceiverCapabilities::kAny;

GeneralControlsImage defaultRecord()
{
    GeneralControlsImage record{};
    record[0] = rt::kGeneralControls;
    record[1] = 21;
    record[2] = 13;  // elevation mask
    record[3] = 1;   // 5 Hz
    record[4] = 7;   // PDOP mask
    record[7] = 1;   // low latency
    record[14] = 2;  // GLONASS L1: CA & P
    record[15] = 1;  // GLONASS L2: P
    const float value = 0.3F;
    std::memcpy(record.data() + 16, &value, sizeof value);
    std::memcpy(record.data() + 20, &value, sizeof value);
    return record;
}

void fill(ChoiceList& list, std::initializer_list<const char*> texts)
{
    int position = 0;
    for (const char* text : texts)
        list.addItem(text, position++);
}

void hideRow(GeneralPage::Row& row)
{
    row.label->hide();
    row.list->hide();
}

void moveRowOnto(GeneralPage::Row& row, const GeneralPage::Row& place)
{
    row.label->moveOnto(*place.label);
    row.list->moveOnto(*place.list);
}

}  // namespace

GeneralPage::GeneralPage(PageHost& host)
    : RecordPage(host, kTemplate, std::string(findPageKind(rt::kGeneralControls)->title), rt::kGeneralControls, 0)
{
    if (!file().isPresent(rt::kGeneralControls) || !file().readGeneralControls(record_))
        record_ = defaultRecord();

    elevation_ = addRow("elevationMask", "&Elevation mask (deg):", 0);
    pdop_ = addRow("pdopMask", "&PDOP mask:", 1);
    rate_ = addRow("measurementRate", "&Measurement rate:", 2);
    frequency_ = addRow("frequencySource", "&Frequency source:", 3);
    rtkMode_ = addRow("rtkMode", "&RTK Mode:", 4);
    tracking_ = addRow("trackingType", "&Tracking Type:", 5);
    positionSource_ = addRow("positionSource", "Position &source:", 6);
    positionType_ = addRow("positionType", "&Position type:", 7);
    trackingOptions_ = &panel().add<Button>("trackingOptions", "Set Tracking Options", ControlRect{105, 136, 85, 14});

    bindPosition(elevation_, 2);
    bindPosition(rate_, 3);
    bindPosition(pdop_, 4);
    bindPosition(frequency_, 5);
    bindPosition(positionSource_, 6);
    bindPosition(positionType_, 8);
    bindPosition(tracking_, 9);
    rtkMode_.list->onChosen = [this](int) {
        if (auto value = rtkMode_.list->selectedValue())
            record_[7] = static_cast<std::uint8_t>(*value);
        setModified(true);
    };
    trackingOptions_->onClicked = [this] { openTrackingSettings(); };
}

GeneralPage::Row GeneralPage::addRow(const char* id, const char* label, int row)
{
    const int y = 8 + row * 16;
    Row out;
    out.label = &panel().add<Label>(std::string(id) + "Label", label, ControlRect{10, y + 2, 90, 8});
    out.list = &panel().add<ChoiceList>(id, ControlRect{105, y, 85, 12});
    return out;
}

void GeneralPage::bindPosition(Row& row, std::size_t byte)
{
    row.list->onChosen = [this, byte](int position) {
        record_[byte] = static_cast<std::uint8_t>(position);
        setModified(true);
    };
}

void GeneralPage::initialise()
{
    const ReceiverCapabilities& rules = capabilities();
    auto allows = [&rules](int kind, int value = kAny) {
        return rules.allows(rt::kGeneralControls, kind, value, kAny, kAny);
    };

    if (!allows(1))
        hideRow(rate_);
    if (!allows(3)) {
        hideRow(frequency_);
        moveRowOnto(rtkMode_, allows(6) ? frequency_ : rate_);
    }
    if (!allows(5))
        hideRow(rtkMode_);
    if (!allows(4))
        hideRow(positionSource_);
    if (!allows(7))
        hideRow(positionType_);
    if (!allows(8))
        hideRow(tracking_);
    if (allows(9))
        trackingOptions_->moveOnto(*tracking_.list);
    else
        trackingOptions_->hide();
    FileControlImage control{};
    const bool anyReceiver = !file().readFileControl(control) || control[1] == kAnyReceiver;
    if (anyReceiver)
        moveRowOnto(positionType_, positionSource_);

    elevation_.list->addNumbers(0, 90);
    pdop_.list->addNumbers(0, 99);
    int ratePosition = 0;
    for (auto [code, text] : {std::pair{0, "1 Hz"}, std::pair{1, "5 Hz"}, std::pair{2, "10 Hz"}})
        if (allows(1, code))
            rate_.list->addItem(text, ratePosition++);
    fill(*frequency_.list, {"Internal", "5 MHz", "10 MHz"});
    rtkMode_.list->addItem("Low latency", 1);
    rtkMode_.list->addItem("Synchronized", 0);
    fill(*tracking_.list, {"L1CA-L2", "L1CA-L2C"});
    fill(*positionSource_.list, {"GPS", "GLONASS", "GPS and GLONASS"});
    fill(*positionType_.list, {"Best Available", "Code Only", "Code And Float RTK", "Code And Fixed RTK"});

    RecordPage::initialise();
}

void GeneralPage::refresh()
{
    elevation_.list->select(record_[2]);
    pdop_.list->select(record_[4]);
    if (record_[3] >= rate_.list->count())
        record_[3] = 0;
    rate_.list->select(record_[3]);
    frequency_.list->select(record_[5]);
    positionSource_.list->select(record_[6]);
    showByValue(*rtkMode_.list, record_[7], 1);
    positionType_.list->select(record_[8]);
    tracking_.list->select(record_[9]);
}

void GeneralPage::openTrackingSettings()
{
    TrackingSettingsDialog dialog(&host().dialogs(), record_);
    host().runModal(dialog);
    if (dialog.wasAccepted())
        setModified(true);
}

bool GeneralPage::store()
{
    if (!isModified())
        return true;
    bool ok = file().writeGeneralControls(record_);
    setModified(false);
    return ok;
}

}  // namespace rigwell
