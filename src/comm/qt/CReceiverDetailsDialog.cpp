#include "comm/qt/CReceiverDetailsDialog.h"
#include "comm/qt/WaitForState.h"

#include "comm/ReceiverDetails.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rigwell {

CReceiverDetailsDialog::CReceiverDetailsDialog(ReceiverDetails& model, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setWindowTitle(QString::fromLatin1(ReceiverDetails::kCaption));
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    int row = 0;
    int value = 0;
    for (const ReceiverDetails::Row& r : ReceiverDetails::kRows) {
        auto* label = new QLabel(QString::fromLatin1(r.text), frame);
        if (r.value == nullptr) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
            grid->addWidget(label, row++, 0, 1, 2);
            continue;
        }
        grid->addWidget(label, row, 0);
        QLabel*& shown = values_[value++];
        shown = new QLabel(frame);
        shown->setObjectName(QString::fromLatin1(r.text));
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        shown->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
        grid->addWidget(shown, row++, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
}

bool CReceiverDetailsDialog::connectHidden()
{
    model_.open();
    // The exchange-ended notification is posted; it arrives once the wait window has closed.
    waitWhileBusy(model_.onStateChanged, [this] { return model_.state() == ReceiverDetails::State::Connecting; });
    if (model_.state() != ReceiverDetails::State::Shown)
        return false;
    fill();
    return true;
}

void CReceiverDetailsDialog::run()
{
    if (connectHidden())
        exec();
    model_.close();
}

void CReceiverDetailsDialog::fill()
{
    const ReceiverDetails::Values v = model_.values();
    int value = 0;
    for (const ReceiverDetails::Row& r : ReceiverDetails::kRows)
        if (r.value != nullptr)
            values_[value++]->setText(QString::fromStdString(v.*r.value));
}

QString CReceiverDetailsDialog::value(Value value) const
{
    return values_[value]->text();
}

void CReceiverDetailsDialog::done(int result)
{
    model_.close();
    QDialog::done(result);
}

}  // namespace rigwell
