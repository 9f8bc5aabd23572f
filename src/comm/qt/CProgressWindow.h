#pragma once

#include "base/ProgressNotice.h"

#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <string>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace rigwell {

// A wait window with a progress bar for a long step that runs on the user-interface thread (the
// coordinate system database prepared on first use): modal, no title bar, a thin border, placed as
// the wait window is. While it is open the step's progress repaints it; user input waits until it
// has closed.
class CProgressWindow : public ProgressNotice {
public:
    static constexpr int kWidthUnits = 180;
    static constexpr int kHeightUnits = 34;

    // mainWindow gives the window it is placed over (may give nullptr); owner the window that owns it
    // (empty: the main window).
    CProgressWindow(std::function<QWidget*()> mainWindow, std::function<QWidget*()> owner = {});
    ~CProgressWindow() override;
    CProgressWindow(const CProgressWindow&) = delete;
    CProgressWindow& operator=(const CProgressWindow&) = delete;

    void begin(const std::string& text) override;
    void advance(std::size_t done, std::size_t total) override;
    void end() override;

    // The window while it is open (tests look at it); nullptr otherwise.
    QDialog* window() const { return window_; }
    // Called once the window shows.
    std::function<void(QDialog& window)> onShown;

private:
    void repaintNow();

    std::function<QWidget*()> mainWindow_;
    std::function<QWidget*()> owner_;
    QPointer<QDialog> window_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QElapsedTimer sincePaint_;
};

}  // namespace rigwell
