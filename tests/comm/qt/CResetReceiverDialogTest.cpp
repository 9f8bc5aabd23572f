/*
 * Drives the Qt dialog that resets a receiver, with the simulator's log and the recorded message
 * boxes as witnesses. Each test creates a timer, a model that uses it and a dialog on that model,
 * then clicks as a user would. The first two check that nothing is sent when the question is
 * declined or the dialog cancelled; the last runs in real time, because there the timer itself
 * decides how the operation ends.
 */
#include "ReceiverDesktop.h"

#include "comm/ResetReceiverDialog.h"
#include "comm/qt/CResetReceiverDialog.h"
#include "comm/qt/QtResetReceiverTimer.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

using namespace rigwell;
using rigwell::test::ReceiverDesktop;

class CResetReceiverDialogTest : public QObject {
    Q_OBJECT
private slots:
    void theCheckBoxesChooseTheQuestionAndNoSendsNothing()
    {
        struct Row {
            bool ram;
            bool files;
            const char* question;
        };
        // The two check boxes give four combinations, and each has a wording of its own, down to
        // where the lines break.
        const Row rows[] = {
            {false, false, "You are about to reset the receiver.\n\nDo you want to continue?"},
            {true, false, "You are about to reset the receiver\nand clear Battery-Backed RAM.\n\nDo you want to continue?"},
            {false, true,
             "You are about to reset the receiver\nand delete all application files in the receiver.\n\n"
             "Do you want to continue?"},
            {true, true,
             "You are about to reset the receiver,\ndelete all application files in the receiver\n"
             "and clear Battery-Backed RAM.\n\nDo you want to continue?"},
        };
        ReceiverDesktop d({"--product=H10"});
        QVERIFY(d.ready());
        for (const Row& row : rows) {
            // Declared before the model that receives it, so it is destroyed after the model and
            // the dialog.
            QtResetReceiverTimer timer;
            auto model = d.model->resetReceiverDialog(timer);
            CResetReceiverDialog dialog(*model);
            dialog.show();
            // Each row opens a new dialog, and the boxes must start cleared: a choice to erase is
            // not carried over from the row before.
            QVERIFY(!dialog.eraseRamBox()->isChecked() && !dialog.eraseFilesBox()->isChecked());
            QVERIFY(dialog.resetButton()->isDefault());
            // As the user does: a click on each box to be checked.
            if (row.ram)
                QTest::mouseClick(dialog.eraseRamBox(), Qt::LeftButton);
            if (row.files)
                QTest::mouseClick(dialog.eraseFilesBox(), Qt::LeftButton);
            QCOMPARE(dialog.eraseRamBox()->isChecked(), row.ram);
            // The click lands on the widget, so comparing the model as well shows that the view
            // passes it on.
            QCOMPARE(model->eraseRamBox().isChecked(), row.ram);
            QCOMPARE(model->eraseFilesBox().isChecked(), row.files);
            d.dialogs.shown.clear();
            d.dialogs.answers = {MessageAnswer::No};
            QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
            QCOMPARE(d.dialogs.texts(), std::vector<std::string>{row.question});
            QCOMPARE(d.dialogs.shown.front().icon, MessageIcon::Question);
            // Answering No closes the dialog too; it does not return to the check boxes.
            QVERIFY(!dialog.isVisible());
            QVERIFY(model->closed());
        }
        // Checked once after the loop, so it covers the four rows: no connection was attempted, as
        // that would have left a break in the log.
        QCOMPARE(d.sim.count("<- break"), 0);
    }

    void cancelClosesTheDialogWithoutAsking()
    {
        ReceiverDesktop d({"--product=H10"});
        QVERIFY(d.ready());
        QtResetReceiverTimer timer;
        auto model = d.model->resetReceiverDialog(timer);
        CResetReceiverDialog dialog(*model);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Reset Receiver"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(model->closed());
        // Cancelling needs no confirmation, so no message box may have appeared.
        QVERIFY(d.dialogs.shown.empty());
        QCOMPARE(d.sim.count("<- break"), 0);
    }

    void aReceiverThatResetsWithoutAnsweringIsReportedCompletedByTheTimer()
    {
        // Real time and the wait window: the completion timer has to fire inside the wait's loop.
        ReceiverDesktop d({"--product=H10", "--stored=Job1"}, true);
        QVERIFY(d.ready());
        QtResetReceiverTimer timer;
        auto model = d.model->resetReceiverDialog(timer);
        CResetReceiverDialog dialog(*model, d.frame.get());
        dialog.show();
        QTest::mouseClick(dialog.eraseFilesBox(), Qt::LeftButton);
        d.dialogs.answers = {MessageAnswer::Yes};
        // Starts as false, so the test also fails if no wait window appears after the reset has
        // been sent.
        bool controlsDisabledWhileWaiting = false;
        d.window.onShown = [&](QDialog&) {
            // A wait window can also be shown before the reset goes out, while connecting; those
            // are skipped so that they cannot settle the result.
            if (model->resetSent())
                controlsDisabledWhileWaiting = !dialog.resetButton()->isEnabled() && !dialog.eraseFilesBox()->isEnabled();
        };
        QElapsedTimer elapsed;
        elapsed.start();
        QTest::mouseClick(dialog.resetButton(), Qt::LeftButton);
        // The click returns after the whole exchange, including the wait and the final message, so
        // the time taken here covers the full operation.
        const qint64 ms = elapsed.elapsed();

        QCOMPARE(d.dialogs.lastText(), std::string("Receiver reset completed."));
        QCOMPARE(d.dialogs.shown.back().icon, MessageIcon::Information);
        // The lower bound tells a completion by the timer from one that was reported immediately
        // after sending.
        QVERIFY2(ms >= 2400, qPrintable(QString::number(ms)));
        QVERIFY(controlsDisabledWhileWaiting);
        // Just the files box was clicked, and the log has to show exactly that kind of reset.
        QCOMPARE(d.sim.count("   reset, file system erased"), 1);
        QVERIFY(!dialog.isVisible());
        // Nothing may be left behind once the dialog has closed: neither a running timer nor an
        // open port.
        QVERIFY(!timer.running());
        QVERIFY(!d.model->link().currentPortOpen());
    }
};

QTEST_MAIN(CResetReceiverDialogTest)
#include "CResetReceiverDialogTest.moc"
