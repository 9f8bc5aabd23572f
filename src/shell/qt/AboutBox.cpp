/*
 * Fills the About dialog once, in its constructor, with texts from AboutBoxText and the build
 * time. The version and definition labels are kept as members, so that versionText and
 * definitionText return what the dialog shows. Labels and buttons are children of the dialog,
 * which deletes them.
 */
#include "shell/qt/AboutBox.h"

#include "shell/AboutBoxText.h"
#include "shell/qt/BuildStamp.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace rigwell {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Rigwell"));
    auto* icon = new QLabel(this);
    // windowIcon() falls back to the application's icon, so the style's computer icon appears only
    // when no icon is set.
    icon->setPixmap(windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48)
                                          : windowIcon().pixmap(48, 48));
    auto* name = new QLabel(QString::fromStdString(AboutBoxText::nameLabel()), this);
    const std::optional<std::time_t> built = buildEpoch();
    version_ = new QLabel(QString::fromStdString(AboutBoxText::versionLabel(
                              RIGWELL_VERSION_MAJOR, RIGWELL_VERSION_MINOR, RIGWELL_VERSION_PATCH, 0, built)),
                          this);
    auto* supporting = new QLabel(QStringLiteral("Supporting Application File Definition:"), this);
    definition_ = new QLabel(QString::fromStdString(AboutBoxText::definitionLine()), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    // The icon spans rows 0 to 3 beside the four texts; the buttons take row 4 across both
    // columns.
    grid->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(name, 0, 1);
    grid->addWidget(version_, 1, 1);
    grid->addWidget(supporting, 2, 1);
    grid->addWidget(definition_, 3, 1);
    grid->addWidget(buttons, 4, 0, 1, 2);
}

QString AboutBox::versionText() const
{
    return version_->text();
}

QString AboutBox::definitionText() const
{
    return definition_->text();
}

}  // namespace rigwell
