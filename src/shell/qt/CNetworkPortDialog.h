#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace rigwell {

// Port > Network Port...: the protocol, host and port of a serial server, with the network ports
// used last offered to pick from.
class CNetworkPortDialog : public QDialog {
    Q_OBJECT
public:
    CNetworkPortDialog(const std::vector<std::string>& recent, QWidget* parent = nullptr);

    // "rfc2217://HOST:PORT" or "tcp://HOST:PORT" as filled in; IPv6 hosts in brackets.
    std::string address() const;
    // Fills the fields from an address ("rfc2217://[::1]:2000").
    void fill(const std::string& address);

private:
    QComboBox* recent_ = nullptr;
    QComboBox* protocol_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
};

}  // namespace rigwell
