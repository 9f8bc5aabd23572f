/*
 * Lays out three dialogs on top of PageDialog: one takes a site name, one shows a report and one
 * asks about a geoid grid with its picture. The constructors add the controls to the panel and
 * keep plain pointers to those used later, so the accessors are valid only while the dialog lives.
 */
#include "coordsys/CoordinateSystemPageDialogs.h"

#include "coordsys/DcSites.h"

namespace rigwell {

SaveSiteDialog::SaveSiteDialog(Dialogs* dialogs) : PageDialog(dialogs, "Save Site", ControlRect{0, 0, 186, 58})
{
    auto& label = panel().add<Label>("nameLabel", "&Name:", ControlRect{7, 10, 30, 8});
    name_ = &panel().add<TextField>("name", ControlRect{40, 8, 139, 12});
    name_->setMaxLength(kMaxSiteNameLength);
    name_->setLabelledBy(&label);
    okButton().setText("&Save");
    cancelButton().setText("&Cancel");
}

CoordinateSystemReportDialog::CoordinateSystemReportDialog(Dialogs* dialogs, const std::string& text)
    : PageDialog(dialogs, "Coordinate System Report", ControlRect{0, 0, 340, 260})
{
    // The report's lines end in CR LF; a text view breaks lines at the LF alone.
    std::string shown = text;
    std::erase(shown, '\r');
    text_ = &panel().add<Label>("report", shown, ControlRect{7, 7, 326, 224}, TextAlignment::Left,
                                LabelStyle::Document);
    // There is nothing to decide here, so one button is enough: Cancel is hidden and OK takes its
    // place.
    cancelButton().hide();
    okButton().moveOnto(cancelButton());
    text_->takeFocus();
}

GeoidGridPreviewDialog::GeoidGridPreviewDialog(Dialogs* dialogs, Picture picture)
    : PageDialog(dialogs, "Apply Geoid Grid", ControlRect{0, 0, 300, 232})
{
    panel().add<Label>("question", "Embed this geoid grid into the coordinate system?", ControlRect{7, 7, 286, 8});
    picture_ = &panel().add<PictureBox>("geoidGrid", ControlRect{7, 18, 286, 186});
    picture_->setPicture(std::move(picture));
    okButton().setText("&Embed");
}

}  // namespace rigwell
