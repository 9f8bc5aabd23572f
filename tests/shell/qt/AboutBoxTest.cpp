/*
 * Checks the Qt side of the about box and of the command-line warnings on real widgets. The about
 * box is read through its texts and labels, while the warning box is modal and has to be inspected
 * and closed from a timer.
 */
#include "shell/qt/AboutBox.h"
#include "shell/qt/CommandLineWarningBoxes.h"
#include "shell/qt/ProgramIcon.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace rigwell;

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsVersionBuildTimeAndDefinition()
    {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About Rigwell"));
        // The fourth part of the version is expected to be 0, and a build time must be present.
        QRegularExpression version(QStringLiteral(R"(^\d+\.\d+\.\d+\.0   \[[A-Z][a-z]+ \d\d, \d{4} \d\d:\d\d:\d\d   UTC\]$)"));
        QVERIFY2(version.match(box.versionText()).hasMatch(), qPrintable(box.versionText()));
        QCOMPARE(box.definitionText(), QStringLiteral("3.00   [February  11, 2002]"));
    }

    // The icon is drawn only with Qt's SVG image plugin, which the set-up installs.
    void theProgramIconIsDrawnInTheAboutBox()
    {
        const QIcon icon = programIcon();
        QVERIFY(!icon.pixmap(48, 48).isNull());
        // Set before the box is built, so that the box can pick up the application's icon.
        QApplication::setWindowIcon(icon);
        AboutBox box;
        const QImage expected = icon.pixmap(48, 48).toImage();
        bool shown = false;
        for (QLabel* label : box.findChildren<QLabel*>())
            shown = shown || (!label->pixmap().isNull() && label->pixmap().toImage() == expected);
        QVERIFY(shown);
    }

    // A command-line warning on a desktop is a box without owner, captioned "Rigwell", with the
    // warning icon.
    void commandLineWarningsAreOwnerlessWarningBoxes()
    {
        CommandLineWarningBoxes boxes;
        QMessageBox* seen = nullptr;
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // A non-null marker that is never dereferenced. The final comparison with null can then
        // pass only if the timer code has stored the real parent.
        QWidget* owner = reinterpret_cast<QWidget*>(1);
        // Queued before message() is called, because that call blocks until the box closes; the
        // timer fires in the box's own event loop.
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(seen != nullptr);
            text = seen->text();
            caption = seen->windowTitle();
            icon = seen->icon();
            owner = seen->parentWidget();
            // The click lets message() return, so everything needed from the box is copied before
            // it.
            seen->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(boxes.message({"Invalid command line parameter \"/bogus\"", "Rigwell", MessageIcon::Warning,
                                MessageButtons::Ok, MessageAnswer::Ok}),
                 MessageAnswer::Ok);
        QVERIFY(seen != nullptr);
        QCOMPARE(text, QStringLiteral("Invalid command line parameter \"/bogus\""));
        QCOMPARE(caption, QStringLiteral("Rigwell"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(owner, static_cast<QWidget*>(nullptr));
    }
};

// Supplies the main function with the QApplication that widgets need, and runs each private slot
// as a test.
QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
