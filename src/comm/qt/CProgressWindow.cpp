#include "comm/qt/CProgressWindow.h"

#include "comm/qt/CWaitWindow.h"
#include "controls/qt/DialogUnits.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace rigwell {

namespace {

// Repaints at most this often while the step advances.
constexpr qint64 kPaintIntervalMs = 40;
// How long begin() waits for the window system to show the window before the step starts.
constexpr int kExposeWaitMs = 300;

}  // namespace

CProgressWindow::CProgressWindow(std::function<QWidget*()> mainWindow, std::function<QWidget*()> owner)
    : mainWindow_(std::move(mainWindow)), owner_(std::move(owner))
{
}

CProgressWindow::~CProgressWindow()
{
    end();
}

void CProgressWindow::begin(const std::string& text)
{
    end();
    QWidget* mainWindow = mainWindow_ ? mainWindow_() : nullptr;
    QWidget* owner = owner_ ? owner_() : mainWindow;
    auto* window = new QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->setObjectName(QStringLiteral("progressWindow"));
    window->setWindowTitle(QString::fromStdString(text));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(window);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    layout->addWidget(frame);
    auto* inner = new QVBoxLayout(frame);
    label_ = new QLabel(QString::fromStdString(text), frame);
    label_->setAlignment(Qt::AlignCenter);
    inner->addWidget(label_);
    bar_ = new QProgressBar(frame);
    bar_->setRange(0, 0);  // busy until the step says how far it has come
    bar_->setTextVisible(false);
    bar_->setAccessibleName(QString::fromStdString(text));
    inner->addWidget(bar_);

    const DialogUnits units(window->font());
    // Wide enough for the whole text.
    QSize size = units.size(kWidthUnits, kHeightUnits);
    const int textWidth = label_->fontMetrics().horizontalAdvance(label_->text()) + 4 * inner->contentsMargins().left();
    size.setWidth(std::max(size.width(), textWidth));
    window->setFixedSize(size);
    if (mainWindow != nullptr && mainWindow->isVisible())
        window->move(CWaitWindow::placement(mainWindow->frameGeometry(), window->size()));
    else if (owner != nullptr && owner->isVisible())
        window->move(CWaitWindow::placement(owner->frameGeometry(), window->size()));
    window_ = window;
    window->show();

    // The step runs on this thread once begin() returns: the window must be on the screen first.
    QElapsedTimer waited;
    waited.start();
    while (window_ && window->windowHandle() != nullptr && !window->windowHandle()->isExposed() &&
           waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    if (window_ && onShown)
        onShown(*window);
    repaintNow();
}

void CProgressWindow::advance(std::size_t done, std::size_t total)
{
    if (!window_)
        return;
    if (total == 0) {
        bar_->setRange(0, 0);
    } else {
        // QProgressBar counts in int.
        const double scale = total > static_cast<std::size_t>(std::numeric_limits<int>::max())
                                 ? static_cast<double>(std::numeric_limits<int>::max()) / static_cast<double>(total)
                                 : 1.0;
        bar_->setRange(0, static_cast<int>(static_cast<double>(total) * scale));
        bar_->setValue(static_cast<int>(static_cast<double>(std::min(done, total)) * scale));
    }
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= kPaintIntervalMs)
        repaintNow();
}

void CProgressWindow::repaintNow()
{
    if (!window_)
        return;
    window_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePaint_.start();
}

void CProgressWindow::end()
{
    if (window_)
        window_->close();
    window_ = nullptr;
    label_ = nullptr;
    bar_ = nullptr;
}

}  // namespace rigwell
