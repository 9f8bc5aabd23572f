/*
 * Runs the main window's commands and owns the single configuration window that may exist at a
 * time. The constructor wires the application file, file flows, receiver link and coordinate
 * systems together; dispatch(), newFile() and openFile() then lead to openConfigurationWindow(),
 * which hands those parts to a new window. Closing comes back through windowClosed() or
 * requestExit(), and both end in destroyWindow(). Callbacks that may arrive late hold a weak
 * reference to self_ and do nothing once the frame is going away. The surrounding program learns
 * of changes through the optional on... callbacks.
 */
#include "shell/MainFrame.h"

#include "base/Dialogs.h"
#include "base/PostQueue.h"
#include "base/TextHelpers.h"
#include "comm/ResetReceiverDialog.h"
#include "report/ApplicationFileReport.h"
#include "shell/CommandLineOptions.h"
#include "shell/ReceiverOperations.h"
#include "shell/StandardPages.h"

#include <iostream>
#include <utility>

namespace rigwell {

// Multiplying before dividing matters, since 15 / 100 alone would be 0. A desktop of 1366 x 768
// gives x 204, y 76, width 956 and height 537.
WindowPlacement WindowPlacement::onDesktop(int desktopWidth, int desktopHeight)
{
    // Integer arithmetic cuts towards zero, as the conversion to whole pixels does.
    return {desktopWidth * 15 / 100, desktopHeight * 10 / 100, desktopWidth * 70 / 100, desktopHeight * 70 / 100};
}

// Members are initialised in the order the class declares them, not in the order written here.
// Those used by later ones, such as receivers_ for comms_ or components_ for coordinateSystems_,
// must therefore stay declared before them.
MainFrame::MainFrame(MainFrameServices services)
    : services_(std::move(services)),
      openOptions_(services_.options.openFlow()),
      editorOptions_(services_.options.editor()),
      container_(file_, services_.dialogs, [this] { return services_.options.internalOnly; }),
      flows_(file_, container_, services_.dialogs, services_.fileSystem, openOptions_, identity_),
      receivers_({services_.ports, services_.clock, services_.dialogs, services_.settings, services_.posts,
                  services_.waitHost, identity_, container_, services_.digest}),
      comms_(receivers_.comm),
      components_(services_.settings, std::cerr),
      coordinateSystems_{components_, coordinateSettings_, services_.fileSystem, services_.help, services_.selectionView},
      coordinateSystemReporter_(components_, services_.dialogs),
      pages_(standardPageRegistry(services_.antennas, &coordinateSystems_)),
      self_(std::make_shared<MainFrame*>(this))
{
    coordinateSystems_.whilePreparing = services_.whilePreparing;
    // Made in the body, when the members it works on exist. It also serves as the transmitter for
    // configuration windows when the services bring none of their own.
    operations_ = std::make_unique<ReceiverOperations>(ReceiverOperations::Services{
        receivers_, file_, container_, services_.dialogs, services_.posts, services_.settings, services_.fileSystem});
    std::weak_ptr<MainFrame*> self = self_;
    // The port-changed notification is posted, so the status bar follows after the event that caused it.
    comms_.link.onPortChanged = [self, &posts = services_.posts] {
        posts.post([self] {
            // The queue may deliver this after the frame has gone. lock() fails once self_ is
            // destroyed, and the null test covers the time in which the destructor is still
            // running.
            if (auto frame = self.lock(); frame && *frame != nullptr) {
                (*frame)->statusText_ = (*frame)->portStatusText();
                if ((*frame)->onStatusChanged)
                    (*frame)->onStatusChanged();
            }
        });
    };
}

// The pointer in self_ is cleared first, so that anything triggered while the window is torn down
// finds no frame to call. The window goes here, while the members it was given still exist, and
// not at some point during their destruction.
MainFrame::~MainFrame()
{
    *self_ = nullptr;
    comms_.link.onPortChanged = nullptr;
    destroyWindow();
}

void MainFrame::enumeratePorts()
{
    PortEnumeration enumeration;
    enumeration.extraPorts = services_.options.ports;
    // Falling back to the first slot while the slots are filled is no port change for the user: the
    // status bar starts empty and changes only when a port is chosen or set later.
    auto portChanged = std::exchange(comms_.link.onPortChanged, nullptr);
    // The --port= devices are offered along with the ports found. The handler is put back only
    // after this call, so a port change during enumeration posts nothing.
    comms_.link.enumeratePorts(enumeration);
    comms_.link.onPortChanged = std::move(portChanged);
}

// Decides what opens at the start. A file named on the command line comes first, and /editonly
// opens a new file only when there is none left to open; otherwise no window appears.
void MainFrame::dispatch()
{
    if (!services_.options.inputFile.empty() && !flows_.inputFileUsed())
        openConfigurationWindow(OpenMode::FromFile, nullptr);
    else if (services_.options.editOnly)
        openConfigurationWindow(OpenMode::New, nullptr);
}

bool MainFrame::newFile(int deviceType)
{
    if (!isEnabled(MainCommand::FileNew))
        return false;
    std::unique_ptr<ReceiverCapabilities> capabilities;
    // Device type 0 leaves the capabilities null, so the window is opened without a type chosen
    // here.
    if (deviceType != 0)
        capabilities = makeCapabilities(static_cast<DeviceType>(deviceType),
                                        [this] { return services_.options.internalOnly; });
    return openConfigurationWindow(OpenMode::New, std::move(capabilities));
}

bool MainFrame::openFile()
{
    if (!isEnabled(MainCommand::FileOpen))
        return false;
    return openConfigurationWindow(OpenMode::FromFile, nullptr);
}

// Returns true only when a window is now open and shown. An existing window is never replaced: the
// call then returns false and changes nothing.
bool MainFrame::openConfigurationWindow(OpenMode mode, std::unique_ptr<ReceiverCapabilities> capabilities)
{
    if (window_)
        return false;
    // Read before the window is built, because the window works with flows_, and inputFileUsed()
    // may answer differently once the file has been opened.
    const bool fileNamedOnCommandLine =
        (!services_.options.inputFile.empty() && !flows_.inputFileUsed()) ||
        (services_.options.reportOnly && !services_.options.cfgFile.empty());

    ConfigurationWindowServices windowServices{file_,
                                               editorOptions_,
                                               services_.dialogs,
                                               services_.settings,
                                               services_.posts,
                                               flows_};
    windowServices.pages = &pages_;
    windowServices.initialiseCoordinateSettings = [this](const ReceiverCapabilities& fileCapabilities) {
        coordinateSettings_.fromCapabilities(fileCapabilities);
    };
    windowServices.help = services_.help;
    // A transmitter from the services takes precedence over the frame's own receiver operations.
    windowServices.transmitter = services_.transmitter ? services_.transmitter : operations_.get();
    windowServices.modalDialogs = services_.modalDialogs;
    windowServices.executablePath = services_.executablePath;
    windowServices.homeFolder = services_.homeFolder;
    windowServices.folderExists = services_.folderExists;
    std::weak_ptr<MainFrame*> self = self_;
    windowServices.windowClosed = [self](bool flag) {
        if (auto frame = self.lock(); frame && *frame != nullptr)
            (*frame)->windowClosed(flag);
    };

    // The constructor does the opening, and isOpened() tells how it went. With /CFGIn_BlobOut the
    // window is dropped unshown even after success, so the result is false there too.
    auto window = std::make_unique<ConfigurationFileWindow>(std::move(windowServices), mode, std::move(capabilities));
    if (!window->isOpened() || services_.options.cfgIn) {
        window.reset();
        // A file named on the command line that leaves no window ends the program. After a failed
        // or cancelled open from the menu the frame simply stays.
        if (mode == OpenMode::FromFile && fileNamedOnCommandLine)
            quit();
        return false;
    }
    // Stored before show() and the callbacks, so that code they run already finds the window in
    // the member.
    window_ = std::move(window);
    window_->show();
    if (onWindowShown)
        onWindowShown(*window_);
    commandsChanged();
    return true;
}

void MainFrame::closeFile()
{
    if (!window_)
        return;
    std::weak_ptr<MainFrame*> self = self_;
    // Closing is posted, so it happens after the current event. By then the window may already be
    // gone, which is why window_ is tested again on delivery.
    services_.posts.post([self] {
        if (auto frame = self.lock(); frame && *frame != nullptr && (*frame)->window_)
            (*frame)->window_->close();
    });
}

bool MainFrame::saveFile()
{
    return window_ && window_->save(false);
}

bool MainFrame::saveFileAs()
{
    return window_ && window_->save(true);
}

void MainFrame::report()
{
    if (!window_ || services_.textViewer == nullptr)
        return;
    // Brings the page being edited into the file first, since the report is made from file_. If
    // the page cannot be stored, no report is written.
    if (!window_->storeCurrentPage())
        return;
    // The report goes beside the window's file; a folder chosen in the report's Save dialog is the
    // report's own and leaves the window's location alone.
    FileLocation location = window_->location();
    ReportSettings settings;
    settings.programFolder = folderOf(services_.executablePath);
    settings.internalOnly = [this] { return services_.options.internalOnly; };
    ApplicationFileReport report(file_, location,
                                 {services_.dialogs, *services_.textViewer, &coordinateSystemReporter_, services_.antennas,
                                  &services_.fileSystem},
                                 std::move(settings));
    report.run();
}

// False means that the window refused to close and the exit is off. A window already closed is not
// asked again. On success the frame does not call quit(); ending the program is left to the
// caller.
bool MainFrame::requestExit()
{
    if (window_) {
        if (!window_->isClosed() && !window_->close())
            return false;
        destroyWindow();
        commandsChanged();
    }
    return true;
}

void MainFrame::transmitFile()
{
    if (window_)
        window_->transmit();
}

// Returns null when the matching command is disabled, so the caller must test the result. The
// dialog belongs to the caller and may outlive the frame, hence the guarded callback.
std::unique_ptr<RemoteFileDialog> MainFrame::remoteFileDialog(RemoteFileDialog::Mode mode)
{
    const MainCommand command = mode == RemoteFileDialog::Mode::Get        ? MainCommand::GetFile
                                : mode == RemoteFileDialog::Mode::Activate ? MainCommand::ActivateFile
                                                                           : MainCommand::DeleteFile;
    if (!isEnabled(command))
        return nullptr;
    auto dialog = operations_->remoteFileDialog(mode);
    std::weak_ptr<MainFrame*> self = self_;
    dialog->onFileFetched = [self] {
        if (auto frame = self.lock(); frame && *frame != nullptr)
            (*frame)->openFetchedFile();
    };
    return dialog;
}

std::unique_ptr<ResetReceiverDialog> MainFrame::resetReceiverDialog(ResetReceiverTimer& timer)
{
    return operations_->resetReceiverDialog(timer);
}

void MainFrame::selectPort(int slot)
{
    comms_.link.selectPort(slot);
}

bool MainFrame::addNetworkPort(const std::string& text)
{
    std::string error;
    if (comms_.link.addNetworkPort(text, error))
        return true;
    services_.dialogs.inform("Rigwell cannot use the network port \"" + text + "\": " + error + ".", MessageIcon::Warning);
    return false;
}

std::string MainFrame::portStatusText() const
{
    const SerialLink& link = comms_.link;
    const PortSlot& port = link.currentPort();
    // Raw TCP carries no line settings: the server's line is set at the server.
    std::string text = port.kind == PortKind::RawTcp
                           ? port.name + ": raw TCP, request first "
                           : MainMenu::portStatusText(link.currentPortName(), link.portSettings(link.currentSlot()).text(),
                                                      link.bluetoothMode());
    // The raw TCP text already ends in a blank, the other form may not, so a blank is added only
    // where needed: "rx1: raw TCP, request first (unplugged)".
    if (!port.available)
        text += std::string(text.back() == ' ' ? "" : " ") + "(unplugged)";
    return text;
}

// The window is removed and the commands are refreshed before quit(), so onQuit finds the frame
// without a window.
void MainFrame::windowClosed(bool flag)
{
    destroyWindow();
    commandsChanged();
    if (services_.options.editOnly || flag)
        quit();
}

void MainFrame::destroyWindow()
{
    if (!window_)
        return;
    // Called while the window is still whole and in its member, the last moment at which a
    // listener can let go of it.
    if (onWindowDestroying)
        onWindowDestroying(*window_);
    // The window is destroyed after it left the member, so that nothing it triggers finds it half gone.
    auto window = std::move(window_);
    window.reset();
}

// Only passes the request on; without an onQuit handler nothing happens, and the code after a call
// to quit() still runs.
void MainFrame::quit()
{
    if (onQuit)
        onQuit();
}

void MainFrame::commandsChanged()
{
    if (onCommandsChanged)
        onCommandsChanged();
}

}  // namespace rigwell
