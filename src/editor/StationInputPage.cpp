/*
 * Edits a station filter as a two-way choice plus an ID field. The constructor derives the choice
 * from the stored ID, clicks and refreshes run through stationRule, and toStoredForm puts the
 * any-station ID into the outgoing image. The choice is kept apart from the ID in the page's copy,
 * so a station number survives a switch to any station and back.
 */
#include "editor/StationInputPage.h"

#include "editor/Form.h"
#include "receivers/DeviceTypes.h"

#include <cstdlib>
#include <string>

namespace rigwell {

namespace {
constexpr int kSourceGroup = 1;
}  // namespace

template <typename Image>
StationInputPage<Image>::StationInputPage(PageHost& host, const PageKind& kind, const StationInputRules& rules)
    : RecordPageOf<Image>(host, kind), rules_(rules)
{
    const std::int64_t id = this->fieldValue(rules_.stationId);
    anyStation_ = id == rules_.anyStation;
    const auto& range = fieldRule(rules_.idRule).integerRange;
    // Only an ID above the maximum is turned into the any-station ID, in the page's copy as well
    // as in the flag; one below the minimum stays as read.
    if (rules_.outOfRangeMeansAny && !anyStation_ && range && id > range->maximum) {
        this->setFieldValue(rules_.stationId, rules_.anyStation);
        anyStation_ = true;
    }

    Form::Geometry geometry;
    geometry.labelWidth = 100;
    geometry.controlLeft = 115;
    geometry.controlWidth = 50;
    Form form(this->panel(), geometry);
    if (rules_.distance) {
        distance_ = &form.field("distance", "RTK/DGPS mode switch (m)");
        this->bindText(*distance_, *rules_.distance, FieldRule::RtcmSwitchDistance);
        form.skip(4);
    }
    this->panel().template add<Label>("sourceLabel", "Source", ControlRect{10, form.nextRowTop() + 2, 90, 8});
    form.skip(12);
    form.indent(8);
    any_ = &form.radio("anyStation", "Use Any Station", kSourceGroup);
    only_ = &form.radio("onlyStation", "Use Only Station", kSourceGroup);
    id_ = &form.field("stationId", rules_.idLabel);
    id_->setValidation(fieldRule(rules_.idRule));

    // Both buttons share this handler. It reads the state of the any button, so it does not matter
    // which one was clicked.
    auto sourceClicked = [this] {
        anyStation_ = any_->isChecked();
        stationRule();
    };
    any_->onClicked = sourceClicked;
    only_->onClicked = sourceClicked;
    id_->onCommitted = [this](const std::string& text) {
        this->setFieldValue(rules_.stationId, std::strtoll(text.c_str(), nullptr, 10));
        this->setModified(true);
    };
}

template <typename Image>
void StationInputPage<Image>::placeRows()
{
    if (anyStation_)
        id_->setText("0");
    const int deviceType = this->fileDeviceType();
    if (distance_ != nullptr && !takesSeparationRange(deviceType))
        hideRow(*distance_);
}

template <typename Image>
void StationInputPage<Image>::refresh()
{
    RecordPage::refresh();
    any_->setChecked(anyStation_);
    only_->setChecked(!anyStation_);
    stationRule();
}

template <typename Image>
void StationInputPage<Image>::stationRule()
{
    if (anyStation_) {
        // Store writes the any-station ID (toStoredForm); the page keeps the station for "Use Only
        // Station".
    } else if (this->fieldValue(rules_.stationId) == rules_.anyStation) {
        // The copy holds no station of its own here, so the number comes from the field; text that
        // fails the rule is replaced by 0 first.
        if (id_->problemWith(id_->text()))
            id_->setText("0");
        this->setFieldValue(rules_.stationId, std::strtoll(id_->text().c_str(), nullptr, 10));
    } else {
        id_->setText(std::to_string(this->fieldValue(rules_.stationId)));
        id_->takeFocus();
    }
    setRowEnabled(*id_, !anyStation_);
    this->setModified(true);
}

template <typename Image>
void StationInputPage<Image>::toStoredForm(Image& stored) const
{
    if (anyStation_)
        RecordCatalog::setInteger(rules_.stationId, stored, rules_.anyStation);
}

// The member templates are defined in this source file, so each image type needs its instantiation
// here to link.
template class StationInputPage<RtcmInputImage>;
template class StationInputPage<CmrInputImage>;

}  // namespace rigwell
