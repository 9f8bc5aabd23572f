#pragma once

#include <QDialog>

class QLabel;

namespace rigwell {

// Help > About...: program name, version with the build time, and the application file definition.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QString versionText() const;
    QString definitionText() const;

private:
    QLabel* version_;
    QLabel* definition_;
};

}  // namespace rigwell
