#include "comm/qt/CResetReceiverDialog.h"
#include "comm/qt/WaitForState.h"

#include "comm/ResetReceiverDialog.h"
#include "controls/qt/PanelView.h"

#include <QCheckBox>
#include <QPushButton>

namespace rigwell {

CResetReceiverDialog::CResetReceiverDialog(ResetReceiverDialog& model, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setWindowTitle(QString::fromLatin1(model_.caption()));
    setObjectName(QStringLiteral("resetReceiverDialog"));
    const ControlRect& rect = model_.panel().rect();
    view_ = new PanelView(model_.panel(), this, QSize(rect.width, rect.height));
    view_->move(0, 0);
    setFixedSize(view_->size());
    // Run after the view has passed the click to the model.
    connect(resetButton(), &QPushButton::clicked, this, &CResetReceiverDialog::resetClicked);
    connect(cancelButton(), &QPushButton::clicked, this, [this] {
        if (model_.closed())
            done(QDialog::Rejected);
    });
}

CResetReceiverDialog::~CResetReceiverDialog()
{
    view_->detach();
}

QCheckBox* CResetReceiverDialog::eraseRamBox() const
{
    return qobject_cast<QCheckBox*>(view_->widgetOf("eraseRam"));
}

QCheckBox* CResetReceiverDialog::eraseFilesBox() const
{
    return qobject_cast<QCheckBox*>(view_->widgetOf("eraseFiles"));
}

QPushButton* CResetReceiverDialog::resetButton() const
{
    return qobject_cast<QPushButton*>(view_->widgetOf("reset"));
}

QPushButton* CResetReceiverDialog::cancelButton() const
{
    return qobject_cast<QPushButton*>(view_->widgetOf("cancel"));
}

void CResetReceiverDialog::resetClicked()
{
    // A reset runs with the model disabled and has ended when the model closed.
    waitWhileBusy(model_.onStateChanged, [this] { return !model_.closed() && !model_.enabled(); });
    if (model_.closed())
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
