/*
 * Shows a receiver's details by driving a model through connecting, showing and closing, with a
 * panel view drawing the model's controls. The connection runs in a nested event loop before the
 * dialog is visible, so exec() is reached only when the model ends in its Shown state. Every way
 * out passes through the model's close().
 */
#include "comm/qt/CReceiverDetailsDialog.h"
#include "comm/qt/WaitForState.h"

#include "comm/ReceiverDetails.h"
#include "controls/qt/PanelView.h"

#include <QLabel>
#include <QPushButton>

namespace rigwell {

CReceiverDetailsDialog::CReceiverDetailsDialog(ReceiverDetails& model, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setWindowTitle(QString::fromLatin1(model_.caption()));
    const ControlRect& rect = model_.panel().rect();
    view_ = new PanelView(model_.panel(), this, QSize(rect.width, rect.height));
    view_->move(0, 0);
    setFixedSize(view_->size());
    // Runs after the view has passed the click to the model, which has closed.
    if (auto* ok = qobject_cast<QPushButton*>(view_->widgetOf("ok")))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

CReceiverDetailsDialog::~CReceiverDetailsDialog()
{
    view_->detach();
}

bool CReceiverDetailsDialog::connectHidden()
{
    model_.open();
    // The exchange-ended notification is posted; it arrives once the wait window has closed.
    waitWhileBusy(model_.onStateChanged, [this] { return model_.state() == ReceiverDetails::State::Connecting; });
    return model_.state() == ReceiverDetails::State::Shown;
}

void CReceiverDetailsDialog::run()
{
    if (connectHidden())
        exec();
    // Also reached when connecting failed; after OK it repeats the close from done(), so close()
    // must tolerate repeats.
    model_.close();
}

void CReceiverDetailsDialog::fill()
{
    model_.fill();
}

QString CReceiverDetailsDialog::value(Value value) const
{
    // Counts only rows that have a value, so the enum order must match theirs in kRows: Firmware
    // is 1 and picks the second such row, however many rows without a value precede it.
    int index = 0;
    for (const ReceiverDetails::Row& row : ReceiverDetails::kRows) {
        if (row.value == nullptr)
            continue;
        if (index++ == value)
            if (auto* label = qobject_cast<QLabel*>(view_->widgetOf(row.id)))
                return label->text();
    }
    return {};
}

void CReceiverDetailsDialog::done(int result)
{
    model_.close();
    QDialog::done(result);
}

}  // namespace rigwell
