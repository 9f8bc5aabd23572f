#include "comm/qt/CReceiverDetailsDialog.h"

#include "comm/ReceiverDetails.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace rigwell {

CReceiverDetailsDialog::CReceiverDetailsDialog(ReceiverDetails& model, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setWindowTitle(QStringLiteral("Receiver Details"));
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    int row = 0;
    auto heading = [&](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), frame);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        grid->addWidget(label, row++, 0, 1, 2);
    };
    auto line = [&](const char* text, Value value) {
        grid->addWidget(new QLabel(QString::fromLatin1(text), frame), row, 0);
        values_[value] = new QLabel(frame);
        values_[value]->setTextFormat(Qt::PlainText);  // the receiver's own texts, never markup
        values_[value]->setObjectName(QString::fromLatin1(text));
        values_[value]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values_[value]->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
        grid->addWidget(values_[value], row++, 1);
    };
    line("Type:", Type);
    heading("Version:");
    line("Firmware:", Firmware);
    line("Boot:", Boot);
    heading("Port Settings:");
    line("Output:", Output);
    line("Input:", Input);
    line("Supported Protocols:", Protocols);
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
    while (model_.state() == ReceiverDetails::State::Connecting)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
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
    const std::string* texts[ValueCount] = {&v.type, &v.firmware, &v.boot, &v.output, &v.input, &v.protocols};
    for (int i = 0; i < ValueCount; ++i)
        values_[i]->setText(QString::fromStdString(*texts[i]));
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
