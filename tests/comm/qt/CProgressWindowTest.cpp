/*
 * Opens a CProgressWindow over a plain main window and follows it from begin() through advance()
 * to end(), checking the dialog's label and bar on the way.
 */
#include "comm/qt/CProgressWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <QtTest>

using namespace rigwell;

class CProgressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheTextAndHowFarTheStepHasComeUntilItEnds()
    {
        QWidget main;
        main.resize(600, 400);
        main.show();
        CProgressWindow notice([&main] { return &main; });
        const std::string text = "Preparing the coordinate system database for first use...";
        int shown = 0;
        // Runs inside begin(), so the dialog must already be visible and modal at this point; the
        // count shows that it runs once.
        notice.onShown = [&](QDialog& window) {
            ++shown;
            QVERIFY(window.isVisible());
            QVERIFY(window.isModal());
        };
        notice.begin(text);
        QCOMPARE(shown, 1);
        QDialog* window = notice.window();
        QVERIFY(window != nullptr);
        auto* label = window->findChild<QLabel*>();
        auto* bar = window->findChild<QProgressBar*>();
        QVERIFY(label != nullptr && bar != nullptr);
        QCOMPARE(label->text(), QString::fromStdString(text));
        // The whole text fits.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        QCOMPARE(bar->maximum(), 0);  // busy until told how far

        notice.advance(250, 1000);
        QCOMPARE(bar->maximum(), 1000);
        QCOMPARE(bar->value(), 250);
        notice.advance(0, 0);
        QCOMPARE(bar->maximum(), 0);

        // window() is null as soon as end() returns, but the dialog itself may be deleted later
        // from the event loop. The QPointer turns null at that moment, and QTRY_VERIFY keeps
        // processing events until it does or time runs out.
        QPointer<QDialog> gone = window;
        notice.end();
        QVERIFY(notice.window() == nullptr);
        QTRY_VERIFY(gone.isNull());
        notice.advance(1, 2);  // after the end: nothing to show
        notice.end();
    }
};

QTEST_MAIN(CProgressWindowTest)
#include "CProgressWindowTest.moc"
