/*
 * Runs the modal wait window with real timers and a port that stays silent, so a wait ends by its
 * timeout. Because runModal() blocks until then, the tests observe the window from inside its
 * event loop, through the onShown hook or a polling timer, and compare the values afterwards.
 */
#include "comm/ExchangeWait.h"
#include "comm/qt/CWaitWindow.h"
#include "platform/SystemClock.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QtTest>

using namespace rigwell;

namespace {

// A port with nothing to drain and nothing to read.
struct QuietPort : ExchangeWait::Port {
    bool transmitQueueEmpty() override { return true; }
    void readAvailable() override { ++reads; }
    // Counts the polls, which shows that the wait kept reading the port while the window was open.
    int reads = 0;
};

}  // namespace

class CWaitWindowTest : public QObject {
    Q_OBJECT
private slots:
    void placementIsCentredFiftyPixelsBelowTheTop()
    {
        // Horizontally (1344 - 300) / 2 = 522 is added to the left edge 288; vertically 108 + 50 =
        // 158, whatever the window's height.
        QCOMPARE(CWaitWindow::placement(QRect(288, 108, 1344, 756), QSize(300, 50)), QPoint(288 + 522, 158));
    }

    void showsOverTheMainWindowIgnoresEscapeAndEndsWithTheWait()
    {
        QMainWindow main;
        main.setGeometry(100, 80, 900, 600);
        main.show();
        SystemClock clock;
        CWaitWindow host(clock, [&main] { return &main; });
        QuietPort port;
        ExchangeWait wait(port, 500);

        bool stillOpenAfterEscape = false;
        QString text;
        QPoint position;
        int width = 0;
        QRect frame;
        bool frameless = false;
        // The values are copied out and compared later, since a failing QCOMPARE in here would
        // return from the lambda alone and the test would go on.
        host.onShown = [&](QDialog& window) {
            text = window.findChild<QLabel*>()->text();
            position = window.pos();
            width = window.width();
            frame = main.frameGeometry();
            frameless = window.windowFlags().testFlag(Qt::FramelessWindowHint);
            // Both ways of dismissing a dialog are tried, the key and a direct reject(); the wait
            // alone may end the window.
            QTest::keyClick(&window, Qt::Key_Escape);
            window.reject();
            stillOpenAfterEscape = window.isVisible() && QApplication::activeModalWidget() == &window;
        };
        QElapsedTimer elapsed;
        elapsed.start();
        host.runModal(wait);

        QCOMPARE(text, QStringLiteral("Communicating With Receiver..."));
        QVERIFY(frameless);
        QVERIFY(stillOpenAfterEscape);
        QCOMPARE(position.y(), frame.y() + 50);
        QCOMPARE(position.x(), frame.x() + (frame.width() - width) / 2);
        QVERIFY(wait.ended());
        QCOMPARE(wait.code(), ExchangeWait::kTimeoutCode);
        QVERIFY(port.reads > 0);
        // Half of the 500 given to the wait, a loose bound that leaves room for timer inaccuracy.
        QVERIFY(elapsed.elapsed() >= 250);
    }

    void showsThePagesMovedBehindItsText()
    {
        SystemClock clock;
        CWaitWindow host(clock, [] { return nullptr; });
        QuietPort port;
        ExchangeWait wait(port, 300);
        int polls = 0;
        // The first two polls return an empty text and the third returns "page 3 of 9", so
        // progress begins while the window is already open.
        host.progressText = [&] { return ++polls < 3 ? std::string() : "page " + std::to_string(polls) + " of 9"; };
        QString last;
        // Samples the label every 20 ms during the blocking call; the last sample is kept.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                last = window->findChild<QLabel*>()->text();
        });
        watch.start(20);
        host.runModal(wait);
        QVERIFY2(last.startsWith(QStringLiteral("Communicating With Receiver...  page ")), qPrintable(last));
        QVERIFY(last.endsWith(QStringLiteral(" of 9")));
    }
};

QTEST_MAIN(CWaitWindowTest)
#include "CWaitWindowTest.moc"
