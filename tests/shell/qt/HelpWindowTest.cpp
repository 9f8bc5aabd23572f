/*
 * Checks the help window and the help folder beside the executable against each other and against
 * the program's own tables. The window tests drive a HelpWindow by context number and buttons,
 * then read back the current page name or the picture sizes in its text document. The folder tests
 * read the HTML as plain text, pull out links and picture names by regular expression, and look
 * those up on disk. Both kinds draw on one list of contexts gathered from the page registry and
 * the dialogs, and a scan of the source tree guards that list against gaps.
 */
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
#include <QtTest>

using namespace rigwell;

namespace {

// A file that can't be opened reads as an empty string, so to the callers it looks like a page
// without links or pictures.
QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the first capture group of each match, in text order and with duplicates kept, so the
// pattern must contain a group.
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
    // A mode for which helpContext gives no value is left out of the list.
    for (auto mode : {RemoteFileDialog::Mode::Get, RemoteFileDialog::Mode::Activate, RemoteFileDialog::Mode::Delete})
        if (const auto context = RemoteFileDialog::helpContext(mode))
            contexts.append({static_cast<std::uint32_t>(*context), true});
    contexts.append({CoordinateSettingsDialog::kHelpTopic, true});
    return contexts;
}

// The pictures of the page shown: their shown width and height.
QList<QSizeF> picturesShown(const HelpWindow& help)
{
    // These are the sizes set in the document's image formats, not the pixel sizes of the files,
    // so they change when the window refits its pictures.
    QList<QSizeF> sizes;
    const QTextDocument* document = help.browser()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
                sizes << QSizeF(format.width(), format.height());
            }
    return sizes;
}

}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void contextNumbersOpenTheirPagesAndUnknownOnesTheContents()
    {
        QVERIFY2(!HelpWindow::helpFolder().isEmpty(), "help pages are copied beside the executable");
        HelpWindow help;
        // Pages are named by the context in decimal: 0x20000 is 131072, and 131072 + 89 gives
        // 131161.html.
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
        QVERIFY(!help.backButton()->isEnabled());
        QVERIFY(!help.forwardButton()->isEnabled());
        help.showTopic(0x20000 + 89);
        help.showTopic(68537);
        help.showContents();
        QVERIFY(help.backButton()->isEnabled());
        QVERIFY(!help.forwardButton()->isEnabled());
        // The history is now 131161, 68537, index. Two steps back reach its first entry, where the
        // back button must go dark.
        help.backButton()->click();
        help.backButton()->click();
        QCOMPARE(help.currentPage(), QStringLiteral("131161.html"));
        QVERIFY(!help.backButton()->isEnabled());
        help.forwardButton()->click();
        QCOMPARE(help.currentPage(), QStringLiteral("68537.html"));
        QVERIFY(help.forwardButton()->isEnabled());
        // A page opened after going back drops the pages ahead.
        help.showTopic(68536);
        QVERIFY(!help.forwardButton()->isEnabled());
        // The history is now 131161, 68537, 68536, so one step back lands on 68537 and not on the
        // contents page that was dropped.
        help.backButton()->click();
        QCOMPARE(help.currentPage(), QStringLiteral("68537.html"));
    }

    // The Coordinate System page: pictures in paragraphs and one in a list item.
    void picturesWiderThanTheWindowAreShownAtItsWidth()
    {
        HelpWindow help;
        help.resize(1400, 700);
        help.show();
        help.showTopic(0x20000 + 39);
        // The sizes are read only once the window is on screen, when the viewport has its real
        // width.
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        const QList<QSizeF> natural = picturesShown(help);
        QVERIFY(natural.size() >= 4);
        for (const QSizeF& size : natural)
            QVERIFY2(size.width() > 320, "the page's pictures are wider than the narrow window below");

        help.resize(360, 700);
        QCoreApplication::processEvents();
        // The viewport is what a picture must fit; frame and scroll bar can make it narrower than
        // the 360 of the window.
        const int room = help.browser()->viewport()->width();
        const QList<QSizeF> narrow = picturesShown(help);
        QCOMPARE(narrow.size(), natural.size());
        for (int i = 0; i < narrow.size(); ++i) {
            QVERIFY2(narrow[i].width() <= room, qPrintable(QStringLiteral("picture %1 is %2 wide in %3").arg(i).arg(narrow[i].width()).arg(room)));
            // The lower bound catches pictures shrunk far more than the width demands.
            QVERIFY(narrow[i].width() > room / 2);
            // Height must shrink with width: 800 by 600 fitted to 340 becomes 340 by 255, a ratio
            // of 0.75 both times. The tolerance leaves space for rounding to whole pixels, as half
            // a pixel in 340 is about 0.0015.
            QVERIFY(qAbs(narrow[i].height() / narrow[i].width() - natural[i].height() / natural[i].width()) < 0.01);
        }
        // Wide again: the pictures at their own size, never larger.
        help.resize(1400, 700);
        QCoreApplication::processEvents();
        QCOMPARE(picturesShown(help), natural);
        // Back to a page shown before: fitted again.
        help.showTopic(68537);
        help.resize(360, 700);
        QCoreApplication::processEvents();
        // The window was narrowed while another page was shown, so the pictures have to be fitted
        // on opening the page. No events are processed before the check, so this must be done when
        // click() returns.
        help.backButton()->click();
        for (const QSizeF& size : picturesShown(help))
            QVERIFY(size.width() <= help.browser()->viewport()->width());
    }

    // Pictures are taken for every window; the help folder (and so an installed tree) holds those a
    // page shows and no others.
    void everyPictureInTheHelpFolderIsShownByAPage()
    {
        const QDir folder(HelpWindow::helpFolder());
        // Holds the src values as written in the pages, relative to the help folder, which is why
        // the file names below get "images/" put in front.
        QSet<QString> shown;
        for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files))
            for (const QString& picture : matches(textOf(folder.filePath(page)), QStringLiteral("<img src=\"([^\"]+)\"")))
                shown << picture;
        const QDir images(folder.filePath(QStringLiteral("images")));
        QVERIFY2(images.exists(), "the build takes the help pictures");
        const QStringList files = images.entryList(QDir::Files | QDir::Hidden);
        // Without a minimum, an almost empty folder would pass the loop below with nothing to
        // check.
        QVERIFY(files.size() > 30);
        for (const QString& file : files)
            QVERIFY2(file == QStringLiteral(".copied") || shown.contains(QStringLiteral("images/") + file),
                     qPrintable(QStringLiteral("no help page shows images/") + file));
    }

    void everyContextTheProgramOpensHasItsPageWithPictures()
    {
        const QDir folder(HelpWindow::helpFolder());
        HelpWindow help;
        for (const auto& [context, windowExists] : contextsTheProgramOpens()) {
            const QString name = QString::number(context) + QStringLiteral(".html");
            help.showTopic(context);
            // An unknown context falls back to index.html, so comparing the name is what reveals a
            // missing page.
            QVERIFY2(help.currentPage() == name, qPrintable(QStringLiteral("context %1 has no page %2").arg(context).arg(name)));
            const QStringList pictures = matches(textOf(folder.filePath(name)), QStringLiteral("<img src=\"([^\"]+)\""));
            QVERIFY2(!pictures.isEmpty(), qPrintable(name + QStringLiteral(" shows no picture")));
            // A page must name a picture in any case, but the file has to exist only if the window
            // to be pictured does.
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
            QStringLiteral("src/shell/qt/DesktopProgram.cpp"),           // passes them on to the window
            QStringLiteral("src/editor/ConfigurationFileWindow.cpp"),   // the page kinds' topics
            QStringLiteral("src/comm/RemoteFileDialog.cpp"),            // RemoteFileDialog::helpContext
            QStringLiteral("src/coordsys/CoordinateSettingsDialog.cpp"), // kHelpTopic
        };
        const QDir source(QStringLiteral(RIGWELL_SOURCE_DIR));
        QDirIterator it(source.filePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // This is a plain text search, so declarations, definitions and even comments
            // containing the call count as well.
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
        // The pattern wants the closing quote before any #, so links with an anchor, such as
        // "68537.html#top", are not matched at all.
        const QStringList listed = matches(textOf(folder.filePath(QStringLiteral("index.html"))), QStringLiteral("href=\"([^\"#]+)\""));
        // The listing includes index.html, so the contents page must link to itself too.
        for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QVERIFY2(listed.contains(page), qPrintable(page + QStringLiteral(" is not in the contents")));
            const QString text = textOf(folder.filePath(page));
            for (const QString& link : matches(text, QStringLiteral("href=\"([^\"#]+)\"")))
                QVERIFY2(folder.exists(link), qPrintable(page + QStringLiteral(" links to a missing page: ") + link));
            // Placed after the link check, so pages of windows not yet built still have their
            // links verified and skip only the pictures.
            if (notYetBuilt.contains(page))
                continue;
            for (const QString& picture : matches(text, QStringLiteral("<img src=\"([^\"]+)\"")))
                QVERIFY2(folder.exists(picture), qPrintable(page + QStringLiteral(": picture not taken: ") + picture));
        }
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
