#include "shell/qt/HelpWindow.h"

#include "comm/RemoteFileDialog.h"
#include "coordsys/CoordinateSettingsDialog.h"
#include "shell/StandardPages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtTest>

using namespace rigwell;

namespace {

QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList matches(const QString& text, const QString& pattern)
{
    QStringList found;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

// Every context number the program can open: the page kinds' topics and the dialogs' topics.
// The second value tells whether the window behind it exists yet (a kind without a factory has no
// page to picture).
QList<QPair<std::uint32_t, bool>> contextsTheProgramOpens()
{
    QList<QPair<std::uint32_t, bool>> contexts;
    for (const auto& row : standardPageRegistry().rows())
        contexts.append({row.kind.helpTopic(), static_cast<bool>(row.factory)});
    for (auto mode : {RemoteFileDialog::Mode::Get, RemoteFileDialog::Mode::Activate, RemoteFileDialog::Mode::Delete})
        if (const auto context = RemoteFileDialog::helpContext(mode))
            contexts.append({static_cast<std::uint32_t>(*context), true});
    contexts.append({CoordinateSettingsDialog::kHelpTopic, true});
    return contexts;
}

}  // namespace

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

    void backAndForwardWalkThePagesShown()
    {
        HelpWindow help;
        QList<QPushButton*> buttons = help.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        QPushButton* back = buttons[0]->text() == QStringLiteral("&Back") ? buttons[0] : buttons[1];
        QPushButton* forward = back == buttons[0] ? buttons[1] : buttons[0];
        QCOMPARE(forward->text(), QStringLiteral("&Forward"));
        help.showContents();
        QVERIFY(!back->isEnabled());
        help.showTopic(0x20000 + 89);
        QVERIFY(back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(help.currentPage(), QStringLiteral("index.html"));
        QVERIFY(forward->isEnabled());
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(help.currentPage(), QStringLiteral("131161.html"));
    }

    void picturesAreShownAtTheWindowsWidth()
    {
        HelpWindow help;
        help.resize(300, 400);
        help.showTopic(0x20000 + 89);
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        help.resize(300, 400);
        QCoreApplication::processEvents();
        const int room = help.browser()->viewport()->width();
        int pictures = 0;
        for (QTextBlock block = help.browser()->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                if (!image.isValid())
                    continue;
                ++pictures;
                QVERIFY2(image.width() > 0 && image.width() <= room,
                         qPrintable(image.name() + QStringLiteral(" is %1 wide in %2").arg(image.width()).arg(room)));
            }
        QVERIFY(pictures > 0);
    }

    void everyContextTheProgramOpensHasItsPageWithPictures()
    {
        const QDir folder(HelpWindow::helpFolder());
        HelpWindow help;
        for (const auto& [context, windowExists] : contextsTheProgramOpens()) {
            const QString name = QString::number(context) + QStringLiteral(".html");
            help.showTopic(context);
            QVERIFY2(help.currentPage() == name, qPrintable(QStringLiteral("context %1 has no page %2").arg(context).arg(name)));
            const QStringList pictures = matches(textOf(folder.filePath(name)), QStringLiteral("<img src=\"([^\"]+)\""));
            QVERIFY2(!pictures.isEmpty(), qPrintable(name + QStringLiteral(" shows no picture")));
            for (const QString& picture : pictures)
                QVERIFY2(!windowExists || folder.exists(picture),
                         qPrintable(name + QStringLiteral(": picture not taken: ") + picture +
                                    QStringLiteral(" (tools/screenshots names it)")));
        }
    }

    // A context opened from anywhere else would escape the test above.
    void everyPlaceThatOpensAContextIsCovered()
    {
        const QSet<QString> covered = {
            QStringLiteral("src/base/HelpViewer.h"),
            QStringLiteral("src/shell/qt/HelpWindow.h"),
            QStringLiteral("src/shell/qt/HelpWindow.cpp"),
            QStringLiteral("src/editor/ConfigurationFileWindow.cpp"),   // the page kinds' topics
            QStringLiteral("src/comm/RemoteFileDialog.cpp"),            // RemoteFileDialog::helpContext
            QStringLiteral("src/coordsys/CoordinateSettingsDialog.cpp"), // kHelpTopic
        };
        const QDir source(QStringLiteral(RIGWELL_SOURCE_DIR));
        QDirIterator it(source.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (textOf(path).contains(QStringLiteral("showTopic(")))
                QVERIFY2(covered.contains(source.relativeFilePath(path)),
                         qPrintable(source.relativeFilePath(path) +
                                    QStringLiteral(" opens a help context: add its topic to contextsTheProgramOpens")));
        }
    }

    void contentsListEveryPageAndEveryPictureIsThere()
    {
        const QDir folder(HelpWindow::helpFolder());
        QSet<QString> notYetBuilt;
        for (const auto& [context, windowExists] : contextsTheProgramOpens())
            if (!windowExists)
                notYetBuilt << QString::number(context) + QStringLiteral(".html");
        const QStringList listed = matches(textOf(folder.filePath(QStringLiteral("index.html"))), QStringLiteral("href=\"([^\"#]+)\""));
        for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QVERIFY2(listed.contains(page), qPrintable(page + QStringLiteral(" is not in the contents")));
            const QString text = textOf(folder.filePath(page));
            for (const QString& link : matches(text, QStringLiteral("href=\"([^\"#]+)\"")))
                QVERIFY2(folder.exists(link), qPrintable(page + QStringLiteral(" links to a missing page: ") + link));
            if (notYetBuilt.contains(page))
                continue;
            for (const QString& picture : matches(text, QStringLiteral("<img src=\"([^\"]+)\"")))
                QVERIFY2(folder.exists(picture), qPrintable(page + QStringLiteral(": picture not taken: ") + picture));
        }
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
