#include "editor/ReferencePage.h"

#include "base/TextFormat.h"
#include "editor/Form.h"
#include "editor/SharedReceiverMode.h"
#include "receivers/ReceiverCapabilities.h"

#include <cmath>
#include <cstdlib>

namespace rigwell {

namespace {

using F = FieldId;

constexpr double kSecondsLimit = 59.99999;
constexpr int kLatitudeGroup = 1;
constexpr int kLongitudeGroup = 2;

unsigned unsignedOf(const std::string& text)
{
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10));
}

// A text field of the given width in characters, named by the label before it.
TextField& fieldAfter(ControlPanel& panel, Label& label, const std::string& id, int x, int y, int characters)
{
    auto& field = panel.add<TextField>(id, ControlRect{x, y, characters * 3 + 8, 12});
    field.setLabelledBy(&label);
    return field;
}

}  // namespace

ReferencePage::ReferencePage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    // The generic read leaves the defaults in record_; the extension is read here.
    ReferenceNodeImage stored{};
    if (file().isPresent(recordType(), instanceIndex()) && file().readReferenceNode(instanceIndex(), stored))
        record_ = stored;
    mode_ = sharedReceiverMode(file());
    angles_[0] = angleOf(RecordCatalog::real(F::ReferenceLatitude, record_));
    angles_[1] = angleOf(RecordCatalog::real(F::ReferenceLongitude, record_));

    ControlPanel& p = panel();
    Form::Geometry geometry;
    geometry.labelWidth = 96;
    geometry.controlLeft = 108;
    geometry.controlWidth = 44;
    Form top(p, geometry);
    bindText(top.field("name", "Name (8 characters):"), F::ReferenceName, FieldRule::ReferenceName);
    const int latitudeTop = top.nextRowTop();
    addAngleRow(0, latitudeTop, "Latitude :", "N", "S");
    addAngleRow(1, latitudeTop + 16, "Longitude :", "E", "W");

    // The two angle rows are placed by hand, 16 units each, so the second form starts 32 below the
    // first of them.
    geometry.top = latitudeTop + 32;
    Form rest(p, geometry);
    height_ = &rest.field("height", "Height (m) :");
    height_->setValidation(fieldRule(FieldRule::ReferenceHeight));
    height_->onCommitted = [this](const std::string& text) { heightLeft(text); };
    bindText(rest.field("rtcmStationId", "RTCM Station ID (0-1023):"), F::ReferenceRtcmStationId,
             FieldRule::ReferenceRtcmStationId);
    bindText(rest.field("cmrStationId", "CMR Station ID (0-31):"), F::ReferenceCmrStationId,
             FieldRule::ReferenceCmrStationId);
    // The autobase binding keeps the record bound at this moment, so it edits mode_. record_ must
    // be bound again afterwards, because recordImage and fieldValue use whichever record was bound
    // last.
    setBoundRecord(mode_);
    bindCheck(rest.check("autobase", "Enable Autobase"), F::ReceiverAutobase);
    setBoundRecord(record_);
    p.add<Label>("note", "NOTE: Some receivers only transmit the first 4 name characters. See help for detail.",
                 ControlRect{10, rest.nextRowTop() + 2, 180, 18});
}

void ReferencePage::addAngleRow(int which, int top, const char* caption, const char* positive, const char* negative)
{
    ControlPanel& p = panel();
    const bool isLatitude = which == 0;
    const std::string name = isLatitude ? "latitude" : "longitude";
    const int group = isLatitude ? kLatitudeGroup : kLongitudeGroup;
    AngleFields& row = fields_[which];
    p.add<Label>(name + "Label", caption, ControlRect{10, top + 2, 40, 8});
    row.positive = &p.add<RadioButton>(isLatitude ? "north" : "east", positive, ControlRect{50, top + 1, 17, 10}, group);
    row.negative = &p.add<RadioButton>(isLatitude ? "south" : "west", negative, ControlRect{68, top + 1, 17, 10}, group);
    row.maxDegrees = isLatitude ? 89 : 179;
    const FieldRule degrees = isLatitude ? FieldRule::ReferenceLatitudeDegrees : FieldRule::ReferenceLongitudeDegrees;
    const FieldRule minutes = isLatitude ? FieldRule::ReferenceLatitudeMinutes : FieldRule::ReferenceLongitudeMinutes;
    const FieldRule seconds = isLatitude ? FieldRule::ReferenceLatitudeSeconds : FieldRule::ReferenceLongitudeSeconds;

    // Each part moves x on by label, field and gap. Latitude degrees take 8 + 17 + 2 = 27, so
    // minutes start at 117, seconds at 144, and the seconds field ends at 187 of the page's 200
    // units.
    int x = 90;
    auto part = [&](const char* suffix, const char* label, FieldRule rule, int characters) {
        Label& partLabel = p.add<Label>(name + suffix + "Label", label, ControlRect{x, top + 2, 8, 8});
        TextField& field = fieldAfter(p, partLabel, name + suffix, x + 8, top, characters);
        field.setValidation(fieldRule(rule));
        field.onCommitted = [this, which, &field](const std::string& text) { angleFieldLeft(which, field, text); };
        x += 8 + characters * 3 + 8 + 2;
        return &field;
    };
    row.degrees = part("Degrees", "d:", degrees, isLatitude ? 3 : 4);
    row.minutes = part("Minutes", "m:", minutes, 3);
    row.seconds = part("Seconds", "s:", seconds, 9);

    // The sign changes alone: as normalise is not called, the seconds keep their digits beyond the
    // five decimals shown.
    row.positive->onClicked = [this, which] {
        angles_[which].positive = true;
        setModified(true);
    };
    row.negative->onClicked = [this, which] {
        angles_[which].positive = false;
        setModified(true);
    };
}

void ReferencePage::placeRows()
{
    if (!capabilities().autobaseShown())
        panel().find("autobase")->hide();
}

void ReferencePage::refresh()
{
    RecordPage::refresh();
    showAngle(0);
    showAngle(1);
    height_->setText(formatText("%.3lf", RecordCatalog::real(F::ReferenceHeight, record_)));
}

void ReferencePage::reloadShared()
{
    // Replaces the whole copy, so an autobase change not yet stored would be lost here.
    mode_ = sharedReceiverMode(file());
    refresh();
}

ReferencePage::Angle ReferencePage::angleOf(double radians)
{
    // For -0.5 radians d is about -28.64789: positive becomes false, degrees 28, minutes 38
    // (0.64789 * 60 = 38.87339) and seconds 52.40312. The sign is taken before the magnitude, and
    // zero counts as north or east.
    Angle angle;
    double d = radians * kDegreesPerRadian;
    angle.positive = d >= 0;
    d = std::fabs(d);
    angle.degrees = static_cast<unsigned>(d);
    const double m = (d - angle.degrees) * 60;
    angle.minutes = static_cast<unsigned>(m);
    angle.seconds = (m - angle.minutes) * 60;
    return angle;
}

double ReferencePage::radiansOf(const Angle& angle)
{
    // The parts are magnitudes, so the sign goes on last: 30 degrees 30 minutes south is -30.5
    // degrees, about -0.53233 radians.
    const double radians =
        (angle.degrees + angle.minutes * kDegreesPerMinute + angle.seconds * kDegreesPerSecond) * kRadiansPerDegree;
    return angle.positive ? radians : -radians;
}

void ReferencePage::showAngle(int which)
{
    const Angle& angle = angles_[which];
    const AngleFields& row = fields_[which];
    row.positive->setChecked(angle.positive);
    row.negative->setChecked(!angle.positive);
    row.degrees->setText(formatText("%d", static_cast<int>(angle.degrees)));
    row.minutes->setText(formatText("%d", static_cast<int>(angle.minutes)));
    row.seconds->setText(formatText("%.5lf", angle.seconds));
}

void ReferencePage::angleFieldLeft(int which, TextField& field, const std::string& text)
{
    const Angle& angle = angles_[which];
    const AngleFields& row = fields_[which];
    // Seconds compare as shown: leaving the field untouched changes nothing.
    const std::string shownSeconds = formatText("%.5lf", angle.seconds);
    // A false difference would mark the page modified and, through normalise, cut the held seconds
    // to five decimals; 52.4031235, shown as 52.40312, must compare equal.
    const bool differs = &field == row.seconds
                             ? std::strtod(text.c_str(), nullptr) != std::strtod(shownSeconds.c_str(), nullptr)
                         : &field == row.minutes ? unsignedOf(text) != angle.minutes
                                                 : unsignedOf(text) != angle.degrees;
    if (differs) {
        normalise(which);
        setModified(true);
    }
}

void ReferencePage::normalise(int which)
{
    const AngleFields& row = fields_[which];
    Angle& angle = angles_[which];
    // All three parts are read again from the text, whichever field was left.
    angle.degrees = unsignedOf(row.degrees->text());
    angle.minutes = unsignedOf(row.minutes->text());
    angle.seconds = std::strtod(row.seconds->text().c_str(), nullptr);
    if (angle.seconds > kSecondsLimit) {
        if (angle.seconds >= 60) {
            // Whole minutes carry over and the fraction is dropped: 125.7 seconds add 2 minutes
            // and leave 5.
            const auto whole = static_cast<unsigned>(angle.seconds);
            angle.minutes += whole / 60;
            angle.seconds = whole % 60;
        } else {
            // A value such as 59.999998 would show as 60.00000, so it is held at the largest
            // five-decimal value below 60.
            angle.seconds = kSecondsLimit;
        }
    }
    // Follows the seconds, whose carry can push the minutes past 59; 61 minutes become 1 degree
    // and 1 minute.
    if (angle.minutes > 59) {
        angle.degrees += angle.minutes / 60;
        angle.minutes %= 60;
    }
    // Needs both carries done: a latitude of 89 degrees 75 minutes is 90 degrees 15 minutes by now
    // and becomes exactly 90, 0, 0. Longitude stops at 180 in the same way.
    if (angle.degrees > row.maxDegrees) {
        angle.degrees = row.maxDegrees + 1;
        angle.minutes = 0;
        angle.seconds = 0;
    }
    showAngle(which);
}

void ReferencePage::heightLeft(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    const double magnitude = std::fabs(value);
    double height = 0;
    if (magnitude > kHeightLimit) {
        height = std::copysign(kHeightLimit, value);
        height_->setText(formatText("%.3lf", height));
    } else {
        // Rounds to three decimals, so 12.3456 becomes 12.346. Seven significant digits are enough
        // for four before the point and three after; they drop trailing zeros, which the next
        // refresh shows again.
        height = std::copysign(std::round(magnitude * 1000) / 1000, value);
        height_->setText(formatText("%.7g", height));
    }
    RecordCatalog::setReal(F::ReferenceHeight, record_, height);
    setModified(true);
}

bool ReferencePage::writeOwnRecord()
{
    // The edited angles reach the record only here; without these conversions the old coordinates
    // would be written.
    RecordCatalog::setReal(F::ReferenceLatitude, record_, radiansOf(angles_[0]));
    RecordCatalog::setReal(F::ReferenceLongitude, record_, radiansOf(angles_[1]));
    return file().writeReferenceNode(instanceIndex(), record_, true);
}

bool ReferencePage::storeAlso()
{
    // store calls this even when the node's own write failed. One modified flag covers both
    // records, so editing just the name also writes mode_.
    return storeSharedReceiverMode(file(), mode_);
}

}  // namespace rigwell
