#include "shell/qt/HelpWindow.h"

#include <QtTest>

using namespace rigwell;

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void contextNumbersOpenTheirPagesAndUnknownOnesTheContents()
    {
        QVERIFY2(!HelpWindow::helpFolder().isEmpty(), "help pages are copied beside the executable");
        HelpWindow help;
        help.showTopic(0x20000 + 89);
        QCOMPARE(help.currentPage(), QStringLiteral("131161.html"));
        help.showTopic(68537);
        QCOMPARE(help.currentPage(), QStringLiteral("68537.html"));
        help.showTopic(12345);
        QCOMPARE(help.currentPage(), QStringLiteral("index.html"));
        help.showContents();
        QCOMPARE(help.currentPage(), QStringLiteral("index.html"));
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
