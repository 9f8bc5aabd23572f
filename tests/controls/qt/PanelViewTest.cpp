/*
 * Builds small control panels as models, shows each through a PanelView and drives the resulting
 * Qt widgets with simulated clicks and keys. The checks run in both directions: what is done to a
 * widget has to arrive in the model and its callbacks, and what a test changes in a model has to
 * appear in the widget. Widgets are fetched from the view by the name their control was added
 * under. In each test the panel is declared before its view, so the view is destroyed first.
 */
#include "controls/Button.h"
#include "controls/ControlPanel.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/PictureBox.h"
#include "controls/RadioButton.h"
#include "controls/qt/PanelView.h"
#include "controls/qt/PicturePainter.h"

#include <QAccessible>
#include <QImage>

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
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
        // Rows count from 0 while the texts count from 1, so row 4 is SV5 and row 2 is SV3 in the
        // checks below.
        for (int slot = 0; slot < 8; ++slot)
            satellites.addItem("SV" + std::to_string(slot + 1), slot);
        std::vector<int> moved;
        // The handler copies the model's selection at the moment of the click, so the check on
        // moved shows what a click handler sees, not what the list widget displays.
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
        // Up moves the current row from 4 to 2 without selecting on the way. The expected {2}
        // would fail if row 3 had been picked up in passing.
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
        // Row 2, chosen by keyboard, has to survive the update that shows row 6 in the widget.
        QCOMPARE(satellites.selectedPositions(), (std::vector<int>{2, 6}));
    }

    void arrowKeysMoveAndChooseInARadioGroup()
    {
        ControlPanel panel(nullptr, ControlRect{0, 0, 150, 80});
        // The last argument is the group number: the first three buttons share group 1 and the
        // fourth is alone in group 2.
        auto& any = panel.add<RadioButton>("any", "Use Any Station", ControlRect{5, 5, 100, 10}, 1);
        auto& only = panel.add<RadioButton>("only", "Use Only Station", ControlRect{5, 20, 100, 10}, 1);
        auto& hidden = panel.add<RadioButton>("hidden", "Never shown", ControlRect{5, 35, 100, 10}, 1);
        auto& other = panel.add<RadioButton>("other", "Another group", ControlRect{5, 50, 100, 10}, 2);
        hidden.hide();
        any.checkInGroup();
        int clicks = 0;
        only.onClicked = [&] { ++clicks; };
        PanelView view(panel);
        view.show();
        // The focus checks below depend on a window that is really on screen, so the test waits
        // before it gives a button the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* anyButton = qobject_cast<QRadioButton*>(view.widgetOf("any"));
        auto* onlyButton = qobject_cast<QRadioButton*>(view.widgetOf("only"));
        anyButton->setFocus();

        QTest::keyClick(anyButton, Qt::Key_Down);
        QVERIFY(only.isChecked());
        QVERIFY(!any.isChecked());
        // One key press has to count as exactly one click, although it moves the focus and also
        // changes two buttons' checked states.
        QCOMPARE(clicks, 1);
        QVERIFY(onlyButton->isChecked());
        QVERIFY(onlyButton->hasFocus());
        // The hidden button and the other group are passed over: down again wraps to the first.
        QTest::keyClick(onlyButton, Qt::Key_Down);
        QVERIFY(any.isChecked());
        QVERIFY(!other.isChecked());
        // Up from the first button wraps backwards, again past the hidden one, and lands on the
        // second.
        QTest::keyClick(anyButton, Qt::Key_Up);
        QVERIFY(only.isChecked());
    }

    void theWindowsMnemonicsStayTheWindows()
    {
        ControlPanel window(nullptr, ControlRect{0, 0, 100, 40});
        window.add<Button>("save", "&Save", ControlRect{5, 5, 40, 14});
        PanelView windowView(window);
        ControlPanel page(nullptr, ControlRect{0, 0, 100, 40});
        auto& label = page.add<Label>("shortLabel", "&Short", ControlRect{5, 5, 40, 8});
        // The page view receives the mnemonics its window already uses. S is taken by "&Save", so
        // the mark in "&Short" moves on to the next letter and the label reads "S&hort".
        PanelView pageView(page, &windowView, {}, windowView.mnemonics());
        QCOMPARE(qobject_cast<QLabel*>(pageView.widgetOf("shortLabel"))->text(), QString("S&hort"));
        // The model keeps its own text.
        QCOMPARE(label.text(), std::string("&Short"));
        QCOMPARE(qobject_cast<QPushButton*>(windowView.widgetOf("save"))->text(), QString("&Save"));
    }

    // A picture is named and described for screen readers by its model, and redrawn as it changes;
    // a dark palette draws it on a dark ground.
    void pictureIsDescribedAndFollowsItsModel()
    {
        ControlPanel panel(nullptr, ControlRect{0, 0, 200, 120});
        auto& box = panel.add<PictureBox>("curves", ControlRect{5, 5, 190, 110});
        PanelView view(panel);
        view.show();
        auto* widget = dynamic_cast<PictureView*>(view.widgetOf("curves"));
        QVERIFY(widget != nullptr);
        Picture picture;
        picture.title = "Curves";
        picture.description = "Two curves against elevation.";
        picture.x = {"x", 0.0, 1.0, {0.0, 1.0}, "", false};
        picture.y = {"y", 0.0, 1.0, {0.0, 1.0}, "", false};
        picture.shapes.push_back(PictureShape::of(PictureShape::Kind::Line, Ink::First, "a", {{0, 0}, {1, 1}}));
        // The picture is set after the view was built, so the name, description and shape checked
        // below can only have reached the widget through the model's change.
        box.setPicture(picture);
        QCOMPARE(widget->accessibleName(), QStringLiteral("Curves"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Two curves against elevation."));
        QCOMPARE(widget->picture().shapes.size(), 1u);

        QPalette dark;
        dark.setColor(QPalette::Base, QColor(20, 20, 20));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        widget->setPalette(dark);
        const QImage drawn = widget->grab().toImage();
        // The base colour (20, 20, 20) has the grey value 20 and passes, while a white ground or
        // the text colour, at 230, would fail.
        QVERIFY(qGray(drawn.pixel(2, 2)) < 60);  // the ground, in the palette's dark base colour
    }
};

// Supplies main with the Qt application object. The moc output is included after it because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PanelViewTest)
#include "PanelViewTest.moc"
