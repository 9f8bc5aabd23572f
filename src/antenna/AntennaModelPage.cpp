/*
 * Edits one stored phase-centre model: the user picks a station, an antenna and a calibration set,
 * and the library's values for that choice are copied into the record. Picking an antenna goes
 * through applyAntenna, which writes the antenna's details, finds the sets that cover it and fills
 * the model values from the first of them. The controls and the curves follow from the record
 * together with chosenAntenna_, chosenSet_ and measured_. The library works with one current
 * calibration set, so a set has to be chosen there before a model is asked for.
 */
#include "antenna/AntennaModelPage.h"

#include "antenna/ModelCalibrationDialog.h"
#include "antenna/OwnAntenna.h"
#include "antenna/PhaseCentrePicture.h"
#include "antennalib/AntennaLibrary.h"
#include "base/Dialogs.h"
#include "editor/EditorOptions.h"
#include "editor/Form.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rigwell {

namespace {

using F = FieldId;

constexpr int kStationGroup = 1;
constexpr int kModelGroup = 2;
// One of the values of ModelUse: 0 uses this model, 1 uses it whatever antenna is reported, and
// 255 leaves the receiver on its default model.
constexpr int kUseDefault = 255;
constexpr std::uint8_t kLengthWithoutValues = 195;  // as the catalog's defaults
constexpr std::uint8_t kLengthL1 = 107;
// 44 more than the L1 length, which is the room that 22 two-byte values of a second block take.
constexpr std::uint8_t kLengthL1L2 = 151;
constexpr std::size_t kSetNameAt = 54;
constexpr std::size_t kSetNameSize = 11;
constexpr std::size_t kRinexNameSize = 24;
constexpr int kOffsets = 3;
// The sets in the order the page looks for them, and the order of the set list.
constexpr int kNgs = 1, kVeradyn = 2, kIfe = 3;

void writeSetName(CustomAntennaModelImage& record, const std::string& name)
{
    // The whole field is cleared first, since a short name would otherwise keep the tail of a
    // longer one: RGW over ABCDEFG would read RGWDEFG. At most 10 of the 11 bytes are then copied,
    // so the last byte stays zero and ends the string.
    std::fill_n(record.begin() + kSetNameAt, kSetNameSize, std::uint8_t{0});
    std::memcpy(record.data() + kSetNameAt, name.data(), std::min(name.size(), kSetNameSize - 1));
}

}  // namespace

AntennaModelPage::AntennaModelPage(PageHost& host, const PageKind& kind, AntennaLibrary& antennas)
    : RecordPageOf(host, kind),
      antennas_(antennas),
      ownAntenna_(lockedAntenna(fileDeviceType(), host.options().internalOnly))
{
    // The catalog's defaults name the receiver's own antenna; for internal use it is not locked in.
    if (CustomAntennaModelImage stored{}; !readRecord(stored)) {
        setFieldValue(F::ModelAntennaId, ownAntenna_.value_or(0));
        if (ownAntenna_) {
            chosenAntenna_ = *ownAntenna_;
            // Only the antenna's number is known so far. The flag keeps placeRows from replacing
            // it and has afterFirstRefresh run the full applyAntenna once the controls are filled.
            pending_ = true;
        }
    }

    // The two model choices in one row, so that the phase-centre curves fit below the controls.
    Form::Geometry geometry;
    geometry.top = 5;
    geometry.rowHeight = 13;
    geometry.labelWidth = 55;
    geometry.controlLeft = 70;
    geometry.controlWidth = 120;
    Form form(panel(), geometry);
    const int half = (geometry.right - geometry.left) / 2;
    // Puts the second button on the first one's row, in the right half. The form has already moved
    // on by a row for each button, so one row is given back; without that a gap would stay below
    // the pair.
    auto pair = [&](RadioButton& first, RadioButton& second) {
        second.setRect({geometry.left + half, first.rect().y, half, first.rect().height});
        first.setRect({geometry.left, first.rect().y, half - 2, first.rect().height});
        form.skip(-geometry.rowHeight);
    };
    rover_ = &form.radio("rover", "Apply to &Rover observables", kStationGroup);
    base_ = &form.radio("base", "Apply to &Base observables", kStationGroup);
    thisModel_ = &form.radio("thisModel", "Use &this model", kModelGroup);
    defaultModel_ = &form.radio("defaultModel", "Use &default model", kModelGroup);
    pair(*thisModel_, *defaultModel_);
    match_ = &form.check("match", "Apply regardless of antenna &match");
    type_ = &form.choice("antennaType", "Antenna &Type");
    set_ = &form.choice("antennaSet", "Antenna &Set");
    l1_ = &form.button("l1Calibration", "L&1 Model Calibration");
    l2_ = &form.button("l2Calibration", "L&2 Model Calibration");
    // The two buttons side by side across the row.
    const int y = l1_->rect().y;
    // The 6 taken off is the gap between the buttons, and the second one starts at width + 6.
    const int width = (geometry.right - geometry.left - 6) / 2;
    l1_->setRect({geometry.left, y, width, 13});
    l2_->setRect({geometry.left + width + 6, y, width, 13});
    const int curvesTop = y + 16;
    curves_ = &panel().add<PictureBox>("phaseCentreCurves",
                                       ControlRect{geometry.left - 6, curvesTop, geometry.right - geometry.left + 12,
                                                   kPageHeight + 4 - curvesTop});

    rover_->onClicked = [this] { stationClicked(true); };
    base_->onClicked = [this] { stationClicked(false); };
    thisModel_->onClicked = [this] { modelUseClicked(true); };
    defaultModel_->onClicked = [this] { modelUseClicked(false); };
    match_->onClicked = [this] { matchClicked(); };
    type_->onChosen = [this](int) {
        if (auto id = type_->selectedValue())
            applyAntenna(*id);
    };
    // A change of set leaves the antenna's number, RINEX name and offset as they are, so only the
    // model values are filled again. The buttons come after that because they depend on the flags
    // it writes.
    set_->onChosen = [this](int) {
        chosenSet_ = set_->selectedValue().value_or(0);
        fillModelValues();
        enableCalibrationButtons();
        setModified(true);
    };
    l1_->onClicked = [this] { openCalibration(0); };
    l2_->onClicked = [this] { openCalibration(1); };
}

std::string AntennaModelPage::title() const
{
    if (instanceIndex() < 0)
        return std::string(fixedTitle());
    return fixedTitle() + (rover() ? " - rover" : " - base");
}

// Works out which antenna the record means. A rover record, or one with a number, says so
// directly; a base record with number 0 may still name its antenna by RINEX name, as applyAntenna
// leaves it for other makers, so the number is looked up from that name. If the lookup fails, the
// antenna stays 0.
void AntennaModelPage::placeRows()
{
    if (!pending_) {
        const int stored = static_cast<int>(fieldValue(F::ModelAntennaId));
        chosenAntenna_ = 0;
        AntennaRecord byName;
        std::string unused;
        std::int32_t id = 0;
        if (rover() || stored != 0)
            chosenAntenna_ = stored;
        else if (antennas_.antennaByRinexName(RecordCatalog::text(F::ModelRinexName, record_), byName) == 0 &&
                 antennas_.antennaProperty(byName, AntennaLibrary::kTypeId, unused, id) == 0)
            chosenAntenna_ = id;
    }
    // Both calls use chosenAntenna_, so they have to follow the lookup above.
    readDetails();
    readMeasuredSlots();
}

void AntennaModelPage::afterFirstRefresh()
{
    if (pending_) {
        pending_ = false;
        applyAntenna(chosenAntenna_);
        // Filling in the receiver's own antenna is no edit by the user, so the mark that
        // applyAntenna sets is taken back.
        setModified(false);
    }
}

void AntennaModelPage::refresh()
{
    const bool useDefault = usage() == kUseDefault;
    rover_->setChecked(rover());
    base_->setChecked(!rover());
    thisModel_->setChecked(!useDefault);
    defaultModel_->setChecked(useDefault);
    match_->setChecked(usage() == 1);
    match_->setEnabled(!rover() && !useDefault);
    // Comes before the sets are worked out, because it may switch chosenAntenna_ to the first
    // listed antenna.
    fillTypes();
    const int before = chosenSet_;
    workOutSets();
    // chosenSet_ starts at -1, which workOutSets never yields, so the list gets filled on the
    // first refresh unless applyAntenna has already done it.
    if (chosenSet_ != before)
        fillSets();
    // Decided after fillSets, which enables the set list by the model use alone and knows nothing
    // of the rover's locked antenna.
    const bool listsLocked = useDefault || lockedRover();
    type_->setEnabled(!listsLocked);
    set_->setEnabled(!listsLocked && set_->count() > 0);
    enableCalibrationButtons();
    RecordPage::refresh();
    showCurves();
}

void AntennaModelPage::fillTypes()
{
    std::vector<std::pair<std::string, int>> listed;
    AntennaRecord antenna;
    // The empty group name asks for the antennas of all groups, and state is the library's cursor,
    // starting at 0. Antennas without a measurement method are left out.
    for (int state = 0; antennas_.nextAntenna("", state, antenna) == 0;)
        if (antenna.methodCount() > 0)
            listed.emplace_back(antenna.name, antenna.typeId);
    std::sort(listed.begin(), listed.end());
    type_->clear();
    for (const auto& [name, id] : listed)
        type_->addItem(name, id);
    // An antenna that is not listed gives way to the first, chosen as the user would choose it, so
    // that the record holds what the page shows.
    const int position = type_->positionOf(chosenAntenna_);
    if (position >= 0) {
        type_->select(position);
    } else if (type_->count() > 0) {
        type_->select(0);
        applyAntenna(type_->items().front().value);
    }
}

// Makes an antenna the page's choice and brings the record and the set controls in line with it.
// The order matters: the sets depend on chosenAntenna_, the list on the sets, the values on the
// chosen set, and the buttons on the flags among those values. It leaves the type list alone, so
// fillTypes can call it without looping.
void AntennaModelPage::applyAntenna(int typeId)
{
    chosenAntenna_ = typeId;
    AntennaRecord antenna;
    std::string maker;
    std::int32_t unused = 0;
    // An antenna whose maker can't be found counts as ours below, so its number is still written.
    const bool known = antennas_.antennaByTypeId(typeId, antenna) == 0 &&
                       antennas_.antennaProperty(antenna, AntennaLibrary::kManufacturerName, maker, unused) == 0;
    // Another maker's antenna is reported to a base receiver by its RINEX name alone.
    const bool ours = !known || maker.rfind("Veradyn", 0) == 0 || rover();
    setFieldValue(F::ModelAntennaId, ours ? typeId : 0);
    setModified(true);
    readDetails();
    workOutSets();
    fillSets();
    fillModelValues();
    enableCalibrationButtons();
    // With number 0 a base record has only the RINEX name to identify the antenna. A rover record
    // carries the number, so it needs no warning.
    if (noRinexName_ && !rover())
        host().dialogs().inform("Warning: Unable to obtain RINEX name for selected antenna. If the receiver is "
                                "receiving RTCM corrections, then this model will not be applied.",
                                MessageIcon::Warning, "Antenna Warning");
}

// Writes the chosen antenna's RINEX name and reference offset into the record. Both are written on
// every path: for antenna 0 or -1, or when the library can't fill the antenna, the name is empty
// and the offset 0, so nothing of the previous antenna remains.
void AntennaModelPage::readDetails()
{
    std::string rinex;
    long offset = 0;
    noRinexName_ = false;
    if (chosenAntenna_ != 0 && chosenAntenna_ != -1) {
        AntennaRecord antenna;
        antenna.typeId = chosenAntenna_;
        if (antennas_.fillAntennaRecord("", AntennaLibrary::kFillAll, antenna) != 0) {
            host().dialogs().inform("Unable to obtain info on the selected antenna.", MessageIcon::Warning,
                                    "Antenna Error");
        } else {
            std::string text;
            std::int32_t method = 0;
            if (antennas_.antennaProperty(antenna, AntennaLibrary::kRinexName, text, method) == 0) {
                rinex = text;
                // An antenna can have several RINEX names; the loop runs until the library has no
                // more, so the last one is kept.
                while (antennas_.antennaProperty(antenna, AntennaLibrary::kNextRinexName, text, method) == 0)
                    rinex = text;
            }
            rinex = rinex.substr(0, kRinexNameSize);
            noRinexName_ = rinex.empty();
            MethodRecord methodRecord;
            if (antennas_.antennaProperty(antenna, AntennaLibrary::kMeasurementMethodId, text, method) == 0 &&
                antennas_.measurementMethod(antenna, method, methodRecord) == 0)
                offset = roundHalfAway(methodRecord.verticalOffset * 10000.0);
            else
                host().dialogs().inform("Unable to obtain measurement method for selected antenna. It is likely "
                                        "'True vertical height'.",
                                        MessageIcon::Warning, "Antenna Warning");
        }
    }
    RecordCatalog::setText(F::ModelRinexName, record_, rinex);
    setFieldValue(F::ModelReferenceOffset, offset);
}

// Tries each set in the library for the chosen antenna, then takes the first available in the
// order NGS, Veradyn, IFE. With only sets 2 and 3 available the result is 2; with none it is 0.
// The trials leave the library on whichever set was tried last, so later code has to choose its
// set again.
void AntennaModelPage::workOutSets()
{
    available_ = {};
    AntennaRecord antenna;
    antenna.typeId = chosenAntenna_;
    const bool known = antennas_.fillAntennaRecord("", AntennaLibrary::kFillAll, antenna) == 0;
    CalibrationModel model;
    for (int set : {kVeradyn, kNgs, kIfe})
        available_[static_cast<std::size_t>(set)] =
            known && antennas_.chooseCalibrationSet(AntennaLibrary::kSetNames[set]) == 0 &&
            antennas_.calibrationModel(antenna, model) == 0;
    chosenSet_ = 0;
    for (int set : {kNgs, kVeradyn, kIfe})
        if (chosenSet_ == 0 && available_[static_cast<std::size_t>(set)])
            chosenSet_ = set;
}

void AntennaModelPage::fillSets()
{
    set_->clear();
    if (chosenSet_ == 0) {
        set_->setEnabled(false);
        return;
    }
    for (int set : {kNgs, kVeradyn, kIfe})
        if (available_[static_cast<std::size_t>(set)])
            set_->addItem(AntennaLibrary::kSetNames[set], set);
    const int position = set_->positionOf(chosenSet_);
    set_->select(position >= 0 ? position : set_->count() - 1);
    set_->setEnabled(usage() != kUseDefault);
}

// Copies the chosen set's model into the record. Flags, length, both blocks and, on failure, the
// set name are reset, so an antenna without a model never keeps the values of the one before.
void AntennaModelPage::fillModelValues()
{
    setFieldValue(F::ModelFlags, 0);
    setLengthByte(kLengthWithoutValues);
    for (int i = 0; i < kOffsets + kCalibrationSlots; ++i) {
        RecordCatalog::setInteger(F::ModelL1Block, record_, 0, i);
        RecordCatalog::setInteger(F::ModelL2Block, record_, 0, i);
    }
    AntennaRecord antenna;
    antenna.typeId = chosenAntenna_;
    CalibrationModel model;
    // The clamp keeps the index within the four names even while chosenSet_ is still -1.
    const std::string name = AntennaLibrary::kSetNames[std::clamp(chosenSet_, 0, 3)];
    if (antennas_.chooseCalibrationSet(name) != 0 ||
        antennas_.fillAntennaRecord("", AntennaLibrary::kFillAll, antenna) != 0 ||
        antennas_.calibrationModel(antenna, model) != 0) {
        writeSetName(record_, "");
        return;
    }
    writeSetName(record_, name);
    // Bit 0 stands for L1 and bit 1 for L2, so a dual-frequency model gives 3 and a single one 1.
    // enableCalibrationButtons tests the same bits. With a single frequency the L2 block keeps the
    // zeros written above.
    setFieldValue(F::ModelFlags, model.dualFrequency ? 3 : 1);
    setLengthByte(model.dualFrequency ? kLengthL1L2 : kLengthL1);
    measured_[0] = writeCalibrationBlock(record_, F::ModelL1Block, model.l1);
    if (model.dualFrequency)
        measured_[1] = writeCalibrationBlock(record_, F::ModelL2Block, model.l2);
    showCurves();
}

void AntennaModelPage::readMeasuredSlots()
{
    // A stored model from a set of the library: the library says which slots it measured. Values the
    // user edited ("RGW") or a set the library lacks count as measured throughout.
    measured_ = {kAllMeasured, kAllMeasured};
    const auto* name = reinterpret_cast<const char*>(record_.data() + kSetNameAt);
    // The length is bounded because a stored name may fill all 11 bytes without a closing zero.
    const std::string stored(name, strnlen(name, kSetNameSize));
    AntennaRecord antenna;
    antenna.typeId = chosenAntenna_;
    CalibrationModel model;
    // The search starts at the second name, since index 0 stands for no set.
    if (std::find(std::begin(AntennaLibrary::kSetNames) + 1, std::end(AntennaLibrary::kSetNames), stored) ==
            std::end(AntennaLibrary::kSetNames) ||
        antennas_.chooseCalibrationSet(stored) != 0 ||
        antennas_.fillAntennaRecord("", AntennaLibrary::kFillAll, antenna) != 0 ||
        antennas_.calibrationModel(antenna, model) != 0)
        return;
    // Only the returned slots are wanted. Writing into a scratch record leaves the stored values
    // untouched.
    CustomAntennaModelImage scratch{};
    measured_[0] = writeCalibrationBlock(scratch, F::ModelL1Block, model.l1);
    if (model.dualFrequency)
        measured_[1] = writeCalibrationBlock(scratch, F::ModelL2Block, model.l2);
}

void AntennaModelPage::showCurves()
{
    Picture picture = phaseCentrePicture("Phase-centre variation", recordCurves(record_, measured_));
    picture.compact = true;
    picture.y.tickSuffix = " mm";
    curves_->setPicture(std::move(picture));
}

void AntennaModelPage::enableCalibrationButtons()
{
    const bool allowed = usage() != kUseDefault && !lockedRover();
    l1_->setEnabled(allowed && (fieldValue(F::ModelFlags) & 1) != 0);
    l2_->setEnabled(allowed && (fieldValue(F::ModelFlags) & 2) != 0);
}

// The station is written before applyAntenna runs, because rover() decides there whether the
// number is stored and whether a missing RINEX name is reported.
void AntennaModelPage::stationClicked(bool toRover)
{
    setFieldValue(F::ModelStation, toRover ? 1 : 0);
    applyAntenna(chosenAntenna_);
    if (toRover) {
        match_->setEnabled(false);
        if (ownAntenna_) {
            type_->setEnabled(false);
            // The rover goes back to the receiver's own antenna. If the list lacks it, the antenna
            // chosen before stays.
            if (const int position = type_->positionOf(*ownAntenna_); position >= 0) {
                type_->select(position);
                applyAntenna(*ownAntenna_);
            }
        }
    } else if (usage() != kUseDefault) {
        type_->setEnabled(true);
        match_->setEnabled(true);
        enableCalibrationButtons();
    }
    // The title ends in rover or base, so the page's label has to follow the station.
    host().postRelabel(recordType());
    setModified(true);
}

// Writes ModelUse first and enables the buttons last, as they read it through usage(). For a base
// record a ticked match box turns the 0 into 1, so coming back from the default model honours the
// tick.
void AntennaModelPage::modelUseClicked(bool thisModel)
{
    if (thisModel) {
        setFieldValue(F::ModelUse, 0);
        set_->setEnabled(set_->count() > 0);
        if (rover()) {
            type_->setEnabled(!ownAntenna_);
        } else {
            match_->setEnabled(true);
            if (match_->isChecked())
                setFieldValue(F::ModelUse, 1);
            type_->setEnabled(true);
        }
    } else {
        setFieldValue(F::ModelUse, kUseDefault);
        match_->setEnabled(false);
        type_->setEnabled(false);
        set_->setEnabled(false);
    }
    setModified(true);
    enableCalibrationButtons();
}

void AntennaModelPage::matchClicked()
{
    setFieldValue(F::ModelUse, match_->isChecked() ? 1 : (thisModel_->isChecked() ? 0 : kUseDefault));
    setModified(true);
}

// The dialog holds a reference to record_ and writes accepted values straight into it. The set
// name becomes RGW only if a value really changed; after that readMeasuredSlots no longer takes
// the values for a library set's.
void AntennaModelPage::openCalibration(int frequency)
{
    ModelCalibrationDialog dialog(&host().dialogs(), record_, frequency);
    dialog.setMeasuredSlots(measured_);
    host().runModal(dialog);
    if (dialog.wasAccepted() && dialog.changedValues()) {
        setModified(true);
        writeSetName(record_, "RGW");
        showCurves();
    }
}

}  // namespace rigwell
