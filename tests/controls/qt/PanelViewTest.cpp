#include "controls/Button.h"
#include "controls/ControlPanel.h"
#include "controls/ListBox.h"
#include "controls/qt/PanelView.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace rigwell;

// The generic view passes what the user does with the keyboard to the models as it passes clicks.
class PanelViewTest : public QObject {
    Q_OBJECT
private slots:
    void keyboardSelectionInAMultipleSelectionListIsTheUsersSelection()
    {
        ControlPanel panel(nullptr, ControlRect{0, 0, 100, 150});
        auto& satellites = panel.add<ListBox>("healthy", ControlRect{5, 5, 50, 130}, ListBox::Selection::Multiple);
        for (int slot = 0; slot < 8; ++slot)
            satellites.addItem("SV" + std::to_string(slot + 1), slot);
        std::vector<int> moved;
        panel.add<Button>("move", "<", ControlRect{60, 60, 14, 14}).onClicked = [&] {
            moved = satellites.selectedPositions();
        };
        PanelView view(panel);
        view.show();
        auto* list = qobject_cast<QListWidget*>(view.widgetOf("healthy"));
        QVERIFY(list != nullptr);

        // Click SV5, Space (SV5 no longer selected), Up Up Space (SV3 selected).
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
        QCOMPARE(satellites.selectedPositions(), std::vector<int>{4});
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(!list->item(4)->isSelected());
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(list->item(2)->isSelected());
        QCOMPARE(satellites.selectedPositions(), std::vector<int>{2});

        QTest::mouseClick(qobject_cast<QPushButton*>(view.widgetOf("move")), Qt::LeftButton);
        QCOMPARE(moved, std::vector<int>{2});

        // A selection the model makes is shown and is not taken back as the user's.
        satellites.setSelected(6, true);
        QVERIFY(list->item(6)->isSelected());
        QCOMPARE(satellites.selectedPositions(), (std::vector<int>{2, 6}));
    }
};

QTEST_MAIN(PanelViewTest)
#include "PanelViewTest.moc"
