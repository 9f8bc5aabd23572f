/*
 * Clicks through the Qt dialog that lists a receiver's files, against a simulated receiver and
 * recorded message boxes. ReceiverDesktop supplies the application model, the simulator with its
 * log and the scripted answers; its options choose the product and the stored files. The model
 * comes from remoteFileDialog() with a mode, and openHidden() fetches the directory before
 * anything is shown, returning false if there is nothing to offer. The tests then call show(),
 * select rows with the mouse and compare the widgets with the model, the messages and the
 * simulator's log.
 */
#include "base/HelpViewer.h"
#include "comm/RemoteFileDialog.h"
#include "comm/qt/CRemoteFileDialog.h"
#include "controls/qt/DialogUnits.h"

#include "ReceiverDesktop.h"
#include "RecordingHelp.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace rigwell;
using rigwell::test::ReceiverDesktop;
using rigwell::test::RecordingHelp;

namespace {

// Returns the cell texts untrimmed, so expected names must include their padding spaces.
QStringList column(const QTreeWidget& list, int c)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->text(c);
    return out;
}

// Selects a row as a user would, with a real click, which needs the dialog to be visible. The name
// must match exactly, padding included.
void clickRow(QTreeWidget& list, const QString& name)
{
    const auto found = list.findItems(name, Qt::MatchExactly, 0);
    QVERIFY(!found.isEmpty());
    // The click goes to the viewport because visualItemRect() gives coordinates relative to it,
    // not to the whole widget with its header.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.front()).center());
}

}  // namespace

class CRemoteFileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsAndHelpFollowTheMode()
    {
        struct Row {
            RemoteFileDialog::Mode mode;
            const char* title;
            const char* action;
            const char* cancel;
            std::uint32_t topic;  // 0: no Help button
        };
        // The cancel button reads Close in Delete mode, where the dialog stays open after a
        // deletion.
        const Row rows[] = {
            {RemoteFileDialog::Mode::Get, "Get File", "&Get File", "Cancel", 0},
            {RemoteFileDialog::Mode::Activate, "Activate Remote File", "&Activate File", "Cancel", 68536},
            {RemoteFileDialog::Mode::Delete, "Delete Remote File", "&Delete File", "Close", 68537},
        };
        ReceiverDesktop d({"--product=H10"});
        for (const Row& row : rows) {
            auto model = d.model->remoteFileDialog(row.mode);
            RecordingHelp help;
            CRemoteFileDialog dialog(*model, &help);
            QCOMPARE(dialog.windowTitle(), QString::fromLatin1(row.title));
            QCOMPARE(dialog.actionButton()->text(), QString::fromLatin1(row.action));
            QCOMPARE(dialog.cancelButton()->text(), QString::fromLatin1(row.cancel));
            // No directory has been fetched at this point, so there is nothing selected to act on.
            QVERIFY(!dialog.actionButton()->isEnabled());
            // Topic 0 expects the button to be missing altogether, not merely disabled, although a
            // help viewer was passed in.
            QCOMPARE(dialog.helpButton() != nullptr, row.topic != 0);
            if (dialog.helpButton() != nullptr) {
                QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
                QCOMPARE(help.topics, std::vector<std::uint32_t>{row.topic});
            }
        }
    }

    void listsTheDirectoryWithTheActionOnlyForASelection()
    {
        ReceiverDesktop d({"--product=H10", "--stored=Survey", "--stored=Job1"});
        QVERIFY(d.ready());
        auto model = d.model->remoteFileDialog(RemoteFileDialog::Mode::Get);
        CRemoteFileDialog dialog(*model, nullptr);
        // The exchange happens here, with the dialog still hidden and the port closed again
        // afterwards. On failure the last message shown is printed as the reason.
        QVERIFY2(dialog.openHidden(), d.dialogs.lastText().c_str());
        QVERIFY(!dialog.isVisible());
        QVERIFY(!d.model->link().currentPortOpen());
        dialog.show();

        QCOMPARE(dialog.frame()->title(), QStringLiteral("H10 Directory"));
        QTreeWidget& list = *dialog.list();
        // Screen readers name the list by its frame.
        QCOMPARE(list.accessibleName(), QStringLiteral("H10 Directory"));
        QTreeWidgetItem* header = list.headerItem();
        QCOMPARE((QStringList{header->text(0), header->text(1), header->text(2), header->text(3)}),
                 (QStringList{"Filename", "Size", "Date", "Time"}));
        // Names are padded to eight characters, so "Job1" carries four spaces. In Get mode the
        // receiver's own files are listed ahead of the stored ones.
        QCOMPARE(column(list, 0), (QStringList{"current ", "defaults", "Survey  ", "Job1    "}));
        // Every cell is the model's line cut at its tabs.
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const auto& line = model->lines()[static_cast<std::size_t>(i)];
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << list.topLevelItem(i)->text(c);
            // Joining the cells with tabs must restore the model's line, which shows that the
            // split neither lost nor trimmed anything.
            QCOMPARE(cells.join(QLatin1Char('\t')), QString::fromStdString(line.text));
            QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d$")).match(cells[2]).hasMatch());
        }
        // Columns start no earlier than the tab stops and are wide enough for their text.
        const DialogUnits units(dialog.font());
        // The stops are in dialog units and are converted to pixels with the dialog's font. The
        // comparison is a lower bound because wide text may push a column further right.
        QVERIFY(list.header()->sectionPosition(1) >= units.x(60));
        QVERIFY(list.header()->sectionPosition(2) >= units.x(89));
        QVERIFY(list.header()->sectionPosition(3) >= units.x(110));
        QVERIFY(list.header()->sectionSize(2) >= list.fontMetrics().horizontalAdvance(list.topLevelItem(0)->text(2)));

        QVERIFY(!dialog.actionButton()->isEnabled());
        clickRow(list, QStringLiteral("Survey  "));
        QVERIFY(dialog.actionButton()->isEnabled());
        // Positions count from zero, so "Survey" after the two own files is 2.
        QCOMPARE(model->selection(), std::optional<std::size_t>(2));
        // Clearing the selection in the widget must reach the model's rule as well, so the action
        // is withdrawn again.
        list.clearSelection();
        QVERIFY(!dialog.actionButton()->isEnabled());
        QVERIFY(d.dialogs.shown.empty());
    }

    void deleteAsksThenDeletesAndTheLastFileLeavesAnEmptyList()
    {
        ReceiverDesktop d({"--product=H10", "--stored=Job1"});
        QVERIFY(d.ready());
        auto model = d.model->remoteFileDialog(RemoteFileDialog::Mode::Delete);
        CRemoteFileDialog dialog(*model, nullptr);
        QVERIFY2(dialog.openHidden(), d.dialogs.lastText().c_str());
        dialog.show();
        QCOMPARE(column(*dialog.list(), 0), QStringList{"Job1    "});  // the receiver's own are not offered

        clickRow(*dialog.list(), QStringLiteral("Job1    "));
        // Answers are set before the click, because the question is asked and answered while the
        // click is being handled.
        d.dialogs.answers = {MessageAnswer::No};
        QTest::mouseClick(dialog.actionButton(), Qt::LeftButton);
        QCOMPARE(d.dialogs.texts(), std::vector<std::string>{"Delete application file \"Job1\" from receiver?"});
        // The simulator's log proves that No stopped the deletion before it reached the receiver;
        // an unchanged list alone would not.
        QCOMPARE(d.sim.count("deleted"), 0);
        QCOMPARE(dialog.list()->topLevelItemCount(), 1);

        d.dialogs.shown.clear();
        d.dialogs.answers = {MessageAnswer::Yes};
        QTest::mouseClick(dialog.actionButton(), Qt::LeftButton);
        QCOMPARE(d.dialogs.texts(), (std::vector<std::string>{"Delete application file \"Job1\" from receiver?",
                                                              "Application file deleted."}));
        QCOMPARE(d.dialogs.shown.back().icon, MessageIcon::Information);
        QCOMPARE(d.sim.count("\"Job1\" deleted"), 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.list()->topLevelItemCount(), 0);
        QVERIFY(!dialog.actionButton()->isEnabled());
        // The action button has just been disabled, so the focus has to move to a control that
        // still works.
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(dialog.cancelButton()));
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // Closing the window must also close the model.
        QVERIFY(model->closed());

        // Nothing deletable is left: the dialog never shows.
        d.dialogs.shown.clear();
        // A new model fetches the directory again, now without "Job1". The files that remain are
        // the receiver's own, which Delete mode leaves out.
        auto again = d.model->remoteFileDialog(RemoteFileDialog::Mode::Delete);
        CRemoteFileDialog second(*again, nullptr);
        QVERIFY(!second.openHidden());
        QCOMPARE(d.dialogs.texts(),
                 std::vector<std::string>{"The receiver does not contain any application files that can be deleted."});
    }

    void aFileSentAsInvalidPagesIsReportedAndTheDialogStays()
    {
        ReceiverDesktop d({"--product=H10", "--stored=Survey", "--invalid-pages"});
        QVERIFY(d.ready());
        auto model = d.model->remoteFileDialog(RemoteFileDialog::Mode::Get);
        CRemoteFileDialog dialog(*model, nullptr);
        QVERIFY(dialog.openHidden());
        dialog.show();
        clickRow(*dialog.list(), QStringLiteral("Survey  "));
        QTest::mouseClick(dialog.actionButton(), Qt::LeftButton);
        QCOMPARE(d.dialogs.lastText(),
                 std::string("Communications Error:\n\nRequested file is not a valid application file."));
        QVERIFY(dialog.isVisible());
        // The selection survives the failure, so the user can try again without clicking the row
        // once more.
        QVERIFY(dialog.actionButton()->isEnabled());
        // The check for a configuration window comes after this call, so that one opened with a
        // short delay would be noticed too.
        settle();
        QVERIFY(d.model->configurationWindow() == nullptr);
    }

private:
    // The qualified name is needed: inside the class a plain settle() would find this member and
    // call itself.
    static void settle() { rigwell::test::settle(); }
};

// Supplies main() with an application object. The moc file is included below because a Q_OBJECT
// class defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(CRemoteFileDialogTest)
#include "CRemoteFileDialogTest.moc"
