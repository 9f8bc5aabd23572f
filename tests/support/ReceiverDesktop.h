#pragma once

// The main window model and its CMainFrame on one rigwell-rxsim pseudo-terminal, with scripted
// message boxes: the fixture of the receiver dialog tests.
#include "RxSimProcess.h"

#include "ScriptedDialogs.h"
#include "comm/ExchangeWaitLoop.h"
#include "comm/qt/CWaitWindow.h"
#include "platform/OpenSslDigest.h"
#include "platform/PosixFileSystem.h"
#include "platform/SerialPortDiscovery.h"
#include "platform/SystemClock.h"
#include "shell/CommandLineOptions.h"
#include "shell/MainFrame.h"
#include "base/SettingsStore.h"
#include "shell/qt/CMainFrame.h"
#include "shell/qt/QtPostQueue.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rigwell::test {

struct ReceiverDesktop {
    // Waits run without a window on a clock five times faster than real time, unless realTime:
    // then in the wait window on the machine's clock, whose event loop delivers the Qt timers that
    // must fire during a wait (the reset's completion timer).
    explicit ReceiverDesktop(std::vector<std::string> simOptions, bool realTime = false)
        : sim(std::move(simOptions)), clock(realTime ? 1.0 : 5.0),
          window(clock, [this] { return frame.get(); })
    {
        options.ports = {sim.path()};
        MainFrameServices services{dialogs, settings, posts, ports, clock,
                                   realTime ? static_cast<ExchangeWaitHost&>(window) : loop, disk, options};
        services.digest = &digest;
        model = std::make_unique<MainFrame>(services);
        frame = std::make_unique<CMainFrame>(*model, nullptr);
        frame->resize(800, 600);
        frame->show();  // as the program does: the editor shows with the main window
        model->enumeratePorts();
        frame->rebuildPortMenu();
    }

    ~ReceiverDesktop()
    {
        frame.reset();
        model.reset();
    }

    bool ready() const { return !sim.path().empty() && model->link().portsFound() == 1; }

    RxSimProcess sim;
    CommandLineOptions options;
    ScriptedDialogs dialogs;
    InMemorySettingsStore settings;
    QtPostQueue posts;
    SystemClock clock;
    ExchangeWaitLoop loop{clock};
    CWaitWindow window;
    SerialPortDiscovery ports{"/nonexistent/sys/class/tty"};
    PosixFileSystem disk;
    OpenSslDigest digest;
    std::unique_ptr<MainFrame> model;
    std::unique_ptr<CMainFrame> frame;
};

// Runs act on the first modal widget of type T that shows while run() runs (it is modal, so only a
// timer reaches it); answers whether it was found.
template <class T>
bool answerModal(const std::function<void()>& run, const std::function<void(T&)>& act)
{
    bool found = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget == nullptr || found)
            return;
        found = true;
        act(*widget);
    });
    poll.start(20);
    run();
    poll.stop();
    return found;
}

inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

}  // namespace rigwell::test
