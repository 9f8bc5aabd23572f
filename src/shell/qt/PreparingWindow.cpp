#include "shell/qt/PreparingWindow.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <thread>

namespace rigwell {

namespace {

// Work shorter than this shows no window.
constexpr int kShowAfterMs = 250;
constexpr int kPollMs = 30;

}  // namespace

void runWithPreparingWindow(const std::string& text, const std::function<void()>& work, QWidget* owner)
{
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });

    QDialog window(owner);
    window.setWindowTitle(QStringLiteral("Rigwell"));
    window.setModal(true);
    window.setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QString::fromStdString(text), &window));
    auto* bar = new QProgressBar(&window);
    bar->setRange(0, 0);  // busy: how long seeding takes is not known
    bar->setAccessibleName(QString::fromStdString(text));
    layout->addWidget(bar);

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(kPollMs);
    QTimer::singleShot(kShowAfterMs, &window, [&] {
        if (!done)
            window.show();
    });
    // Painting and the window's own events go on; what the user types or clicks waits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    window.hide();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace rigwell
