#include "controls/qt/QtModalDialogs.h"

#include "controls/PageDialog.h"
#include "controls/qt/PanelView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

namespace rigwell {

namespace {

// Escape and the close box cancel the model, so that it writes nothing back.
class PageDialogWindow : public QDialog {
public:
    PageDialogWindow(PageDialog& model, QWidget* parent) : QDialog(parent), model_(model) {}

    void reject() override
    {
        if (!model_.hasEnded())
            model_.cancel();
        QDialog::reject();
    }

private:
    PageDialog& model_;
};

}  // namespace

void QtModalDialogs::run(PageDialog& dialog)
{
    PageDialogWindow window(dialog, parent_ ? parent_() : QApplication::activeWindow());
    window.setWindowTitle(QString::fromStdString(dialog.caption()));
    const ControlRect& rect = dialog.panel().rect();
    auto* view = new PanelView(dialog.panel(), &window, QSize(rect.width, rect.height));
    view->move(0, 0);
    window.setFixedSize(view->size());
    // The control the dialog gave the focus while it opened has it when the window shows.
    if (const Control* focused = dialog.panel().focused())
        if (QWidget* widget = view->widgetOf(focused->id()))
            widget->setFocus(Qt::OtherFocusReason);
    for (const char* id : {"ok", "cancel"}) {
        if (auto* button = qobject_cast<QAbstractButton*>(view->widgetOf(id)))
            // Runs after the view has passed the click to the model; a failed OK leaves it open.
            QObject::connect(button, &QAbstractButton::clicked, &window, [&window, &dialog] {
                if (dialog.hasEnded())
                    window.done(dialog.wasAccepted() ? QDialog::Accepted : QDialog::Rejected);
            });
    }
    if (onShown)
        onShown(window, dialog);
    if (!dialog.hasEnded())
        window.exec();
    if (!dialog.hasEnded())
        dialog.cancel();
    view->detach();
}

}  // namespace rigwell
