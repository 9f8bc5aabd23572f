#include "editor/FilePage.h"

#include "base/EnglishDateTime.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "controls/GroupFrame.h"
#include "editor/EditorOptions.h"
#include "editor/PageKind.h"
#include "receivers/DeviceTypes.h"
#include "receivers/ReceiverCapabilities.h"

#include <algorithm>

namespace rigwell {

namespace {

namespace rt = recordtype;

constexpr FileControlImage kDefaultFileControl{3, 0, 1, 0};
constexpr int kGroup = 1;

bool isPowerUpName(const std::string& name)
{
    return equalsIgnoringCase(name, "power_up");
}

std::string nameOf(const FileStorageImage& storage)
{
    std::string name;
    for (std::size_t i = 2; i < 10 && storage[i] != 0; ++i)
        name += static_cast<char>(storage[i]);
    return name;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool isValidTime(int year, int month, int day, int hour, int minute)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59)
        return false;
    int days = kDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    return day <= days;
}

}  // namespace

FilePage::FilePage(PageHost& host)
    : RecordPage(host, kTemplate, std::string(findPageKind(rt::kFileControl)->title), rt::kFileControl, 0)
{
    ApplicationFile& records = file();
    if (!records.readFileControl(control_))
        control_ = kDefaultFileControl;
    storedFlag_ = records.isPresent(rt::kFileStorage);
    if (!storedFlag_ || !records.readFileStorage(storage_)) {
        storage_ = {};
        storage_[0] = rt::kFileStorage;
        storage_[1] = 13;
        const std::string untitled = "untitled";
        std::copy(untitled.begin(), untitled.end(), storage_.begin() + 2);
        LocalDateTime now = records.now();
        storage_[10] = static_cast<std::uint8_t>(now.year - 1900);
        storage_[11] = static_cast<std::uint8_t>(now.month);
        storage_[12] = static_cast<std::uint8_t>(now.day);
        storage_[13] = static_cast<std::uint8_t>(now.hour);
        storage_[14] = static_cast<std::uint8_t>(now.minute);
    }
    nameText_ = nameOf(storage_);

    ControlPanel& p = panel();
    p.add<Label>("modifiedCaption", "Modified:", ControlRect{10, 10, 40, 8});
    modified_ = &p.add<Label>("modified", "", ControlRect{55, 10, 140, 8});
    p.add<Label>("forCaption", "For:", ControlRect{10, 22, 40, 8});
    device_ = &p.add<Label>("deviceType", "", ControlRect{55, 22, 140, 8});
    p.add<GroupFrame>("settingsGroup", "Settings should be", ControlRect{7, 38, 186, 100});
    applied_ = &p.add<CheckBox>("applied", "Applied immediately", ControlRect{15, 52, 160, 10});
    stored_ = &p.add<CheckBox>("stored", "Stored in receiver", ControlRect{15, 66, 160, 10});
    as_ = &p.add<RadioButton>("as", "As", ControlRect{27, 81, 24, 10}, kGroup);
    name_ = &p.add<TextField>("name", ControlRect{55, 80, 60, 12});
    powerUp_ = &p.add<RadioButton>("powerUp", "As auto power up file", ControlRect{27, 96, 120, 10}, kGroup);
    reset_ = &p.add<CheckBox>("reset", "Reset to defaults before applying", ControlRect{15, 116, 170, 10});

    applied_->onClicked = [this] { appliedRule(); };
    stored_->onClicked = [this] { storedRule(); };
    as_->onClicked = [this] { asClicked(); };
    powerUp_->onClicked = [this] { powerUpClicked(); };
    name_->onCommitted = [this](const std::string& text) { nameLeft(text); };
    reset_->onClicked = [this] {
        control_[3] = reset_->isChecked() ? 1 : 0;
        setModified(true);
    };
}

bool FilePage::mayStoreAsPowerUp() const
{
    return powerUpAllowed_ && !host().options().applyOnly;
}

void FilePage::initialise()
{
    FieldValidation validation;
    validation.maxLength = 8;
    validation.allowedCharacters = kNameCharacters;
    validation.charactersMessage = "Filename must contain only the following characters: %s";
    validation.caption = "Data error";
    name_->setValidation(validation);

    const ReceiverCapabilities& rules = capabilities();
    powerUpAllowed_ = rules.allows(rt::kFileStorage, 0, 2, ReceiverCapabilities::kAny, ReceiverCapabilities::kAny);
    storingAllowed_ = rules.allowsRecord(rt::kFileStorage);
    const bool applyOnly = host().options().applyOnly;
    if (!(powerUpAllowed_ && storingAllowed_ && !applyOnly)) {
        powerUp_->setEnabled(false);
        if (!storingAllowed_ || applyOnly) {
            as_->setEnabled(false);
            name_->setEnabled(false);
            stored_->setEnabled(false);
            applied_->setEnabled(false);
        }
    }
    // The rules below decide modified themselves (a refused storage record is dropped at once).
    refresh();
}

void FilePage::refresh()
{
    name_->setText(nameText_);
    applied_->setChecked(control_[2] == 1 || !stored_->isEnabled());
    if (applied_->isChecked() && control_[2] != 1) {
        // Shown as applied because the file cannot be stored: a file that is neither stored nor
        // applied would do nothing on the receiver.
        control_[2] = 1;
        setModified(true);
    }
    stored_->setChecked(file().isPresent(rt::kFileStorage) && stored_->isEnabled());
    storedRule();
    reset_->setChecked(control_[3] == 1);
    modified_->setText(modifiedText(storage_));
    device_->setText(std::string(deviceTypeName(control_[1])));
}

std::string FilePage::modifiedText(const FileStorageImage& storage)
{
    const int year = storage[10] + 1900;
    const int month = storage[11];
    const int day = storage[12];
    const int hour = storage[13];
    const int minute = storage[14];
    if (!isValidTime(year, month, day, hour, minute))
        return formatText("Invalid Date: %02d-%02d-%04d or Time: %02d:%02d", month, day, year, hour, minute);
    return EnglishDateTime(year, month, day, hour, minute, 0).format("%B %d, %Y %I:%M%p");
}

void FilePage::storedRule()
{
    const bool checked = stored_->isChecked();
    if (!isModified() && checked != storedFlag_)
        setModified(true);
    storedFlag_ = checked;
    if (checked) {
        const bool powerUp = isPowerUpName(nameText_);
        powerUp_->setChecked(powerUp);
        as_->setChecked(!powerUp);
        name_->setEnabled(!powerUp);
        as_->setEnabled(true);
        powerUp_->setEnabled(mayStoreAsPowerUp());
    } else {
        as_->setChecked(false);
        powerUp_->setChecked(false);
        as_->setEnabled(false);
        powerUp_->setEnabled(false);
        name_->setEnabled(false);
    }
    if (!stored_->isChecked() && !applied_->isChecked()) {
        applied_->setChecked(true);
        appliedRule();
    }
}

void FilePage::appliedRule()
{
    if (host().options().applyOnly)
        applied_->setChecked(true);
    const bool checked = applied_->isChecked();
    if (!isModified() && checked != (control_[2] == 1))
        setModified(true);
    control_[2] = checked ? 1 : 0;
    if (!applied_->isChecked() && !stored_->isChecked()) {
        stored_->setChecked(true);
        storedRule();
    }
}

void FilePage::asClicked()
{
    if (as_->isChecked() && isPowerUpName(nameText_)) {
        nameText_ = "untitled";
        name_->setText(nameText_);
        name_->setEnabled(true);
    }
    setModified(true);
}

void FilePage::powerUpClicked()
{
    if (powerUp_->isChecked()) {
        nameText_ = "power_up";
        name_->setText(nameText_);
        name_->setEnabled(false);
    }
    setModified(true);
}

void FilePage::nameLeft(const std::string& text)
{
    nameText_ = text.empty() ? std::string("untitled") : text.substr(0, 8);
    name_->setText(nameText_);
    setModified(true);
}

bool FilePage::store()
{
    if (!isModified())
        return true;
    ApplicationFile& records = file();
    bool ok = records.setPresence(rt::kFileControl, 0, true);
    ok = records.writeFileControl(control_) && ok;
    ok = records.setPresence(rt::kFileStorage, 0, storedFlag_) && ok;
    for (std::size_t i = 0; i < 8; ++i) {
        if (i < nameText_.size())
            storage_[2 + i] = static_cast<std::uint8_t>(nameText_[i]);
        else if (i == nameText_.size())
            storage_[2 + i] = 0;
    }
    ok = records.writeFileStorage(storage_, true) && ok;
    if (host().openMode() != OpenMode::FromFile)
        host().takeStoredName(nameText_);
    setModified(false);
    return ok;
}

void FilePage::storageChanged()
{
    FileStorageImage storage{};
    if (file().isPresent(rt::kFileStorage) && file().readFileStorage(storage)) {
        storage_ = storage;
        refresh();
    }
}

}  // namespace rigwell
