#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace rigwell {

class PanelView;
class ResetReceiverDialog;

// Communications > Reset Receiver...: the model's panel in the generic view. "&Reset" asks, then the
// model connects, authenticates and sends the reset with the controls disabled; the dialog closes
// once the reset has ended (its outcome has been shown).
class CResetReceiverDialog : public QDialog {
    Q_OBJECT
public:
    CResetReceiverDialog(ResetReceiverDialog& model, QWidget* parent = nullptr);
    ~CResetReceiverDialog() override;

    QCheckBox* eraseRamBox() const;
    QCheckBox* eraseFilesBox() const;
    QPushButton* resetButton() const;
    QPushButton* cancelButton() const;

    void done(int result) override;

private:
    void resetClicked();

    ResetReceiverDialog& model_;
    PanelView* view_ = nullptr;
};

}  // namespace rigwell
