#include "shell/qt/AboutBox.h"

#include <QRegularExpression>
#include <QtTest>

using namespace rigwell;

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsVersionBuildTimeAndDefinition()
    {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About Rigwell"));
        QRegularExpression version(QStringLiteral(R"(^\d+\.\d+\.\d+\.0   \[[A-Z][a-z]+ \d\d, \d{4} \d\d:\d\d:\d\d   UTC\]$)"));
        QVERIFY2(version.match(box.versionText()).hasMatch(), qPrintable(box.versionText()));
        QCOMPARE(box.definitionText(), QStringLiteral("3.00   [February  11, 2002]"));
    }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
