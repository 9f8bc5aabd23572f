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
// the contents page is "index.html".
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(const QString& fileName);
    // Pictures wider than the page's text area are shown at its width, their height in proportion.
    void fitPictures();

    QTextBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
};

}  // namespace rigwell
