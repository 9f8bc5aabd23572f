/*
 * Shows help pages in a text browser and keeps their pictures within the width of the page. A
 * request for a topic or the contents becomes a file name, which showPage() loads from the help
 * folder. Both a change of page and a resize of the browser's viewport lead to fitPictures(),
 * which works out a size for each picture and writes it into the document's formats. fittedWidth_
 * remembers the viewport width last fitted, so repeated calls at that width do nothing until a new
 * page resets it.
 */
#include "shell/qt/HelpWindow.h"

#include "platform/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace rigwell {

namespace {

// Where a picture's own size is kept in its format once the picture has been fitted.
constexpr int kNaturalWidth = QTextFormat::UserProperty + 1;
constexpr int kNaturalHeight = QTextFormat::UserProperty + 2;

// A picture as the document holds it: an image, a pixmap, or the bytes of its file.
QImage imageOf(const QVariant& resource)
{
    // File bytes are kept out of this branch whatever conversion Qt offers for them: they are
    // still encoded and need fromData() to decode them. Bytes that cannot be decoded give a null
    // image.
    if (resource.canConvert<QImage>() && resource.typeId() != QMetaType::QByteArray)
        return resource.value<QImage>();
    return QImage::fromData(resource.toByteArray());
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser(this)), back_(new QPushButton(QStringLiteral("&Back"), this)),
      forward_(new QPushButton(QStringLiteral("&Forward"), this))
{
    setWindowTitle(QStringLiteral("Rigwell Help"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    for (QPushButton* button : {back_, forward_}) {
        // Push buttons in a QDialog are auto-default, so Enter could otherwise press Back or
        // Forward.
        button->setAutoDefault(false);
        button->setEnabled(false);
    }
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    // A new page usually finds the viewport as wide as before. Without the reset, fitPictures()
    // would return early and leave the new pictures unfitted.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        fittedWidth_ = -1;
        fitPictures();
    });
    browser_->setOpenExternalLinks(false);
    // The viewport, not the dialog, receives the resize when the page's area changes, including
    // when a scroll bar comes or goes.
    browser_->viewport()->installEventFilter(this);
    resize(640, 520);
}

QString HelpWindow::helpFolder()
{
    return QString::fromStdString(InstallLayout::helpFolder());
}

void HelpWindow::showPage(const QString& fileName)
{
    const QString folder = helpFolder();
    browser_->setSearchPaths({folder});
    if (folder.isEmpty()) {
        browser_->setHtml(QStringLiteral("<p>The help pages were not found beside the program.</p>"));
        return;
    }
    // fromLocalFile() keeps characters such as # in the folder's path as part of the path instead
    // of reading them as URL syntax.
    browser_->setSource(QUrl::fromLocalFile(folder + QLatin1Char('/') + fileName));
    show();
    raise();
}

void HelpWindow::showContents()
{
    showPage(QStringLiteral("index.html"));
}

// Context 12 looks for "12.html" in the help folder.
void HelpWindow::showTopic(std::uint32_t context)
{
    const QString name = QString::number(context) + QStringLiteral(".html");
    if (QFileInfo::exists(helpFolder() + QLatin1Char('/') + name))
        showPage(name);
    else
        showContents();
}

// The file name without its folder, such as "index.html"; empty before a page has been loaded.
QString HelpWindow::currentPage() const
{
    return QFileInfo(browser_->source().toLocalFile()).fileName();
}

// The viewport already has its new width when the event arrives. The event is passed on, not
// consumed, so the browser still lays out its text.
bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == browser_->viewport() && event->type() == QEvent::Resize)
        fitPictures();
    return QDialog::eventFilter(watched, event);
}

void HelpWindow::fitPictures()
{
    QTextDocument* document = browser_->document();
    const int viewportWidth = browser_->viewport()->width();
    // A change of height alone ends here.
    if (viewportWidth == fittedWidth_)
        return;
    // Stored before the formats change: they can make the scroll bar appear or vanish, which
    // resizes the viewport and calls this method again through eventFilter().
    fittedWidth_ = viewportWidth;
    // The room beside the page's margins, less a list's indent for a picture in a list item; the
    // vertical scroll bar may come and go as pictures shrink, so keep clear of it.
    const int scrollBar = browser_->verticalScrollBar()->isVisible() ? 0 : browser_->verticalScrollBar()->sizeHint().width();
    // The room comes out the same with or without the bar. With a bar of 14 and a margin of 4, a
    // viewport of 600 without it gives 600 - 14 - 8 = 578, and one of 586 beside it gives 586 - 0
    // - 8 = 578.
    const int room = viewportWidth - scrollBar - 2 * static_cast<int>(document->documentMargin());
    struct Fit {
        int position;
        int length;
        QTextImageFormat format;
    };
    // Collected first and applied after the walk, because changing formats can split or merge the
    // fragments being iterated. The positions stay valid, as no text is added or removed.
    std::vector<Fit> fits;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        int indent = static_cast<int>(block.blockFormat().leftMargin() + block.blockFormat().rightMargin() +
                                      block.blockFormat().indent() * document->indentWidth());
        if (QTextList* list = block.textList())
            indent += static_cast<int>(list->format().indent() * document->indentWidth());
        // The floor of 16 keeps the width positive for deep indents in a narrow window.
        const int width = std::max(room - indent, 16);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            // The image's own size is read once and kept in the format. Later fits start from it,
            // so a shrunken picture grows back when the window widens.
            if (!format.hasProperty(kNaturalWidth)) {
                const QImage image = imageOf(document->resource(QTextDocument::ImageResource, QUrl(format.name())));
                if (image.isNull())
                    continue;
                format.setProperty(kNaturalWidth, image.width());
                format.setProperty(kNaturalHeight, image.height());
            }
            const int naturalWidth = format.intProperty(kNaturalWidth);
            const int naturalHeight = format.intProperty(kNaturalHeight);
            // Also guards the division below.
            if (naturalWidth <= 0)
                continue;
            // In a width of 400, an 800 x 600 picture becomes 400 x 300, while a 200 x 100 one
            // keeps its size.
            const int shownWidth = std::min(naturalWidth, width);
            format.setWidth(shownWidth);
            format.setHeight(static_cast<double>(naturalHeight) * shownWidth / naturalWidth);
            fits.push_back({fragment.position(), fragment.length(), format});
        }
    }
    for (const Fit& fit : fits) {
        QTextCursor cursor(document);
        cursor.setPosition(fit.position);
        // Equal pictures side by side can share one fragment, so the selection covers its full
        // length.
        cursor.setPosition(fit.position + fit.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fit.format);
    }
}

}  // namespace rigwell
