#include "editor/qt/CConfigurationFileWindow.h"

#include "controls/qt/PanelView.h"
#include "editor/ConfigurationFileWindow.h"
#include "editor/RecordPage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <set>

namespace rigwell {

CConfigurationFileWindow::CConfigurationFileWindow(ConfigurationFileWindow& model, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(&model)
{
    windowView_ = new PanelView(model.panel(), this,
                                QSize(ConfigurationFileWindow::kWidth, ConfigurationFileWindow::kHeight));
    windowView_->move(0, 0);
    setFixedSize(windowView_->size());
    setWindowTitle(QString::fromStdString(model.caption()));
    model.onCaptionChanged = [this] {
        if (model_ != nullptr)
            setWindowTitle(QString::fromStdString(model_->caption()));
    };
    // Any change of the window's own controls (lists, labels, buttons) may come with another page.
    panelToken_ = model.panel().subscribe([this](const Control&, ControlChange) {
        if (model_ != nullptr)
            syncPages();
    });
    syncPages();
}

CConfigurationFileWindow::~CConfigurationFileWindow()
{
    detach();
}

void CConfigurationFileWindow::detach()
{
    if (model_ == nullptr)
        return;
    model_->onCaptionChanged = nullptr;
    model_->panel().unsubscribe(panelToken_);
    for (auto& [serial, view] : pages_)
        view->detach();
    windowView_->detach();
    model_ = nullptr;
}

PanelView* CConfigurationFileWindow::pageView(const RecordPage& page) const
{
    auto it = pages_.find(page.serial());
    return it == pages_.end() ? nullptr : it->second;
}

PanelView* CConfigurationFileWindow::currentPageView() const
{
    if (model_ == nullptr || model_->currentPage() == nullptr)
        return nullptr;
    return pageView(*model_->currentPage());
}

void CConfigurationFileWindow::syncPages()
{
    if (model_ == nullptr || syncing_)
        return;
    syncing_ = true;
    std::set<std::int64_t> live;
    auto visit = [&](RecordPage* page) {
        if (page == nullptr)
            return;
        live.insert(page->serial());
        if (page->panel().isShown() && pages_.count(page->serial()) == 0) {
            // The window's own mnemonics (Save, Remove...) stay the window's.
            auto* view = new PanelView(page->panel(), windowView_, {}, windowView_->mnemonics());
            view->raise();
            pages_[page->serial()] = view;
        }
    };
    for (RecordPage* page : model_->pagesOf(model_->contentsList()))
        visit(page);
    for (RecordPage* page : model_->pagesOf(model_->availableList()))
        visit(page);
    visit(model_->currentPage());
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (live.count(it->first) == 0) {
            // The page object is gone (Remove, Close): its view must not reach for it.
            it->second->detach();
            it->second->hide();
            it->second->deleteLater();
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
    syncing_ = false;
}

void CConfigurationFileWindow::closeEvent(QCloseEvent* event)
{
    // The model's Close flow asks to save; the window goes when the main window destroys its model.
    event->ignore();
    if (model_ != nullptr)
        model_->close();
}

void CConfigurationFileWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape never closes the window behind the user's back; Close and the close box do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace rigwell
