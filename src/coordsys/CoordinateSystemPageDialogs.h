#pragma once

#include "controls/Label.h"
#include "controls/PageDialog.h"
#include "controls/PictureBox.h"
#include "controls/TextField.h"

#include <string>

namespace rigwell {

// "Save Site": one name of at most 31 characters, starting empty.
class SaveSiteDialog : public PageDialog {
public:
    explicit SaveSiteDialog(Dialogs* dialogs);
    TextField& nameField() { return *name_; }
    const std::string& name() const { return chosen_; }

protected:
    void accept() override { chosen_ = name_->text(); }

private:
    TextField* name_ = nullptr;
    std::string chosen_;
};

// "Coordinate System Report": the report text, read-only, with the caret at its end.
class CoordinateSystemReportDialog : public PageDialog {
public:
    CoordinateSystemReportDialog(Dialogs* dialogs, const std::string& text);
    Label& reportText() { return *text_; }

protected:
    void accept() override {}

private:
    Label* text_ = nullptr;
};

// "Apply Geoid Grid": the grid's picture before it is embedded; OK embeds it, Cancel does not.
class GeoidGridPreviewDialog : public PageDialog {
public:
    GeoidGridPreviewDialog(Dialogs* dialogs, Picture picture);
    const PictureBox& picture() const { return *picture_; }

protected:
    void accept() override {}

private:
    PictureBox* picture_ = nullptr;
};

}  // namespace rigwell
