/*
 * Checks that the generic panel view and the receiver settings dialog stay in step in both
 * directions. Choices made in the Qt widgets must reach the dialog's controls, and what the dialog
 * then enables, fills or ticks must show in the widgets.
 */
#include "ScriptedDialogs.h"
#include "coordsys/CoordinateSettingsDialog.h"
#include "controls/qt/PanelView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace rigwell;

// The settings dialog is a control model; the generic panel view renders it and passes the user's
// choices back.
class CoordinateSettingsViewTest : public QObject {
    Q_OBJECT
private slots:
    void theGenericViewDrivesTheDialog()
    {
        test::ScriptedDialogs dialogs;
        CoordinateSettings settings;
        CoordinateSettingsDialog dialog(&dialogs, nullptr, kAnyReceiver, settings);
        PanelView view(dialog.panel());
        view.show();
        auto* type = qobject_cast<QComboBox*>(view.widgetOf("receiverType"));
        auto* firmware = qobject_cast<QComboBox*>(view.widgetOf("firmware"));
        auto* grids = qobject_cast<QCheckBox*>(view.widgetOf("geoidGrids"));
        QVERIFY(type && firmware && grids);
        QCOMPARE(type->currentText(), QString("Any Receiver"));
        QVERIFY(type->isEnabled());
        QVERIFY(!firmware->isEnabled());

        int z = type->findText("Z3x-Z7x (Z3x/Z4x/Z5x/Z6x/Z71/Z72)");
        // findText gives -1 for a missing text, and index 0 is already taken by the entry for any
        // receiver.
        QVERIFY(z > 0);
        type->setCurrentIndex(z);
        // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test has to
        // emit it itself.
        emit type->activated(z);
        QVERIFY(firmware->isEnabled());
        QCOMPARE(firmware->count(), 3);
        firmware->setCurrentIndex(2);
        emit firmware->activated(2);
        // The firmware choice decides this box: it is ticked and locked against the user.
        QVERIFY(grids->isChecked());
        QVERIFY(!grids->isEnabled());

        QTest::mouseClick(qobject_cast<QPushButton*>(view.widgetOf("ok")), Qt::LeftButton);
        QVERIFY(dialog.wasAccepted());
        QVERIFY(dialog.result().geoidGridsSupported());
    }
};

QTEST_MAIN(CoordinateSettingsViewTest)
#include "CoordinateSettingsViewTest.moc"
