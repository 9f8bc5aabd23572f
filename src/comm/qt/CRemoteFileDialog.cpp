#include "comm/qt/CRemoteFileDialog.h"
#include "comm/qt/WaitForState.h"

#include "comm/RemoteFileDialog.h"
#include "controls/qt/PanelView.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

namespace rigwell {

CRemoteFileDialog::CRemoteFileDialog(RemoteFileDialog& model, HelpViewer* help, QWidget* parent)
    : QDialog(parent), model_(model)
{
    model_.setHelpViewer(help);
    setWindowTitle(QString::fromLatin1(model_.captionText()));
    setObjectName(QStringLiteral("remoteFileDialog"));
    const ControlRect& rect = model_.panel().rect();
    view_ = new PanelView(model_.panel(), this, QSize(rect.width, rect.height));
    view_->move(0, 0);
    setFixedSize(view_->size());
    // Enter runs the action (while a line is selected); no other button takes it over.
    for (QPushButton* button : {actionButton(), cancelButton(), helpButton()})
        if (button != nullptr)
            button->setAutoDefault(false);
    // Run after the view has passed the click to the model.
    connect(actionButton(), &QPushButton::clicked, this, &CRemoteFileDialog::actionClicked);
    connect(cancelButton(), &QPushButton::clicked, this, [this] {
        if (model_.closed())
            done(QDialog::Rejected);
    });
}

CRemoteFileDialog::~CRemoteFileDialog()
{
    view_->detach();
    model_.setHelpViewer(nullptr);
}

QGroupBox* CRemoteFileDialog::frame() const
{
    return qobject_cast<QGroupBox*>(view_->widgetOf("frame"));
}

QTreeWidget* CRemoteFileDialog::list() const
{
    return qobject_cast<QTreeWidget*>(view_->widgetOf("files"));
}

QPushButton* CRemoteFileDialog::actionButton() const
{
    return qobject_cast<QPushButton*>(view_->widgetOf("action"));
}

QPushButton* CRemoteFileDialog::cancelButton() const
{
    return qobject_cast<QPushButton*>(view_->widgetOf("cancel"));
}

QPushButton* CRemoteFileDialog::helpButton() const
{
    return qobject_cast<QPushButton*>(view_->widgetOf("help"));
}

bool CRemoteFileDialog::openHidden()
{
    model_.open();
    waitWhileWorking();
    return model_.visible();
}

int CRemoteFileDialog::run()
{
    if (!openHidden())
        return QDialog::Rejected;
    return exec();
}

void CRemoteFileDialog::waitWhileWorking()
{
    // The model is back at rest once it shows its list again or has closed.
    waitWhileBusy(model_.onStateChanged, [this] { return model_.busy(); });
}

void CRemoteFileDialog::actionClicked()
{
    waitWhileWorking();
    if (model_.closed())
        done(model_.actionSucceeded() ? QDialog::Accepted : QDialog::Rejected);
}

void CRemoteFileDialog::done(int result)
{
    // Escape or the window's close button while a step runs: the step's own end decides.
    if (model_.state() == RemoteFileDialog::State::Working)
        return;
    if (!model_.closed())
        model_.cancel();
    QDialog::done(result);
}

}  // namespace rigwell
