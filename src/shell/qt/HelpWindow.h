#pragma once

#include "base/HelpViewer.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QPushButton;
class QTextBrowser;

namespace rigwell {

// The program's help: HTML pages shipped beside the executable (help/ in the build tree,
// ../share/rigwell/help in an installed tree). Context numbers address pages named "<number>.html";
// the contents page is "index.html". Back and Forward walk the pages shown; a picture wider than the
// window is shown at the window's width.
class HelpWindow : public QDialog, public HelpViewer {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Folder of the help pages, or an empty text when none is found.
    static QString helpFolder();

    void showContents() override;
    // Shows the topic of a context number; a number without a page shows the contents.
    void showTopic(std::uint32_t context) override;
    QString currentPage() const;

    QTextBrowser* browser() const { return browser_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(const QString& fileName);
    // Sets every picture of the page to its own size, or to the width the page has for it when it
    // is wider.
    void fitPictures();

    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
    int fittedWidth_ = -1;
};

}  // namespace rigwell
