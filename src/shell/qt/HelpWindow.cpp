#include "shell/qt/HelpWindow.h"

#include "platform/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QVariant>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace rigwell {

namespace {

// A picture as the document holds it: read from its file's bytes, or already an image.
QImage imageOf(const QVariant& resource)
{
    if (resource.canConvert<QImage>() && resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.typeId() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    return {};
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent),
      browser_(new QTextBrowser(this)),
      back_(new QPushButton(QStringLiteral("&Back"), this)),
      forward_(new QPushButton(QStringLiteral("&Forward"), this))
{
    setWindowTitle(QStringLiteral("Rigwell Help"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 0);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(false);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    for (QPushButton* button : {back_, forward_})
        button->setAutoDefault(false);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { fitPictures(); });
    resize(640, 520);
}

void HelpWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitPictures();
}

void HelpWindow::fitPictures()
{
    QTextDocument* document = browser_->document();
    const qreal room = browser_->viewport()->width() - 2 * document->documentMargin() - 4;
    if (room <= 0)
        return;
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!fragment.isValid() || !image.isValid())
                continue;
            const QImage picture = imageOf(document->resource(QTextDocument::ImageResource, QUrl(image.name())));
            if (picture.isNull())
                continue;
            const qreal width = std::min<qreal>(picture.width(), room);
            if (qFuzzyCompare(image.width(), width))
                continue;
            image.setWidth(width);
            image.setHeight(picture.height() * width / picture.width());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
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
    browser_->setSource(QUrl::fromLocalFile(folder + QLatin1Char('/') + fileName));
    show();
    raise();
}

void HelpWindow::showContents()
{
    showPage(QStringLiteral("index.html"));
}

void HelpWindow::showTopic(std::uint32_t context)
{
    const QString name = QString::number(context) + QStringLiteral(".html");
    if (QFileInfo::exists(helpFolder() + QLatin1Char('/') + name))
        showPage(name);
    else
        showContents();
}

QString HelpWindow::currentPage() const
{
    return QFileInfo(browser_->source().toLocalFile()).fileName();
}

}  // namespace rigwell
