#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QTreeWidget;

namespace rigwell {

class HelpViewer;
class RemoteFileDialog;

// Communications > Get File..., Activate File..., Delete File...: the receiver's directory in a
// list with the headings "Filename", "Size", "Date" and "Time" (columns at the tab stops 60, 89 and
// 110 dialog units), inside the frame "<product> Directory". The dialog stays hidden while the
// directory is fetched and shows only when the model has a list; the action button is enabled only
// while a line is selected. It renders the model after every step and closes when the model does.
class CRemoteFileDialog : public QDialog {
    Q_OBJECT
public:
    CRemoteFileDialog(RemoteFileDialog& model, HelpViewer* help, QWidget* parent = nullptr);

    // Fetches the directory while hidden; answers whether the dialog has something to show (it is
    // then filled and can be shown with exec()).
    bool openHidden();
    // openHidden, then the dialog until it closes.
    int run();

    QGroupBox* frame() const { return frame_; }
    QTreeWidget* list() const { return list_; }
    QPushButton* actionButton() const { return action_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return helpButton_; }
    // Shows the model's title, lines, selection, focus and the action button's state.
    void render();

    void done(int result) override;

private:
    void selectionChanged();
    void actionClicked();
    void waitWhileWorking();
    void fitColumns();

    RemoteFileDialog& model_;
    HelpViewer* help_;
    QGroupBox* frame_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* action_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    bool rendering_ = false;
};

}  // namespace rigwell
