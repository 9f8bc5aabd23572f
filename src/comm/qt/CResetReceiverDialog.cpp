#include "comm/qt/CResetReceiverDialog.h"
#include "comm/qt/WaitForState.h"

#include "comm/ResetReceiverDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace rigwell {

CResetReceiverDialog::CResetReceiverDialog(ResetReceiverDialog& model, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setWindowTitle(QString::fromLatin1(ResetReceiverDialog::kCaption));
    setObjectName(QStringLiteral("resetReceiverDialog"));
    frame_ = new QGroupBox(QString::fromLatin1(ResetReceiverDialog::kFrameText), this);
    eraseRam_ = new QCheckBox(QString::fromLatin1(ResetReceiverDialog::kEraseRamText), frame_);
    eraseRam_->setObjectName(QStringLiteral("eraseRam"));
    eraseFiles_ = new QCheckBox(QString::fromLatin1(ResetReceiverDialog::kEraseFilesText), frame_);
    eraseFiles_->setObjectName(QStringLiteral("eraseFiles"));
    eraseRam_->setChecked(model_.eraseRam);
    eraseFiles_->setChecked(model_.eraseFiles);
    auto* boxes = new QVBoxLayout(frame_);
    boxes->addWidget(eraseRam_);
    boxes->addWidget(eraseFiles_);

    auto* buttons = new QDialogButtonBox(this);
    reset_ = buttons->addButton(QString::fromLatin1(ResetReceiverDialog::kResetText), QDialogButtonBox::AcceptRole);
    reset_->setObjectName(QStringLiteral("reset"));
    reset_->setDefault(true);
    cancel_ = buttons->addButton(QString::fromLatin1(ResetReceiverDialog::kCancelText), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("cancel"));
    connect(reset_, &QPushButton::clicked, this, &CResetReceiverDialog::resetClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CResetReceiverDialog::setControlsEnabled(bool enabled)
{
    // The controls, not the dialog: message boxes owned by it must stay usable.
    for (QWidget* w : {static_cast<QWidget*>(frame_), static_cast<QWidget*>(reset_), static_cast<QWidget*>(cancel_)})
        w->setEnabled(enabled);
}

void CResetReceiverDialog::resetClicked()
{
    if (model_.closed() || !model_.enabled())
        return;
    model_.eraseRam = eraseRam_->isChecked();
    model_.eraseFiles = eraseFiles_->isChecked();
    model_.reset();
    setControlsEnabled(model_.enabled());
    // The reset has ended when the model closed.
    waitWhileBusy(model_.onStateChanged, [this] { return !model_.closed(); });
    setControlsEnabled(true);
    done(model_.succeeded() ? QDialog::Accepted : QDialog::Rejected);
}

void CResetReceiverDialog::done(int result)
{
    // While the reset runs only its own end closes the dialog.
    if (!model_.enabled() && !model_.closed())
        return;
    if (!model_.closed())
        model_.cancel();
    QDialog::done(result);
}

}  // namespace rigwell
