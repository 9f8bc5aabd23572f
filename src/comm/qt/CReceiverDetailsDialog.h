#pragma once

#include <QDialog>

namespace rigwell {

class PanelView;
class ReceiverDetails;

// Communications > Receiver Details...: connects while hidden and shows the model's panel in the
// generic view once the receiver has identified itself. Any failure has been reported and shows
// nothing.
class CReceiverDetailsDialog : public QDialog {
    Q_OBJECT
public:
    enum Value { Type, Firmware, Boot, Output, Input, Protocols, ValueCount };

    CReceiverDetailsDialog(ReceiverDetails& model, QWidget* parent = nullptr);
    ~CReceiverDetailsDialog() override;

    // Connects; answers whether the receiver identified itself (the dialog is then filled and can
    // be shown with exec()).
    bool connectHidden();
    // connectHidden, then the dialog until OK; closing closes the port.
    void run();

    QString value(Value value) const;
    // Shows the model's values (empty while no receiver is identified).
    void fill();

    void done(int result) override;

private:
    ReceiverDetails& model_;
    PanelView* view_ = nullptr;
};

}  // namespace rigwell
