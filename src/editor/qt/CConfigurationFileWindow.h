#pragma once

#include <QWidget>
#include <cstdint>
#include <map>

namespace rigwell {

class ConfigurationFileWindow;
class PanelView;
class RecordPage;

// The configuration file window on the desktop: a modeless window over the main window that renders
// the window model's controls and, over its page frame, the page on show. The close box runs the
// model's Close flow; the model decides whether the window goes. It opens at its own size, or at the
// larger size the user left it at; enlarged, its lists and its page area grow with it.
class CConfigurationFileWindow : public QWidget {
    Q_OBJECT
public:
    CConfigurationFileWindow(ConfigurationFileWindow& model, QWidget* parent = nullptr);
    ~CConfigurationFileWindow() override;

    // The model is about to be destroyed: every view lets go of it.
    void detach();

    ConfigurationFileWindow* model() const { return model_; }
    PanelView* windowView() const { return windowView_; }
    // The view of a page, once the page has been shown; nullptr before.
    PanelView* pageView(const RecordPage& page) const;
    // The view of the page on show, or nullptr.
    PanelView* currentPageView() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Makes views for pages that are shown and drops those of pages that are gone.
    void syncPages();
    // Moves and grows the window's controls and the pages by what the window is larger than its own
    // size.
    void layOut();
    void rememberSize();

    ConfigurationFileWindow* model_;
    PanelView* windowView_;
    std::map<std::int64_t, PanelView*> pages_;  // by page serial
    int panelToken_ = 0;
    bool syncing_ = false;
};

}  // namespace rigwell
