#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace rigwell {

class ResetReceiverDialog;

// Communications > Reset Receiver...: "Reset Receiver and:" with "Erase &Battery-Backed RAM" and
// "Erase &File System" (both clear at first), "&Reset" (default) and "Cancel". "&Reset" asks, then
// the model connects, authenticates and sends the reset with the controls disabled; the dialog closes
// once the reset has ended (its outcome has been shown).
class CResetReceiverDialog : public QDialog {
    Q_OBJECT
public:
    CResetReceiverDialog(ResetReceiverDialog& model, QWidget* parent = nullptr);

    QCheckBox* eraseRamBox() const { return eraseRam_; }
    QCheckBox* eraseFilesBox() const { return eraseFiles_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* cancelButton() const { return cancel_; }

    void done(int result) override;

private:
    void resetClicked();
    void setControlsEnabled(bool enabled);

    ResetReceiverDialog& model_;
    QGroupBox* frame_ = nullptr;
    QCheckBox* eraseRam_ = nullptr;
    QCheckBox* eraseFiles_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace rigwell
