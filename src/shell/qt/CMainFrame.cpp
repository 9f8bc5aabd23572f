/*
 * Binds the menus, status bar and editor view of the main window to the MainFrame model. Menu
 * actions call the model or open a modal dialog; the model answers through callbacks set in the
 * constructor, which update the command states, the status text and the view. The model decides
 * what is enabled and which port is current, and the menus are refreshed from it. The view in
 * windowView_ is made when the model shows a window and dropped when that window is destroyed.
 * Closing may start with the user or with the model, and closing_ keeps the two routes from
 * signalling quitRequested twice.
 */
#include "shell/qt/CMainFrame.h"

#include "base/Dialogs.h"
#include "base/HelpViewer.h"
#include "comm/ReceiverDetails.h"
#include "comm/ResetReceiverDialog.h"
#include "comm/qt/CReceiverDetailsDialog.h"
#include "comm/qt/CRemoteFileDialog.h"
#include "comm/qt/CResetReceiverDialog.h"
#include "comm/qt/QtResetReceiverTimer.h"
#include "editor/qt/CConfigurationFileWindow.h"
#include "shell/CommandLineOptions.h"
#include "shell/MainFrame.h"
#include "shell/qt/AboutBox.h"
#include "shell/qt/CNetworkPortDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <set>

namespace rigwell {

CMainFrame::CMainFrame(MainFrame& model, HelpViewer* help, QWidget* parent)
    : QMainWindow(parent), model_(model), help_(help)
{
    setWindowTitle(QString::fromLatin1(kMainWindowTitle));
    setObjectName(QStringLiteral("mainFrame"));

    // The client pane paints nothing: window colour, sunken edge, arrow cursor.
    auto* pane = new QFrame(this);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setAutoFillBackground(true);
    pane->setBackgroundRole(QPalette::Base);
    pane->setCursor(Qt::ArrowCursor);
    setCentralWidget(pane);

    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    status_->setObjectName(QStringLiteral("statusPane"));
    statusBar()->addWidget(status_, 1);

    buildMenus();

    // Each of these callbacks captures this, so the destructor has to clear them: the model is
    // only referenced here and may outlive the window.
    model_.onWindowShown = [this](ConfigurationFileWindow& window) { windowShown(window); };
    model_.onWindowDestroying = [this](ConfigurationFileWindow&) { windowDestroying(); };
    model_.onCommandsChanged = [this] { refreshCommands(); };
    model_.onStatusChanged = [this] { status_->setText(QString::fromStdString(model_.statusText())); };
    model_.onQuit = [this] {
        // Queued, so the window that asked has finished its own event first.
        QTimer::singleShot(0, this, [this] {
            // Set before close(), so that closeEvent neither asks the model again nor emits
            // quitRequested; the signal is therefore emitted here.
            closing_ = true;
            close();
            emit quitRequested();
        });
    };
    // The callbacks report changes only, so the initial states are fetched once, after the menus
    // exist.
    refreshCommands();
}

CMainFrame::~CMainFrame()
{
    // The view goes first, while the model's window can still be detached from it.
    windowDestroying();
    model_.onWindowShown = nullptr;
    model_.onWindowDestroying = nullptr;
    model_.onCommandsChanged = nullptr;
    model_.onStatusChanged = nullptr;
    model_.onQuit = nullptr;
}

// Registers the action under its command, so that refreshCommands and action() find it. A command
// without a slot goes into unavailable_ and stays disabled whatever the model says.
QAction* CMainFrame::addCommand(QMenu* menu, const char* text, MainCommand command, void (CMainFrame::*slot)())
{
    QAction* action = menu->addAction(QString::fromLatin1(text));
    actions_[command] = action;
    if (slot != nullptr)
        connect(action, &QAction::triggered, this, slot);
    else
        unavailable_.insert(command);
    return action;
}

void CMainFrame::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    newMenu_ = file->addMenu(QStringLiteral("&New"));
    std::map<std::string, QMenu*> groups;
    for (const NewMenuEntry& entry : MainMenu::newEntries()) {
        QMenu* into = newMenu_;
        if (!entry.group.empty()) {
            // A reference into the map, so the submenu made for the first entry of a group is
            // stored and later entries of that group join it.
            auto& group = groups[entry.group];
            if (group == nullptr)
                group = newMenu_->addMenu(QString::fromStdString(entry.group));
            into = group;
        }
        if (entry.separatorBefore)
            into->addSeparator();
        QAction* action = into->addAction(QString::fromStdString(entry.label));
        // Copied, because the lambda runs long after the loop variable has gone.
        const int deviceType = entry.deviceType;
        newActions_[deviceType] = action;
        connect(action, &QAction::triggered, this, [this, deviceType] { model_.newFile(deviceType); });
    }
    // The submenu's own action stands for the command, so disabling FileNew greys the whole
    // submenu.
    actions_[MainCommand::FileNew] = newMenu_->menuAction();
    addCommand(file, "&Open...", MainCommand::FileOpen, &CMainFrame::fileOpen);
    addCommand(file, "&Close", MainCommand::FileClose, &CMainFrame::fileClose);
    addCommand(file, "&Save", MainCommand::FileSave, &CMainFrame::fileSave);
    addCommand(file, "Save &As...", MainCommand::FileSaveAs, &CMainFrame::fileSaveAs);
    file->addSeparator();
    addCommand(file, "&Report...", MainCommand::FileReport, &CMainFrame::fileReport);
    file->addSeparator();
    addCommand(file, "E&xit", MainCommand::FileExit, &CMainFrame::fileExit);

    QMenu* comm = menuBar()->addMenu(QStringLiteral("Co&mmunications"));
    addCommand(comm, "&Get File...", MainCommand::GetFile, &CMainFrame::getFile);
    addCommand(comm, "&Transmit File", MainCommand::TransmitFile, &CMainFrame::transmit);
    addCommand(comm, "&Activate File...", MainCommand::ActivateFile, &CMainFrame::activateFile);
    addCommand(comm, "&Delete File...", MainCommand::DeleteFile, &CMainFrame::deleteFile);
    comm->addSeparator();
    addCommand(comm, "Recei&ver Details...", MainCommand::ReceiverDetails, &CMainFrame::receiverDetails);
    addCommand(comm, "&Reset Receiver...", MainCommand::ResetReceiver, &CMainFrame::resetReceiver);
    comm->addSeparator();
    portMenu_ = comm->addMenu(QStringLiteral("&Port"));
    actions_[MainCommand::Port] = portMenu_->menuAction();
    portGroup_ = new QActionGroup(this);
    portGroup_->setExclusive(true);
    // The ports present now: a device plugged in or pulled out since the menu last opened shows.
    connect(portMenu_, &QMenu::aboutToShow, this, [this] {
        model_.rescanPorts();
        rebuildPortMenu();
    });
    // Marks the end of the port list: rebuildPortMenu inserts each port before this separator,
    // which keeps Network Port at the bottom.
    networkSeparator_ = portMenu_->addSeparator();
    networkPort_ = portMenu_->addAction(QStringLiteral("&Network Port..."));
    networkPort_->setObjectName(QStringLiteral("networkPort"));
    connect(networkPort_, &QAction::triggered, this, &CMainFrame::chooseNetworkPort);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    addCommand(help, "&Contents", MainCommand::HelpContents, &CMainFrame::helpContents);
    help->addSeparator();
    addCommand(help, "&About...", MainCommand::HelpAbout, &CMainFrame::helpAbout);
    // The states are also fetched as a menu opens, in case something changed without
    // onCommandsChanged being called.
    connect(file, &QMenu::aboutToShow, this, &CMainFrame::refreshCommands);
    connect(comm, &QMenu::aboutToShow, this, &CMainFrame::refreshCommands);
}

void CMainFrame::rebuildPortMenu()
{
    // actions() returns a copy of the list, so actions can be removed from the group and deleted
    // inside the loop.
    for (QAction* action : portGroup_->actions()) {
        portGroup_->removeAction(action);
        portMenu_->removeAction(action);
        delete action;
    }
    const SerialLink& link = model_.link();
    // Bounded by both the ports found and the slots the link has, so slot() isn't asked for an
    // index past the table.
    for (int slot = 0; slot < link.portsFound() && slot < SerialLink::kSlotCount; ++slot) {
        auto* action = new QAction(QString::fromStdString(MainMenu::portItemText(link.slot(slot))), portMenu_);
        // Inserting before the same separator each time keeps the ports in slot order, 0 at the
        // top.
        portMenu_->insertAction(networkSeparator_, action);
        action->setCheckable(true);
        // updatePortChecks compares this number with the link's current slot.
        action->setData(slot);
        portGroup_->addAction(action);
        connect(action, &QAction::triggered, this, [this, slot] {
            model_.selectPort(slot);
            // The click has already moved the check mark; setting it again from the model shows
            // the port that is really current, should the model have kept the old one.
            updatePortChecks();
        });
    }
    updatePortChecks();
}

void CMainFrame::chooseNetworkPort()
{
    CNetworkPortDialog dialog(model_.networkPorts(), dialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The menu is rebuilt only when the model reports the address as added; otherwise the list
    // stands as it is.
    if (model_.addNetworkPort(dialog.address()))
        rebuildPortMenu();
}

void CMainFrame::updatePortChecks()
{
    const int current = model_.link().currentSlot();
    for (QAction* action : portGroup_->actions())
        action->setChecked(action->data().toInt() == current);
}

void CMainFrame::refreshCommands()
{
    for (auto& [command, action] : actions_)
        action->setEnabled(model_.isEnabled(command));
    // A receiver operation whose dialog this build does not have stays greyed.
    for (MainCommand command : unavailable_)
        actions_[command]->setEnabled(false);
}

QAction* CMainFrame::action(MainCommand command) const
{
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* CMainFrame::newAction(int deviceType) const
{
    auto it = newActions_.find(deviceType);
    return it == newActions_.end() ? nullptr : it->second;
}

QString CMainFrame::statusText() const
{
    return status_->text();
}

void CMainFrame::placeOnDesktop(const QRect& desktop)
{
    const WindowPlacement place = WindowPlacement::onDesktop(desktop.width(), desktop.height());
    // The placement is relative to the desktop rectangle, so its origin is added: an x of 150 on a
    // screen that starts at 1920 becomes 2070.
    setGeometry(desktop.x() + place.x, desktop.y() + place.y, place.width, place.height);
}

void CMainFrame::windowShown(ConfigurationFileWindow& window)
{
    // Only one view is held, so one left from an earlier window is dropped before its pointer is
    // overwritten.
    windowDestroying();
    windowView_ = new CConfigurationFileWindow(window, this);
    // Closing must not delete the view, or windowView_ would dangle; windowDestroying deletes it.
    windowView_->setAttribute(Qt::WA_DeleteOnClose, false);
    // An owned window of the main window (WM_TRANSIENT_FOR on X11), so that the window manager keeps
    // it over the main window. Qt writes that property for dialog windows only: the editor is a
    // modeless dialog of the main window. A window opened at start comes before the main window is
    // shown, so the main window's native window is made here. Under /editonly there is no main
    // window to own it.
    if (!model_.options().editOnly) {
        windowView_->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // winId() creates the native window. Without both calls windowHandle() could still be null
        // for a widget that hasn't been shown, and there would be nothing to link.
        winId();
        windowView_->winId();
        windowView_->windowHandle()->setTransientParent(windowHandle());
    }
    const QRect over = geometry();
    QPoint topLeft = over.center() - QPoint(windowView_->width() / 2, windowView_->height() / 2);
    // Centred over the main window, but never starting left of it or above it. An editor 1000 wide
    // over a main window 800 wide at x 100 gets 499 - 500 = -1, which is raised to 100.
    windowView_->move(std::max(topLeft.x(), over.x()), std::max(topLeft.y(), over.y()));
    // A window manager takes an owned window for one only when its owner is on screen as it maps
    // it: a window opened at start waits for the main window (see showEvent).
    if (isVisible() || model_.options().editOnly) {
        windowView_->show();
        raiseConfigurationWindow();
    }
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Queued, so that the main window is mapped before the window it owns.
    QTimer::singleShot(0, this, [this] {
        // Everything is tested again because this runs later: the view may have been dropped or
        // shown, or the main window hidden, since the event was queued.
        if (windowView_ != nullptr && !windowView_->isVisible() && isVisible()) {
            windowView_->show();
            raiseConfigurationWindow();
        }
    });
}

void CMainFrame::raiseConfigurationWindow()
{
    if (windowView_ == nullptr)
        return;
    // raise() changes only the stacking order; activateWindow() asks for the keyboard focus as
    // well.
    windowView_->raise();
    windowView_->activateWindow();
}

QWidget* CMainFrame::dialogOwner() const
{
    // A modal window comes first, so that a box opened from within a dialog belongs to that dialog
    // and not to a window it blocks.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (windowView_ != nullptr && windowView_->isVisible())
        return windowView_;
    // The method is const, but a Qt parent has to be a mutable widget.
    return const_cast<CMainFrame*>(this);
}

void CMainFrame::windowDestroying()
{
    if (windowView_ == nullptr)
        return;
    // deleteLater() leaves the view alive until the event loop gets to it, so a call made from the
    // view's own event doesn't destroy it midway. Until then it must neither use the model's
    // window nor be seen, hence detach and hide first. Clearing the pointer makes a second call do
    // nothing.
    windowView_->detach();
    windowView_->hide();
    windowView_->deleteLater();
    windowView_ = nullptr;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // With closing_ set the decision has been made already; otherwise the model may refuse, and
    // ignoring the event keeps the window open.
    if (!closing_ && !model_.requestExit()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!closing_) {
        closing_ = true;
        emit quitRequested();
    }
}

void CMainFrame::fileOpen()
{
    model_.openFile();
}

void CMainFrame::fileClose()
{
    model_.closeFile();
}

void CMainFrame::fileSave()
{
    model_.saveFile();
}

void CMainFrame::fileSaveAs()
{
    model_.saveFileAs();
}

void CMainFrame::fileReport()
{
    model_.report();
}

void CMainFrame::fileExit()
{
    // close() leads to closeEvent, where the model can still refuse the exit.
    if (model_.isEnabled(MainCommand::FileExit))
        close();
}

void CMainFrame::transmit()
{
    model_.transmitFile();
}

void CMainFrame::showReceiverDetails()
{
    // Declared before the dialog that refers to it, so it is destroyed after the dialog.
    ReceiverDetails details(model_.link(), model_.communications().connector, model_.identity());
    CReceiverDetailsDialog dialog(details, dialogOwner());
    dialog.run();
}

void CMainFrame::showRemoteFileDialog(RemoteFileDialog::Mode mode)
{
    auto dialogModel = model_.remoteFileDialog(mode);
    // Without a dialog model there is nothing to show, and the command ends quietly.
    if (!dialogModel)
        return;
    // After a Get the model has posted the open-fetched-file notification: the window opens once
    // the dialog has gone.
    CRemoteFileDialog dialog(*dialogModel, help_, dialogOwner());
    dialog.run();
}

void CMainFrame::showResetReceiver()
{
    // The timer is handed to the dialog model and so is declared first: locals are destroyed in
    // reverse order, the dialog, then its model, then the timer.
    QtResetReceiverTimer timer;
    auto dialogModel = model_.resetReceiverDialog(timer);
    CResetReceiverDialog dialog(*dialogModel, dialogOwner());
    dialog.exec();
}

void CMainFrame::showAbout()
{
    AboutBox about(dialogOwner());
    about.exec();
}

void CMainFrame::showContents()
{
    // The window can be created without a help viewer; Contents then does nothing.
    if (help_ != nullptr)
        help_->showContents();
}

}  // namespace rigwell
