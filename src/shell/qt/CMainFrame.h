#pragma once

#include "comm/RemoteFileDialog.h"
#include "shell/MainMenu.h"

#include <QMainWindow>
#include <map>
#include <memory>
#include <set>

class QActionGroup;
class QLabel;
class QMenu;

namespace rigwell {

class CConfigurationFileWindow;
class ConfigurationFileWindow;
class HelpViewer;
class MainFrame;

// The main window: the menu bar, an empty client pane and a one-pane status bar, bound to the
// MainFrame model. It owns the view of the configuration file window while one is open.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(MainFrame& model, HelpViewer* help, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Fills the Port submenu from the model's port slots (after enumeratePorts).
    void rebuildPortMenu();
    // Sets every command's enabled state from the model's rules.
    void refreshCommands();
    // Left 15 %, top 10 %, 70 % of the desktop's width and height.
    void placeOnDesktop(const QRect& desktop);

    QAction* action(MainCommand command) const;
    QMenu* portMenu() const { return portMenu_; }
    // The File > New action of a device type, or nullptr.
    QAction* newAction(int deviceType) const;
    CConfigurationFileWindow* configurationWindowView() const { return windowView_; }
    // The window that owns the next message box, file dialog or wait window: the modal window on
    // show, else the configuration file window while it is open, else the main window. A box owned
    // by the main window would raise it over the editor.
    QWidget* dialogOwner() const;
    // Brings the configuration file window, if one is open, to the front.
    void raiseConfigurationWindow();
    QString statusText() const;

signals:
    // The program is to end (Exit, or the configuration file window closed under /editonly).
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    QAction* addCommand(QMenu* menu, const char* text, MainCommand command, void (CMainFrame::*slot)());
    void windowShown(ConfigurationFileWindow& window);
    void windowDestroying();
    void showReceiverDetails();
    void showRemoteFileDialog(RemoteFileDialog::Mode mode);
    void showResetReceiver();
    void showAbout();
    void showContents();
    void updatePortChecks();
    void chooseNetworkPort();

    void fileOpen();
    void fileClose();
    void fileSave();
    void fileSaveAs();
    void fileReport();
    void fileExit();
    void transmit();
    void receiverDetails() { showReceiverDetails(); }
    void getFile() { showRemoteFileDialog(RemoteFileDialog::Mode::Get); }
    void activateFile() { showRemoteFileDialog(RemoteFileDialog::Mode::Activate); }
    void deleteFile() { showRemoteFileDialog(RemoteFileDialog::Mode::Delete); }
    void resetReceiver() { showResetReceiver(); }
    void helpContents() { showContents(); }
    void helpAbout() { showAbout(); }

    MainFrame& model_;
    HelpViewer* help_;
    QMenu* newMenu_ = nullptr;
    QMenu* portMenu_ = nullptr;
    QActionGroup* portGroup_ = nullptr;
    QAction* networkSeparator_ = nullptr;
    QAction* networkPort_ = nullptr;
    QLabel* status_ = nullptr;
    std::map<MainCommand, QAction*> actions_;
    std::map<int, QAction*> newActions_;
    std::set<MainCommand> unavailable_;
    CConfigurationFileWindow* windowView_ = nullptr;
    bool closing_ = false;
};

}  // namespace rigwell
