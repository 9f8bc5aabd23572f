#pragma once

#include "comm/ExchangeWaitHost.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace rigwell {

class Clock;

// The wait window "Communicating With Receiver...": modal, no title bar, a thin border, 138 x 23
// dialog units, centred over the main window with its top 50 pixels below the main window's top.
// Escape does not close it. Its timer ticks the exchange's wait on the program's clock until the
// wait has ended.
class CWaitWindow : public ExchangeWaitHost {
public:
    static constexpr int kWidthUnits = 138;
    static constexpr int kHeightUnits = 23;
    static constexpr int kOffsetBelowTop = 50;
    static constexpr const char* kText = "Communicating With Receiver...";

    // mainWindow gives the window the wait window is placed over (may give nullptr); owner the window
    // that owns it, the one whose operation it waits for (empty: the main window).
    CWaitWindow(Clock& clock, std::function<QWidget*()> mainWindow, std::function<QWidget*()> owner = {});

    void runModal(ExchangeWait& wait) override;

    // Horizontally centred over the main window's frame, the top 50 pixels below its top edge.
    static QPoint placement(const QRect& mainWindowFrame, const QSize& size);

    // Called once the window shows (tests look at it, screenshots take it).
    std::function<void(QDialog& window)> onShown;
    // The pages moved so far ("page 3 of 12"), shown behind the text while a file is transferred.
    std::function<std::string()> progressText;

private:
    Clock& clock_;
    std::function<QWidget*()> mainWindow_;
    std::function<QWidget*()> owner_;
};

}  // namespace rigwell
