#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "appfile/FileFlows.h"
#include "comm/ReceiverStack.h"
#include "comm/RemoteFileDialog.h"
#include "coordsys/CoordinateSettings.h"
#include "coordsys/CoordinateSystemReportText.h"
#include "coordsys/CoordinateSystemServices.h"
#include "editor/PageRegistry.h"
#include "editor/ConfigurationFileWindow.h"
#include "editor/EditorOptions.h"
#include "editor/OpenMode.h"
#include "platform/LazyComponentFactory.h"
#include "receivers/ReceiverIdentity.h"
#include "shell/MainMenu.h"

#include <functional>
#include <memory>
#include <string>

namespace rigwell {

class AntennaLibrary;
class Clock;
class Dialogs;
class ExchangeWaitHost;
class FileSystem;
class HelpViewer;
class ModalDialogs;
class PostQueue;
class ReceiverOperations;
class ResetReceiverDialog;
class ResetReceiverTimer;
class ResponseDigest;
class SerialPortSystem;
class SettingsStore;
class TextViewer;
class WindowTransmitter;
struct CommandLineOptions;

// Where the main window goes on a desktop of the given size: left at 15 %, top at 10 %, width and
// height 70 %, each cut to a whole pixel.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    static WindowPlacement onDesktop(int desktopWidth, int desktopHeight);
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// What the main window works with. The references must outlive it.
struct MainFrameServices {
    Dialogs& dialogs;
    SettingsStore& settings;
    PostQueue& posts;
    SerialPortSystem& ports;
    Clock& clock;
    ExchangeWaitHost& waitHost;
    FileSystem& fileSystem;
    const CommandLineOptions& options;
    HelpViewer* help = nullptr;
    ModalDialogs* modalDialogs = nullptr;
    TextViewer* textViewer = nullptr;          // none: File > Report does nothing
    WindowTransmitter* transmitter = nullptr;  // none: the main window's own receiver operations
    ResponseDigest* digest = nullptr;          // MD5 of the authentication response; none: no response
    AntennaLibrary* antennas = nullptr;        // none: the antenna pages and report know no antennas
    std::string executablePath = {};
    std::string homeFolder = {};
    std::function<bool(const std::string& folder)> folderExists = {};
    // Shows the coordinate system selection wizard; none: Select reports that it cannot run.
    std::shared_ptr<cs::ICsSelectionView> selectionView = {};
    // Runs the first preparation of the coordinate system database with a wait window; none: as it is.
    std::function<void(const std::string& text, const std::function<void()>& work)> whilePreparing = {};
};

// The main window without its widgets: the program's one record set with its packet receiver, the
// receiver stack on the serial link, the configuration file window it owns (at most one), the enable rules of its menu
// commands, the port menu and the status bar text. The Qt CMainFrame renders it.
class MainFrame {
public:
    explicit MainFrame(MainFrameServices services);
    ~MainFrame();
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Fills the port slots (the system's ports, then those of --port and the settings).
    void enumeratePorts();

    // The start-up dispatch of the desktop: a file named on the command line opens in a window (the
    // program ends when it cannot be opened); otherwise /editonly opens a new "Any Receiver" file.
    void dispatch();

    bool isEnabled(MainCommand command) const { return MainMenu::enabled(command, window_ != nullptr); }

    // --- File ----------------------------------------------------------------------------------
    // The File > New entry of a device type (0: "Any Receiver", which gets no capabilities).
    bool newFile(int deviceType);
    bool openFile();
    // Close posts a close request to the window; the others act at once.
    void closeFile();
    bool saveFile();
    bool saveFileAs();
    void report();
    // Asks the open window whether it may close; answers whether the program may end.
    bool requestExit();

    // Opens a configuration file window and shows it when its file was opened. Answers whether a
    // window is shown.
    bool openConfigurationWindow(OpenMode mode, std::unique_ptr<ReceiverCapabilities> capabilities);
    // The open-fetched-file notification: the record set holds what Get File fetched.
    bool openFetchedFile() { return openConfigurationWindow(OpenMode::FromReceiver, nullptr); }

    ConfigurationFileWindow* configurationWindow() const { return window_.get(); }

    // --- Communications --------------------------------------------------------------------------
    void transmitFile();
    // A remote file dialog model in the mode, or nothing while its command is disabled. After a Get
    // it posts the open-fetched-file notification to this window.
    std::unique_ptr<RemoteFileDialog> remoteFileDialog(RemoteFileDialog::Mode mode);
    std::unique_ptr<ResetReceiverDialog> resetReceiverDialog(ResetReceiverTimer& timer);
    ReceiverOperations& receiverOperations() { return *operations_; }
    // Port > the item of the slot.
    void selectPort(int slot);
    // Before the Port submenu opens: the ports that came and went since it last did.
    void rescanPorts() { comms_.link.rescanPorts(); }
    // Port > Network Port...: lists the port, remembers it and makes it current; otherwise says why.
    bool addNetworkPort(const std::string& text);
    std::vector<std::string> networkPorts() const { return comms_.link.networkPorts(); }
    // "ttyUSB0:38400,n,8,1,n " for the current port; "(Bluetooth)" at the end in Bluetooth mode.
    std::string portStatusText() const;
    // The status bar pane; changes only on a port-changed notification.
    const std::string& statusText() const { return statusText_; }

    // --- What the views hear ---------------------------------------------------------------------
    // A configuration file window was shown, or is about to be destroyed (the view lets go first).
    std::function<void(ConfigurationFileWindow&)> onWindowShown;
    std::function<void(ConfigurationFileWindow&)> onWindowDestroying;
    // The enable rules may have changed.
    std::function<void()> onCommandsChanged;
    std::function<void()> onStatusChanged;
    // The main window is to close and the program to end.
    std::function<void()> onQuit;

    ApplicationFile& applicationFile() { return file_; }
    ReceiverIdentity& identity() { return identity_; }
    Communications& communications() { return comms_; }
    SerialLink& link() { return comms_.link; }
    Container& container() { return container_; }
    const CommandLineOptions& options() const { return services_.options; }
    CoordinateSettings& coordinateSettings() { return coordinateSettings_; }

private:
    void windowClosed(bool flag);
    void destroyWindow();
    void quit();
    void commandsChanged();

    MainFrameServices services_;
    const OpenFlowOptions openOptions_;
    const EditorOptions editorOptions_;
    // In the order of construction the program keeps: the record set with its packet receiver,
    // then the serial link.
    ApplicationFile file_;
    ReceiverIdentity identity_;
    Container container_;
    FileFlows flows_;
    ReceiverStack receivers_;
    Communications& comms_;
    // Outlives the configuration file window, which transmits through it.
    std::unique_ptr<ReceiverOperations> operations_;
    // The coordinate system components (loaded when a page or the report first needs one) and the
    // program's coordinate settings, before the pages that use them.
    LazyComponentFactory components_;
    CoordinateSettings coordinateSettings_;
    CoordinateSystemServices coordinateSystems_;
    ComponentCoordinateSystemReporter coordinateSystemReporter_;
    const PageRegistry pages_;
    std::unique_ptr<ConfigurationFileWindow> window_;
    std::string statusText_;
    // Posted notifications hold this weakly, so one that arrives after the frame is gone does nothing.
    std::shared_ptr<MainFrame*> self_;
};

}  // namespace rigwell
