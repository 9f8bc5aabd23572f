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
                              QString* seenCaption = nullptr)
    {
        QTimer::singleShot(0, [=]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (seenText)
                *seenText = box->text();
            if (seenCaption)
                *seenCaption = box->windowTitle();
            box->button(button)->click();
        });
    }

private slots:
    void filtersBecomeQtFilters()
    {
        QCOMPARE(QtDialogs::qtFilter("App Files (*.cfg)|*.cfg|All Files (*.*)|*.*||"),
                 QStringLiteral("App Files (*.cfg);;All Files (*)"));
        QCOMPARE(QtDialogs::qtFilter("Text Files (*.txt)||"), QStringLiteral("Text Files (*.txt)"));
    }

    void messageBoxesAnswerWithTheButtonPressed()
    {
        QtDialogs dialogs;
        QString text, caption;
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
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
