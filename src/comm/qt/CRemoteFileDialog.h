#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace rigwell {

class HelpViewer;
class PanelView;
class RemoteFileDialog;

// Communications > Get File..., Activate File..., Delete File...: the model's panel in the generic
// view. The dialog stays hidden while the directory is fetched and shows only when the model has a
// list; after the action it waits for the model to come to rest and closes when the model does.
class CRemoteFileDialog : public QDialog {
    Q_OBJECT
public:
    CRemoteFileDialog(RemoteFileDialog& model, HelpViewer* help, QWidget* parent = nullptr);
    ~CRemoteFileDialog() override;

    // Fetches the directory while hidden; answers whether the dialog has something to show (it can
    // then be shown with exec()).
    bool openHidden();
    // openHidden, then the dialog until it closes.
    int run();

    // The view's widgets (for tests).
    QGroupBox* frame() const;
    QTreeWidget* list() const;
    QPushButton* actionButton() const;
    QPushButton* cancelButton() const;
    QPushButton* helpButton() const;

    void done(int result) override;

private:
    void actionClicked();
    void waitWhileWorking();

    RemoteFileDialog& model_;
    PanelView* view_ = nullptr;
};

}  // namespace rigwell
