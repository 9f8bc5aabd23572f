/*
 * Edits two records as one page: the file control fields go through the base page's field access,
 * while the file storage record lives here as a working copy, storage_, with its name apart in
 * nameText_. The constructor loads the copy and builds the controls, placeRows disables what the
 * capabilities rule out, and refresh then shows the values, so placeRows has to run first. Clicks
 * pass through storedRule and appliedRule, which call each other to keep one of the two boxes
 * checked. storeAlso finally writes the working copy back.
 */
#include "editor/FilePage.h"

#include "base/EnglishDateTime.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "editor/EditorOptions.h"
#include "editor/Form.h"
#include "receivers/DeviceTypes.h"
#include "receivers/ReceiverCapabilities.h"

namespace rigwell {

namespace {

namespace rt = recordtype;
using F = FieldId;

constexpr int kStoreGroup = 1;
constexpr std::string_view kUntitled = RecordCatalog::kDefaultStoredName;
constexpr const char* kPowerUp = "power_up";

// Case is ignored, so "POWER_UP" also selects the power-up radio button.
bool isPowerUpName(const std::string& name)
{
    return equalsIgnoringCase(name, kPowerUp);
}

bool isValidTime(int year, int month, int day, int hour, int minute)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month has to be checked first, because it indexes kDays below.
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59)
        return false;
    // Century years are leap years only when divisible by 400: February 29 passes for 2000 and
    // fails for 1900.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

Form::Geometry fileGeometry()
{
    // With these numbers Form::value puts its text at 7 + 96 / 2 = 55 and gives it 193 - 55 = 138
    // units.
    Form::Geometry geometry;
    geometry.left = 7;
    geometry.labelWidth = 96;
    geometry.right = 193;
    return geometry;
}

}  // namespace

FilePage::FilePage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    storedFlag_ = file().isPresent(rt::kFileStorage);
    // An absent or unreadable record is replaced by a default one made from the file's time, so
    // storage_ can be shown and written in either case. storedFlag_ still tells whether the record
    // was present.
    if (!storedFlag_ || !file().readFileStorage(storage_))
        storage_ = RecordCatalog::makeFileStorage(file().now());
    nameText_ = RecordCatalog::text(F::FileStorageName, storage_);

    Form form(panel(), fileGeometry());
    form.value("modified", "Modified:");
    form.value("deviceType", "For:");
    form.skip(6);
    form.beginGroup("settingsGroup", "Settings should be");
    applied_ = &form.check("applied", "Applied immediately");
    stored_ = &form.check("stored", "Stored in receiver");
    form.indent(12);
    as_ = &form.radio("as", "As", kStoreGroup);
    name_ = &form.fieldBeside(*as_, "name", 60);
    powerUp_ = &form.radio("powerUp", "As auto power up file", kStoreGroup);
    form.indent(-12);
    form.skip(4);
    CheckBox& reset = form.check("reset", "Reset to defaults before applying");
    form.endGroup();

    applied_->onClicked = [this] { appliedRule(); };
    stored_->onClicked = [this] { storedRule(); };
    as_->onClicked = [this] { asClicked(); };
    powerUp_->onClicked = [this] { powerUpClicked(); };
    name_->onCommitted = [this](const std::string& text) { nameLeft(text); };
    bindCheck(reset, F::FileControlSettingsFlag);
}

bool FilePage::mayStoreAsPowerUp() const
{
    return powerUpAllowed_ && !host().options().applyOnly;
}

void FilePage::placeRows()
{
    name_->setValidation(fieldRule(FieldRule::FileName));

    const ReceiverCapabilities& rules = capabilities();
    // Kept in a field because storedRule enables the power-up button again later and must ask the
    // same question through mayStoreAsPowerUp.
    powerUpAllowed_ = rules.powerUpFileAllowed();
    const bool storingAllowed = rules.fileStoringAllowed();
    const bool applyOnly = host().options().applyOnly;
    if (!(powerUpAllowed_ && storingAllowed && !applyOnly)) {
        powerUp_->setEnabled(false);
        // When only the power-up name is ruled out, the other choices stay open. When storing
        // itself is ruled out, the applied box is locked too, since applying is then the one
        // choice left.
        if (!storingAllowed || applyOnly) {
            for (Control* control : std::initializer_list<Control*>{as_, name_, stored_, applied_})
                control->setEnabled(false);
        }
    }
}

void FilePage::refresh()
{
    const bool startFlag = fieldValue(F::FileControlStartFlag) == 1;
    name_->setText(nameText_);
    applied_->setChecked(startFlag || !stored_->isEnabled());
    if (applied_->isChecked() && !startFlag) {
        // Shown as applied because the file cannot be stored: a file that is neither stored nor
        // applied would do nothing on the receiver.
        setFieldValue(F::FileControlStartFlag, 1);
        setModified(true);
    }
    // A disabled box stays unchecked even if the file holds a storage record. storedRule then
    // finds storedFlag_ true against an unchecked box, marks the page modified and clears the
    // flag, so the next store takes the record's presence away.
    stored_->setChecked(file().isPresent(rt::kFileStorage) && stored_->isEnabled());
    storedRule();
    RecordPage::refresh();
    panel().get<Label>("modified").setText(modifiedText(storage_));
    panel().get<Label>("deviceType").setText(
        std::string(deviceTypeName(static_cast<DeviceType>(fieldValue(F::FileControlDeviceType)))));
}

std::string FilePage::modifiedText(const FileStorageImage& storage)
{
    auto at = [&storage](F field) { return static_cast<int>(RecordCatalog::integer(field, storage)); };
    // The record counts years from 1900: 103 is shown as 2003.
    const int year = at(F::FileStorageYear) + 1900;
    const int month = at(F::FileStorageMonth);
    const int day = at(F::FileStorageDay);
    const int hour = at(F::FileStorageHour);
    const int minute = at(F::FileStorageMinute);
    // The parts are checked before a date is built from them. A record with zero in each part
    // gives "Invalid Date: 00-00-1900 or Time: 00:00".
    if (!isValidTime(year, month, day, hour, minute))
        return formatText("Invalid Date: %02d-%02d-%04d or Time: %02d:%02d", month, day, year, hour, minute);
    return EnglishDateTime(year, month, day, hour, minute, 0).format("%B %d, %Y %I:%M%p");
}

void FilePage::storedRule()
{
    const bool checked = stored_->isChecked();
    // refresh calls this as well as the click, so the page is marked only when the box differs
    // from the last known state.
    if (!isModified() && checked != storedFlag_)
        setModified(true);
    storedFlag_ = checked;
    if (checked) {
        // The radio buttons have no state of their own in the records; the name alone decides
        // which one is checked.
        const bool powerUp = isPowerUpName(nameText_);
        powerUp_->setChecked(powerUp);
        as_->setChecked(!powerUp);
        name_->setEnabled(!powerUp);
        as_->setEnabled(true);
        powerUp_->setEnabled(mayStoreAsPowerUp());
    } else {
        for (RadioButton* radio : {as_, powerUp_}) {
            radio->setChecked(false);
            radio->setEnabled(false);
        }
        name_->setEnabled(false);
    }
    // Unchecking the last checked box checks the other one. The call to appliedRule puts the start
    // flag into the record, and it cannot come back here because applied_ is now checked.
    if (!stored_->isChecked() && !applied_->isChecked()) {
        applied_->setChecked(true);
        appliedRule();
    }
}

void FilePage::appliedRule()
{
    // In apply-only mode a click that clears the box is undone before the flag is taken from it.
    if (host().options().applyOnly)
        applied_->setChecked(true);
    const bool checked = applied_->isChecked();
    if (!isModified() && checked != (fieldValue(F::FileControlStartFlag) == 1))
        setModified(true);
    setFieldValue(F::FileControlStartFlag, checked ? 1 : 0);
    if (!applied_->isChecked() && !stored_->isChecked()) {
        stored_->setChecked(true);
        storedRule();
    }
}

void FilePage::setName(const std::string& name)
{
    nameText_ = name;
    name_->setText(nameText_);
}

void FilePage::asClicked()
{
    // The power-up name must go, or the next storedRule would select the power-up button again.
    // Another name is kept as it is.
    if (as_->isChecked() && isPowerUpName(nameText_)) {
        setName(std::string(kUntitled));
        name_->setEnabled(true);
    }
    setModified(true);
}

void FilePage::powerUpClicked()
{
    if (powerUp_->isChecked()) {
        // This overwrites the typed name; going back to "As" gives the default name, not the
        // earlier one.
        setName(kPowerUp);
        name_->setEnabled(false);
    }
    setModified(true);
}

void FilePage::nameLeft(const std::string& text)
{
    // An empty name becomes the default, and a longer one is cut to eight characters:
    // "survey_2024" is kept as "survey_2".
    setName(text.empty() ? std::string(kUntitled) : text.substr(0, 8));
    setModified(true);
}

bool FilePage::storeAlso()
{
    ApplicationFile& records = file();
    bool ok = records.setPresence(rt::kFileControl, 0, true);
    // The call stands before "&& ok" so that it runs even after an earlier failure; the result
    // still reports that failure.
    ok = records.setPresence(rt::kFileStorage, 0, storedFlag_) && ok;
    RecordCatalog::setText(F::FileStorageName, storage_, nameText_);
    ok = records.writeFileStorage(storage_, true) && ok;
    if (host().openMode() != OpenMode::FromFile)
        host().takeStoredName(nameText_);
    return ok;
}

void FilePage::storageChanged()
{
    // Read into a local image first, so a failed read leaves storage_ untouched. nameText_ is not
    // reloaded, so the name being edited stays.
    FileStorageImage storage{};
    if (file().isPresent(rt::kFileStorage) && file().readFileStorage(storage)) {
        storage_ = storage;
        refresh();
    }
}

}  // namespace rigwell
