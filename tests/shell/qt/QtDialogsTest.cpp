/*
 * Checks QtDialogs against real message boxes. A box blocks its caller until a button is pressed,
 * so a test calls answerNextBox first, which queues a timer that reads the box and clicks from
 * inside the modal loop, and only then opens the box. The filter translation is checked without a
 * window.
 */
#include "shell/qt/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace rigwell;

class QtDialogsTest : public QObject {
    Q_OBJECT

private:
    // Presses the button with the given role on the next modal message box.
    static void answerNextBox(QMessageBox::StandardButton button, QString* seenText = nullptr,
                              QString* seenCaption = nullptr, Qt::TextFormat* seenFormat = nullptr)
    {
        // The pointers are captured by value because this function has returned by the time the
        // timer fires; the variables they point to must live until the box closes.
        QTimer::singleShot(0, [=]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (seenText)
                *seenText = box->text();
            if (seenFormat)
                *seenFormat = box->textFormat();
            if (seenCaption)
                *seenCaption = box->windowTitle();
            // The click ends the box, so everything is read before it. The box must have the
            // button asked for, since button() returns null otherwise.
            box->button(button)->click();
        });
    }

private slots:
    void filtersBecomeQtFilters()
    {
        // "*.*" has to become "*", because in Qt the former leaves out names without a dot.
        QCOMPARE(QtDialogs::qtFilter("App Files (*.cfg)|*.cfg|All Files (*.*)|*.*||"),
                 QStringLiteral("App Files (*.cfg);;All Files (*)"));
        QCOMPARE(QtDialogs::qtFilter("Text Files (*.txt)||"), QStringLiteral("Text Files (*.txt)"));
    }

    void messageBoxesAnswerWithTheButtonPressed()
    {
        QtDialogs dialogs;
        QString text, caption;
        // The request's default answer is Yes, so No can only come from the click.
        answerNextBox(QMessageBox::No, &text, &caption);
        QCOMPARE(dialogs.message({"Retain?", "Report retention", MessageIcon::Question, MessageButtons::YesNo,
                                  MessageAnswer::Yes}),
                 MessageAnswer::No);
        QCOMPARE(text, QStringLiteral("Retain?"));
        QCOMPARE(caption, QStringLiteral("Report retention"));

        answerNextBox(QMessageBox::Cancel);
        QCOMPARE(dialogs.message({"Save?", "Rigwell", MessageIcon::Question, MessageButtons::YesNoCancel,
                                  MessageAnswer::Yes}),
                 MessageAnswer::Cancel);
    }

    // A stored name from a receiver that looks like markup is shown as the text it is.
    void messagesAreShownAsPlainText()
    {
        QtDialogs dialogs;
        QString text;
        // Starts at a value other than the expected one, so the comparison passes only if the box
        // reported PlainText.
        Qt::TextFormat format = Qt::AutoText;
        answerNextBox(QMessageBox::Ok, &text, nullptr, &format);
        dialogs.inform("Application file \"<b>x</b>\" already exists on the receiver.", MessageIcon::Error);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(text, QStringLiteral("Application file \"<b>x</b>\" already exists on the receiver."));
    }
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
