#pragma once

#include "appfile/RecordImages.h"
#include "controls/CheckBox.h"
#include "controls/Label.h"
#include "controls/RadioButton.h"
#include "controls/TextField.h"
#include "editor/RecordPage.h"

#include <string>

namespace rigwell {

// The File page: the File Control record (which device type the file is for, applied at once, reset
// to defaults first) and the File Storage record (stored in the receiver, under which name, when last
// modified), edited together. At least one of "Applied immediately" and "Stored in receiver" is
// always checked.
class FilePage : public RecordPage {
public:
    static constexpr std::uint16_t kTemplate = 89;
    static constexpr const char* kNameCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_ ";

    explicit FilePage(PageHost& host);

    bool store() override;
    void refresh() override;
    void storageChanged() override;

    CheckBox& appliedBox() { return *applied_; }
    CheckBox& storedBox() { return *stored_; }
    RadioButton& asButton() { return *as_; }
    RadioButton& powerUpButton() { return *powerUp_; }
    TextField& nameField() { return *name_; }
    CheckBox& resetBox() { return *reset_; }
    Label& modifiedLabel() { return *modified_; }
    Label& deviceLabel() { return *device_; }

    // The working values.
    const std::string& name() const { return nameText_; }
    bool storedFlag() const { return storedFlag_; }
    const FileControlImage& fileControl() const { return control_; }
    const FileStorageImage& fileStorage() const { return storage_; }

    // "%B %d, %Y %I:%M%p" for a valid time, otherwise the invalid-date text.
    static std::string modifiedText(const FileStorageImage& storage);

protected:
    void initialise() override;

private:
    void storedRule();
    void appliedRule();
    void asClicked();
    void powerUpClicked();
    void nameLeft(const std::string& text);
    bool mayStoreAsPowerUp() const;

    FileControlImage control_{};
    FileStorageImage storage_{};
    std::string nameText_;
    bool storedFlag_ = false;
    bool powerUpAllowed_ = false;  // P: the file may be stored as the power-up file
    bool storingAllowed_ = false;  // S: the file may be stored at all

    Label* modified_ = nullptr;
    Label* device_ = nullptr;
    CheckBox* applied_ = nullptr;
    CheckBox* stored_ = nullptr;
    RadioButton* as_ = nullptr;
    TextField* name_ = nullptr;
    RadioButton* powerUp_ = nullptr;
    CheckBox* reset_ = nullptr;
};

}  // namespace rigwell
