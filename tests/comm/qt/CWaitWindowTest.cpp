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
    int reads = 0;
};

}  // namespace

class CWaitWindowTest : public QObject {
    Q_OBJECT
private slots:
    void placementIsCentredFiftyPixelsBelowTheTop()
    {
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
        host.onShown = [&](QDialog& window) {
            text = window.findChild<QLabel*>()->text();
            position = window.pos();
            width = window.width();
            frame = main.frameGeometry();
            frameless = window.windowFlags().testFlag(Qt::FramelessWindowHint);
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
        QVERIFY(elapsed.elapsed() >= 250);
    }
};

QTEST_MAIN(CWaitWindowTest)
#include "CWaitWindowTest.moc"
