/*
 * Builds the desktop program around one Parts object and runs it under Qt's event loop. Parts owns
 * the dialogs, post queue, clock, ports and help viewer, hands them to the MainFrame model as
 * services, and then puts a CMainFrame view on that model. runDesktopProgram() makes the
 * application first and a DesktopProgram second; run() calls start() and enters the loop only when
 * start() answers true. The callbacks given out capture the Parts object, so it must stay at one
 * address for its whole life.
 */
#include "shell/qt/DesktopProgram.h"

#include "shell/qt/PreparingWindow.h"

#include "comm/qt/CWaitWindow.h"
#include "controls/qt/QtModalDialogs.h"
#include "coordsys/qt/CSelectionWizard.h"
#include "platform/DesktopTextViewer.h"
#include "platform/LoadedDigest.h"
#include "platform/PosixFileSystem.h"
#include "platform/SerialPortDiscovery.h"
#include "platform/SystemClock.h"
#include "shell/MainFrame.h"
#include "shell/ProgramAntennas.h"
#include "shell/qt/CMainFrame.h"
#include "shell/qt/GuardedApplication.h"
#include "shell/qt/HelpWindow.h"
#include "shell/qt/ProgramIcon.h"
#include "shell/qt/QtDialogs.h"
#include "shell/qt/QtPostQueue.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <iostream>

namespace rigwell {

namespace {

// The help window, made when help is first asked for: most runs never show it, and its text
// browser is one of the larger parts of the desktop.
class HelpOnFirstUse final : public HelpViewer {
public:
    void showContents() override { window().showContents(); }
    void showTopic(std::uint32_t context) override { window().showTopic(context); }

private:
    // Made without a parent, so window_ is its only owner; later calls reuse the same window.
    HelpWindow& window()
    {
        if (!window_)
            window_ = std::make_unique<HelpWindow>();
        return *window_;
    }

    std::unique_ptr<HelpWindow> window_;
};

}  // namespace

// Members are built in the order of declaration and destroyed in reverse. wait is given clock, and
// model and frame are given the members above them, so those two stay last.
struct DesktopProgram::Parts {
    Parts(const CommandLineOptions& given, SettingsStore& settingsStore)
        : options(given),
          settings(settingsStore),
          dialogs([this] { return activeOwner(); }),
          modal([this] { return activeOwner(); }),
          wait(clock, [this] { return frame ? static_cast<QWidget*>(frame.get()) : nullptr; },
               [this] { return activeOwner(); })
    {
        // frame is still null while the model is being made, so a box shown at that point is owned
        // by the active modal widget, if there is one.
        MainFrameServices services{dialogs, settings, posts, ports, clock, wait, fileSystem, options};
        services.help = &help;
        services.modalDialogs = &modal;
        services.textViewer = &viewer;
        services.digest = &digest;
        services.selectionView = std::make_shared<QtSelectionView>();
        services.whilePreparing = [this](const std::string& text, const std::function<void()>& work) {
            runWithPreparingWindow(text, work, activeOwner());
        };
        services.antennas = &antennas;
        services.executablePath = QCoreApplication::applicationFilePath().toStdString();
        services.homeFolder = QDir::homePath().toStdString();
        services.folderExists = [](const std::string& folder) { return QFileInfo(QString::fromStdString(folder)).isDir(); };
        model = std::make_unique<MainFrame>(services);
        frame = std::make_unique<CMainFrame>(*model, &help);
        // Set last because it reads through model, which does not exist yet when wait is
        // initialised.
        wait.progressText = [this] { return model->communications().link.progress().pageText(); };
    }

    ~Parts()
    {
        // The window views let go before the models they show.
        frame.reset();
        model.reset();
    }

    // Null when there is neither a main window nor an open modal dialog; the box then has no
    // owner.
    QWidget* activeOwner() const
    {
        return frame ? frame->dialogOwner() : QApplication::activeModalWidget();
    }

    CommandLineOptions options;
    SettingsStore& settings;
    QtDialogs dialogs;
    QtPostQueue posts;
    SystemClock clock;
    SerialPortDiscovery ports;
    PosixFileSystem fileSystem;
    DesktopTextViewer viewer;
    LoadedDigest digest{std::cerr};
    LazyProgramAntennas antennas{settings};
    HelpOnFirstUse help;
    QtModalDialogs modal;
    CWaitWindow wait;
    std::unique_ptr<MainFrame> model;
    std::unique_ptr<CMainFrame> frame;
};

DesktopProgram::DesktopProgram(const CommandLineOptions& options, SettingsStore& settings)
    : parts_(std::make_unique<Parts>(options, settings))
{
}

// Defined here, where Parts is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
DesktopProgram::~DesktopProgram() = default;

MainFrame& DesktopProgram::model()
{
    return *parts_->model;
}

CMainFrame& DesktopProgram::mainWindow()
{
    return *parts_->frame;
}

bool DesktopProgram::start()
{
    Parts& p = *parts_;
    QApplication::setWindowIcon(programIcon());
    p.frame->setWindowIcon(programIcon());
    p.model->enumeratePorts();
    p.frame->rebuildPortMenu();
    // Placed before the dispatch, so that a window opened for the command line's file is centred
    // over where the main window will be.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        p.frame->placeOnDesktop(screen->geometry());
    p.model->dispatch();
    if (HelpWindow::helpFolder().isEmpty())
        p.dialogs.inform("This version of Rigwell may not have been properly installed.\nOnline help may not be available.",
                         MessageIcon::Warning);
    // The dispatch has returned by now; a batch run gets no visible main window and no event loop.
    if (p.options.anyBatchMode())
        return false;
    // With editOnly the frame stays hidden, yet the answer is still true, so the event loop runs.
    if (!p.options.editOnly)
        p.frame->show();
    return true;
}

int DesktopProgram::run()
{
    // Queued, because quit() has no effect before exec() has begun: a quit requested during
    // start() waits as an event until a loop handles it.
    QObject::connect(parts_->frame.get(), &CMainFrame::quitRequested, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!start())
        return 1;
    return QApplication::exec();
}

int runDesktopProgram(int& argc, char** argv, const CommandLineOptions& options, SettingsStore& settings)
{
    // Declared before program so that it is destroyed after it: widgets need a living
    // QApplication.
    GuardedApplication application(argc, argv, "rigwell", std::cerr);
    QApplication::setApplicationName(QStringLiteral("Rigwell"));
    QApplication::setOrganizationName(QStringLiteral("Veradyn"));
    // Qt would otherwise end the loop when the last visible window closes, which could happen
    // under editOnly with the main window hidden. The end comes through quitRequested instead.
    QApplication::setQuitOnLastWindowClosed(false);
    DesktopProgram program(options, settings);
    return program.run();
}

}  // namespace rigwell
