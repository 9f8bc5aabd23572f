#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

#include <string>

namespace rigwell {

class CheckBox;
class RadioButton;
class TextField;

// The File page: the File Control record (which device type the file is for, applied at once, reset
// to defaults first) and the File Storage record (stored in the receiver, under which name, when last
// modified), edited together. At least one of "Applied immediately" and "Stored in receiver" is
// always checked. Controls: applied, stored, as, name, powerUp, reset; labels modified, deviceType.
class FilePage : public RecordPageOf<FileControlImage> {
public:
    FilePage(PageHost& host, const PageKind& kind);

    void refresh() override;
    void storageChanged() override;

    // The working values.
    const std::string& name() const { return nameText_; }
    const FileStorageImage& fileStorage() const { return storage_; }

    // "%B %d, %Y %I:%M%p" for a valid time, otherwise the invalid-date text.
    static std::string modifiedText(const FileStorageImage& storage);

protected:
    void placeRows() override;
    bool firstRefreshDecidesModified() const override { return true; }
    bool storeAlso() override;

private:
    void storedRule();
    void appliedRule();
    void asClicked();
    void powerUpClicked();
    void nameLeft(const std::string& text);
    bool mayStoreAsPowerUp() const;
    void setName(const std::string& name);

    FileStorageImage storage_{};
    std::string nameText_;
    bool storedFlag_ = false;
    bool powerUpAllowed_ = false;  // P: the file may be stored as the power-up file

    CheckBox* applied_ = nullptr;
    CheckBox* stored_ = nullptr;
    RadioButton* as_ = nullptr;
    TextField* name_ = nullptr;
    RadioButton* powerUp_ = nullptr;
};

}  // namespace rigwell
