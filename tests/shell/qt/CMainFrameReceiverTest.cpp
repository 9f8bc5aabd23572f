/*
 * Drives the receiver commands from the main window's menu down to a simulated receiver and back.
 * Each test builds its own ReceiverDesktop, whose options describe the receiver, then triggers
 * actions or clicks dialog widgets. Results are read from three places: the texts of the scripted
 * message boxes, the counts of lines the simulator logged, and the state of the model. The key
 * file tests write a file, name it in the settings and then ask the model for a dialog, which is
 * the point where the setting takes effect.
 */
#include "comm/qt/CRemoteFileDialog.h"
#include "comm/qt/CResetReceiverDialog.h"
#include "controls/qt/PanelView.h"
#include "editor/ConfigurationFileWindow.h"
#include "editor/qt/CConfigurationFileWindow.h"
#include "platform/NonDumpableProcess.h"
#include "shell/ReceiverOperations.h"

#include "ReceiverDesktop.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace rigwell;
using rigwell::test::answerModal;
using rigwell::test::ReceiverDesktop;
using rigwell::test::settle;

namespace {

// Shared by the first transmission and the replacing one, which must end with the same text.
const std::string kTransmitted = "Application file successfully transmitted to receiver.";

}  // namespace

class CMainFrameReceiverTest : public QObject {
    Q_OBJECT
private slots:
    void receiverCommandsFollowTheMenuRules()
    {
        ReceiverDesktop d({"--product=H10"});
        // These three stay enabled with and without an open configuration window, unlike GetFile,
        // which is refused as soon as a window is open.
        const MainCommand always[] = {MainCommand::ActivateFile, MainCommand::DeleteFile, MainCommand::ResetReceiver};
        QVERIFY(d.frame->action(MainCommand::GetFile)->isEnabled());
        for (MainCommand command : always)
            QVERIFY(d.frame->action(command)->isEnabled());
        d.frame->newAction(8)->trigger();
        QVERIFY(d.frame->configurationWindowView() != nullptr);
        QVERIFY(!d.frame->action(MainCommand::GetFile)->isEnabled());
        // The model refuses as well and hands out no dialog, so the rule does not rest on the
        // disabled menu item alone.
        QVERIFY(d.model->remoteFileDialog(RemoteFileDialog::Mode::Get) == nullptr);
        for (MainCommand command : always)
            QVERIFY(d.frame->action(command)->isEnabled());
    }

    void getFileOpensTheFetchedFileInAConfigurationWindow()
    {
        ReceiverDesktop d({"--product=H10", "--stored=Survey"});
        QVERIFY(d.ready());
        const bool shown = answerModal<CRemoteFileDialog>(
            [&] { d.frame->action(MainCommand::GetFile)->trigger(); },
            [](CRemoteFileDialog& dialog) {
                // The list shows the name padded with blanks: "Survey" has six letters and two
                // spaces follow. An exact match without them would find nothing.
                const auto found = dialog.list()->findItems(QStringLiteral("Survey  "), Qt::MatchExactly, 0);
                // A missing entry must still close the dialog, or the modal loop would wait on and
                // the test would hang instead of failing.
                if (found.isEmpty()) {
                    dialog.reject();
                    return;
                }
                dialog.list()->setCurrentItem(found.front());
                dialog.actionButton()->click();
            });
        QVERIFY(shown);
        QVERIFY2(d.dialogs.shown.empty(), d.dialogs.lastText().c_str());
        QTRY_VERIFY(d.frame->configurationWindowView() != nullptr);
        ConfigurationFileWindow& window = *d.model->configurationWindow();
        // The stored name keeps its capital letter, while the window's file name is expected to
        // begin with lower-case "survey".
        QCOMPARE(d.model->applicationFile().storedName(), std::string("Survey"));
        QVERIFY2(window.location().fileName.find("survey") == 0, window.location().fileName.c_str());
        QVERIFY(d.frame->configurationWindowView()->isVisible());
        // The connection is closed once the file has been fetched; the transmission test below
        // expects the same at its end.
        QVERIFY(!d.model->link().currentPortOpen());
    }

    void transmitFromTheWindowAndFromTheMenu()
    {
        ReceiverDesktop d({"--product=H10"});
        QVERIFY(d.ready());
        d.frame->newAction(8)->trigger();
        // Stored in the receiver as well as applied: the File page's check box.
        auto* stored = qobject_cast<QCheckBox*>(d.frame->configurationWindowView()->currentPageView()->widgetOf("stored"));
        QVERIFY(stored != nullptr && !stored->isChecked());
        stored->click();
        auto* transmit =
            qobject_cast<QPushButton*>(d.frame->configurationWindowView()->windowView()->widgetOf("transmit"));
        QVERIFY(transmit != nullptr && transmit->isVisible());
        QTest::mouseClick(transmit, Qt::LeftButton);
        // Transmission goes on after the click returns, so the test lets events run until it has
        // stopped before reading the results.
        QTRY_VERIFY(!d.model->receiverOperations().transmission().running());
        QCOMPARE(d.dialogs.texts(), std::vector<std::string>{kTransmitted});
        QCOMPARE(d.sim.count("stored as \"untitled\""), 1);
        QVERIFY(!d.model->configurationWindow()->isTransmitting());

        // The file is on the receiver now: the menu's Transmit asks before replacing it.
        d.dialogs.shown.clear();
        // The scripted answer must be in place before the trigger, as the replace question comes
        // up during the command.
        d.dialogs.answers = {MessageAnswer::Yes};
        d.frame->action(MainCommand::TransmitFile)->trigger();
        QTRY_VERIFY(!d.model->receiverOperations().transmission().running());
        QCOMPARE(d.dialogs.texts(),
                 (std::vector<std::string>{
                     "Application file \"untitled\" already exists on the receiver.\n\nDo you want to replace it?",
                     kTransmitted}));
        // The simulator's count is cumulative: one from the button's transmission and one from the
        // menu's, which proves that Yes really stored the file again.
        QCOMPARE(d.sim.count("stored as \"untitled\""), 2);
        QVERIFY(!d.model->link().currentPortOpen());
    }

    void resetFromTheMenuShowsItsOutcome()
    {
        ReceiverDesktop d({"--product=H10"}, true);
        QVERIFY(d.ready());
        // Answers the message box that follows the dialog's Reset button. The dialog itself is
        // worked by the second callback below.
        d.dialogs.answers = {MessageAnswer::Yes};
        const bool shown = answerModal<CResetReceiverDialog>(
            [&] { d.frame->action(MainCommand::ResetReceiver)->trigger(); },
            [](CResetReceiverDialog& dialog) { dialog.resetButton()->click(); });
        QVERIFY(shown);
        QCOMPARE(d.dialogs.lastText(), std::string("Receiver reset completed."));
        QCOMPARE(d.sim.count("   reset"), 1);
    }

    void theKeyFileOfTheSettingsAuthenticatesAnActivation()
    {
        const std::string keys = std::string(RIGWELL_BINARY_DIR) + "/cmainframe-receiver-test.keys";
        std::ofstream(keys) << "handshake 5a17c3e900\nthreshold 1000\nkey 20 00112233445566778899aabbccddeeff\n";
        // Only the owner may read the file. With wider rights the warning about an open key file
        // would join the texts, and the exact comparison after the activation would fail.
        std::filesystem::permissions(keys, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        ReceiverDesktop d({"--product=Z60", "--version=3.30,01/02/20,1.10,03/04/19", "--auth-keys=" + keys,
                           "--stored=Survey"});
        QVERIFY(d.ready());
        // The baseline for the check after the dialog model is made: the process starts out
        // dumpable, so the change can be put down to that call.
        QVERIFY(NonDumpableProcess::processDumpable());
        d.settings.writeString("Authentication", "Key File", keys);
        auto model = d.model->remoteFileDialog(RemoteFileDialog::Mode::Activate);
        QVERIFY(!NonDumpableProcess::processDumpable());  // no core file may hold the keys
        CRemoteFileDialog dialog(*model, nullptr);
        // Opening reads the directory while the dialog is still hidden; a failure shows up here
        // with the text of the last message box.
        QVERIFY2(dialog.openHidden(), d.dialogs.lastText().c_str());
        dialog.show();
        const auto found = dialog.list()->findItems(QStringLiteral("Survey  "), Qt::MatchExactly, 0);
        QVERIFY(!found.isEmpty());
        dialog.list()->setCurrentItem(found.front());
        QTest::mouseClick(dialog.actionButton(), Qt::LeftButton);
        QCOMPARE(d.dialogs.texts(), std::vector<std::string>{"Application file successfully activated."});
        QCOMPARE(d.sim.count("   authenticated"), 2);  // the directory, then the activation after its new connect
        QCOMPARE(d.sim.count("\"Survey\" is now the active file"), 1);
        // A successful activation closes the dialog by itself.
        QVERIFY(!dialog.isVisible());
        std::remove(keys.c_str());
        // Without a key file the keys are gone, and so is the protection.
        d.settings.writeString("Authentication", "Key File", "");
        // The returned model is dropped on purpose. The call is made because it takes up the
        // changed setting, here an empty key file entry.
        d.model->remoteFileDialog(RemoteFileDialog::Mode::Get);
        QVERIFY(NonDumpableProcess::processDumpable());
    }

    void aKeyFileOthersCanReadIsWarnedAboutOnce()
    {
        const std::string keys = std::string(RIGWELL_BINARY_DIR) + "/cmainframe-open-keys-test.keys";
        std::ofstream(keys) << "handshake 5a17c3e900\nthreshold 1000\nkey 20 00112233445566778899aabbccddeeff\n";
        // The added read right for others is what sets the warning off; the keys themselves have
        // the same form as in the test above.
        std::filesystem::permissions(keys, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                               std::filesystem::perms::others_read);
        ReceiverDesktop d({"--product=H10"});
        QVERIFY(d.ready());
        d.settings.writeString("Authentication", "Key File", keys);
        for (int i = 0; i < 2; ++i)
            d.model->remoteFileDialog(RemoteFileDialog::Mode::Get);
        // Two requests for a dialog, yet exactly one text: the warning is not repeated for the
        // same key file.
        QCOMPARE(d.dialogs.texts(), std::vector<std::string>{ReceiverOperations::openKeyFileWarning(keys)});
        QCOMPARE(d.dialogs.shown.front().icon, MessageIcon::Warning);
        std::remove(keys.c_str());
    }

    void anUnusableKeyFileIsToldOnceAndReceiversWithoutAuthenticationAreStillServed()
    {
        ReceiverDesktop d({"--product=H10", "--stored=Job1"});
        QVERIFY(d.ready());
        d.settings.writeString("Authentication", "Key File", "/nonexistent/rigwell.keys");
        // Both rounds must open the dialog and list the same three lines, so the unreadable key
        // file costs one warning and nothing else on a receiver that asks for no authentication.
        for (int i = 0; i < 2; ++i) {
            auto model = d.model->remoteFileDialog(RemoteFileDialog::Mode::Activate);
            CRemoteFileDialog dialog(*model, nullptr);
            QVERIFY(dialog.openHidden());
            QCOMPARE(model->lines().size(), std::size_t(3));
        }
        QCOMPARE(d.dialogs.texts(), std::vector<std::string>{ReceiverOperations::keyFileWarning(
                                        "key file \"/nonexistent/rigwell.keys\" cannot be read")});
        QCOMPARE(d.dialogs.shown.front().icon, MessageIcon::Warning);
    }
};

// Builds the application object and runs the private slots in order. Each slot makes its own
// desktop, so none depends on what an earlier one left behind.
QTEST_MAIN(CMainFrameReceiverTest)
#include "CMainFrameReceiverTest.moc"
