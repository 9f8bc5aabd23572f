#include "editor/qt/CConfigurationFileWindow.h"

#include "base/SettingsEntries.h"
#include "controls/qt/PanelView.h"
#include "editor/ConfigurationFileWindow.h"
#include "editor/RecordPage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <set>

namespace rigwell {

CConfigurationFileWindow::CConfigurationFileWindow(ConfigurationFileWindow& model, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(&model)
{
    windowView_ = new PanelView(model.panel(), this,
                                QSize(ConfigurationFileWindow::kWidth, ConfigurationFileWindow::kHeight));
    windowView_->move(0, 0);
    setMinimumSize(windowView_->size());
    QSize size(setting::kConfigurationWindowWidth.value(model.settings()),
               setting::kConfigurationWindowHeight.value(model.settings()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size.expandedTo(minimumSize()));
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
    rememberSize();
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
    bool added = false;
    auto visit = [&](RecordPage* page) {
        if (page == nullptr)
            return;
        live.insert(page->serial());
        if (page->panel().isShown() && pages_.count(page->serial()) == 0) {
            // The window's own mnemonics (Save, Remove...) stay the window's.
            auto* view = new PanelView(page->panel(), windowView_, {}, windowView_->mnemonics());
            view->raise();
            pages_[page->serial()] = view;
            added = true;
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
    if (added)
        layOut();
}

void CConfigurationFileWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void CConfigurationFileWindow::layOut()
{
    if (model_ == nullptr)
        return;
    const int dx = std::max(width() - minimumWidth(), 0);
    const int dy = std::max(height() - minimumHeight(), 0);
    // A third of the width to the lists, the rest to the page area; the height shared by the two
    // lists, all of it to the page area. The buttons keep to the edges they stand by.
    const int lists = dx / 3;
    const int page = dx - lists;
    const int upper = dy / 2;
    const int lower = dy - upper;
    using Stretch = PanelView::Stretch;
    windowView_->setSelfStretch({0, 0, dx, dy});
    windowView_->setStretch("contents", {0, 0, lists, upper});
    windowView_->setStretch("add", {0, upper, 0, 0});
    windowView_->setStretch("remove", {lists, upper, 0, 0});
    windowView_->setStretch("availableLabel", {0, upper, 0, 0});
    windowView_->setStretch("available", {0, upper, lists, lower});
    windowView_->setStretch("pageTitle", {lists, 0, page, 0});
    windowView_->setStretch("position", {dx, 0, 0, 0});
    windowView_->setStretch("pageFrame", {lists, 0, page, dy});
    for (const char* button : {"transmit", "save", "close", "help"})
        windowView_->setStretch(button, {dx, dy, 0, 0});
    for (auto& [serial, view] : pages_)
        view->setSelfStretch(Stretch{lists, 0, page, dy});
}

void CConfigurationFileWindow::rememberSize()
{
    const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
    // Its own size is no choice of the user's: a later, larger layout still opens at its own size.
    const bool own = size.width() <= minimumWidth() && size.height() <= minimumHeight();
    setting::kConfigurationWindowWidth.setValue(model_->settings(), own ? 0 : size.width());
    setting::kConfigurationWindowHeight.setValue(model_->settings(), own ? 0 : size.height());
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
