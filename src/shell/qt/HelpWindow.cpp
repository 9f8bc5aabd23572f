/*
 * Shows help pages in one reusable, non-modal window. Requests for the contents or a topic both
 * end in showPage, which asks for the help folder anew each time and loads the page from there.
 */
#include "shell/qt/HelpWindow.h"

#include "platform/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace rigwell {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Rigwell Help"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(false);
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
    browser_->setSource(QUrl::fromLocalFile(folder + QLatin1Char('/') + fileName));
    show();
    // The window may already be open behind others, where show() alone would not bring it forward.
    raise();
}

void HelpWindow::showContents()
{
    showPage(QStringLiteral("index.html"));
}

void HelpWindow::showTopic(std::uint32_t context)
{
    // Context 12, for example, looks for 12.html in the help folder.
    const QString name = QString::number(context) + QStringLiteral(".html");
    if (QFileInfo::exists(helpFolder() + QLatin1Char('/') + name))
        showPage(name);
    else
        showContents();
}

QString HelpWindow::currentPage() const
{
    // Follows links clicked in the browser too; empty until a page has been loaded.
    return QFileInfo(browser_->source().toLocalFile()).fileName();
}

}  // namespace rigwell
