/*
 * Blocks the caller in a modal window while a single-shot timer drives the exchange's wait. Each
 * tick advances the wait, refreshes the progress text, then either closes the window with the
 * wait's code or arms the timer for the next due time. The window, timer and lambdas live on
 * runModal's stack, so nothing outlasts the call.
 */
#include "comm/qt/CWaitWindow.h"

#include "base/Clock.h"
#include "comm/ExchangeWait.h"
#include "controls/qt/DialogUnits.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace rigwell {

namespace {

// Only the wait ends this window: Escape and close requests are ignored.
class WaitDialog : public QDialog {
public:
    using QDialog::QDialog;
    bool mayClose = false;

    void reject() override
    {
        if (mayClose)
            QDialog::reject();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Swallowed here because QDialog would turn Escape into reject().
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (!mayClose)
            event->ignore();
    }
};

}  // namespace

CWaitWindow::CWaitWindow(Clock& clock, std::function<QWidget*()> mainWindow, std::function<QWidget*()> owner)
    : clock_(clock), mainWindow_(std::move(mainWindow)), owner_(std::move(owner))
{
}

QPoint CWaitWindow::placement(const QRect& mainWindowFrame, const QSize& size)
{
    // A frame at x 100, 800 wide, and a window 300 wide give 100 + 500 / 2 = 350; a window wider
    // than the frame starts left of it.
    return {mainWindowFrame.x() + (mainWindowFrame.width() - size.width()) / 2,
            mainWindowFrame.y() + kOffsetBelowTop};
}

void CWaitWindow::runModal(ExchangeWait& wait)
{
    QWidget* mainWindow = mainWindow_ ? mainWindow_() : nullptr;
    // The main window stands in only when no owner function was given; one that returns nullptr
    // leaves the window without a parent.
    QWidget* owner = owner_ ? owner_() : mainWindow;
    WaitDialog window(owner, Qt::Dialog | Qt::FramelessWindowHint);
    window.setModal(true);
    window.setObjectName(QStringLiteral("waitWindow"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(&window);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    layout->addWidget(frame);
    auto* inner = new QVBoxLayout(frame);
    auto* label = new QLabel(QString::fromLatin1(kText), frame);
    label->setAlignment(Qt::AlignCenter);
    inner->addWidget(label);

    const DialogUnits units(window.font());
    window.setFixedSize(units.size(kWidthUnits, kHeightUnits));
    if (mainWindow != nullptr && mainWindow->isVisible())
        window.move(placement(mainWindow->frameGeometry(), window.size()));
    else if (owner != nullptr)
        window.move(placement(owner->frameGeometry(), window.size()));

    QTimer timer;
    timer.setSingleShot(true);
    auto schedule = [&] {
        // An overdue time becomes 0 and fires on the next turn of the loop. The cap keeps the
        // value within int: a due time 100 seconds away wakes after 60 and again after 40, so
        // tick() must accept early calls.
        const std::int64_t wait_ms = std::max<std::int64_t>(0, wait.nextDueMs() - clock_.nowMs());
        timer.start(static_cast<int>(std::min<std::int64_t>(wait_ms, 60'000)));
    };
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        wait.tick(clock_.nowMs());
        if (progressText) {
            const std::string pages = progressText();
            label->setText(pages.empty() ? QString::fromLatin1(kText)
                                         : QString::fromLatin1(kText) + QStringLiteral("  ") + QString::fromStdString(pages));
        }
        // Returning without scheduling ends the ticking, as the timer is single-shot.
        if (wait.ended()) {
            window.mayClose = true;
            window.done(wait.code());
            return;
        }
        schedule();
    });

    // Opened before scheduling, which reads the wait's next due time.
    wait.open(clock_.nowMs());
    schedule();
    // Delivered by the loop in exec(); if that is skipped, destroying the window drops the call.
    if (onShown)
        QTimer::singleShot(0, &window, [this, &window] { onShown(window); });
    if (!wait.ended())
        window.exec();
    timer.stop();
}

}  // namespace rigwell
