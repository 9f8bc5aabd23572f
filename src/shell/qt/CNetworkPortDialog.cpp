/*
 * Lets the user compose a network port address from protocol, host and port number. A recent
 * address is parsed by fill into the three fields, and address joins the fields into text again,
 * so the fields alone hold the result. The caller reads address after the dialog has been
 * accepted.
 */
#include "shell/qt/CNetworkPortDialog.h"

#include "comm/PortAddress.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace rigwell {

namespace {
constexpr int kDefaultServerPort = 2000;
}

CNetworkPortDialog::CNetworkPortDialog(const std::vector<std::string>& recent, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Network Port"));
    setObjectName(QStringLiteral("networkPortDialog"));
    auto* form = new QFormLayout(this);
    recent_ = new QComboBox(this);
    recent_->setObjectName(QStringLiteral("recent"));
    for (const auto& r : recent)
        recent_->addItem(QString::fromStdString(r));
    // The box exists even with no recent addresses, because it is connected below; hidden, it
    // doesn't float outside the layout.
    if (!recent.empty())
        form->addRow(QStringLiteral("&Recent:"), recent_);
    else
        recent_->hide();
    protocol_ = new QComboBox(this);
    protocol_->setObjectName(QStringLiteral("protocol"));
    // The order counts: fill selects these entries by index, 0 for RFC 2217 and 1 for raw TCP,
    // while address goes by the data string.
    protocol_->addItem(QStringLiteral("RFC 2217 (line settings and break)"), QStringLiteral("rfc2217"));
    protocol_->addItem(QStringLiteral("Raw TCP (bytes only)"), QStringLiteral("tcp"));
    form->addRow(QStringLiteral("&Protocol:"), protocol_);
    host_ = new QLineEdit(this);
    host_->setObjectName(QStringLiteral("host"));
    form->addRow(QStringLiteral("&Host:"), host_);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("port"));
    port_->setRange(1, 65535);
    port_->setValue(kDefaultServerPort);
    form->addRow(QStringLiteral("P&ort:"), port_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A host of blanks counts as empty, matching the trimming in address.
    auto okEnabled = [this, ok = buttons->button(QDialogButtonBox::Ok)] { ok->setEnabled(!host_->text().trimmed().isEmpty()); };
    connect(host_, &QLineEdit::textChanged, this, okEnabled);
    connect(recent_, &QComboBox::activated, this, [this](int index) { fill(recent_->itemText(index).toStdString()); });
    // activated is emitted only for a choice by the user, so the first recent address is filled in
    // by hand.
    if (!recent.empty())
        fill(recent.front());
    // Without a recent address the host text hasn't changed and no signal has come, so the
    // button's first state is set here.
    okEnabled();
    host_->setFocus();
}

std::string CNetworkPortDialog::address() const
{
    NetworkAddress a;
    a.kind = protocol_->currentData().toString() == QStringLiteral("tcp") ? PortKind::RawTcp : PortKind::Rfc2217;
    a.host = host_->text().trimmed().toStdString();
    // Strips the brackets around an IPv6 address: "[::1]" has 5 characters, and 3 from index 1
    // give "::1". A bare "[]" is left alone.
    if (a.host.size() > 2 && a.host.front() == '[' && a.host.back() == ']')
        a.host = a.host.substr(1, a.host.size() - 2);
    a.port = std::to_string(port_->value());
    return a.text();
}

void CNetworkPortDialog::fill(const std::string& address)
{
    const auto a = NetworkAddress::parse(address);
    // Text that doesn't parse leaves the fields as they were.
    if (!a)
        return;
    protocol_->setCurrentIndex(a->kind == PortKind::RawTcp ? 1 : 0);
    host_->setText(QString::fromStdString(a->host));
    port_->setValue(std::stoi(a->port));
}

}  // namespace rigwell
