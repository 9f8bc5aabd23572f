#pragma once

#include "controls/Control.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rigwell {

class Dialogs;

// The controls of one page or dialog, in creation (tab) order, with the panel's own shown and enabled
// state, the gate of enableControls, and the focus. A view builds its widgets by walking controls()
// and subscribes once to hear of every change on the panel.
class ControlPanel {
public:
    using Observer = std::function<void(const Control&, ControlChange)>;
    using PanelObserver = std::function<void(const ControlPanel&)>;

    // Field validation messages go through dialogs; without it they are not shown.
    explicit ControlPanel(Dialogs* dialogs = nullptr, ControlRect rect = {});
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    template <typename T, typename... Args>
    T& add(Args&&... args)
    {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *control;
        adopt(std::move(control));
        return ref;
    }

    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    Control* find(const std::string& id) const;
    // The control with the id, as the class it is. An id that is missing or names another kind of
    // control is a fault of the caller: std::out_of_range.
    template <typename T>
    T& get(const std::string& id) const
    {
        if (auto* control = dynamic_cast<T*>(find(id)))
            return *control;
        throw std::out_of_range("no such control: " + id);
    }

    const ControlRect& rect() const { return rect_; }
    void setRect(const ControlRect& rect);

    // The panel as a whole, as the window shows, hides, enables and disables a page.
    bool isShown() const { return shown_; }
    void setShown(bool shown);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActive() const { return shown_ && enabled_; }

    // enableControls: gates every control without forgetting which the page's logic disabled itself.
    bool controlsEnabled() const { return controlsEnabled_; }
    void setControlsEnabled(bool enabled);

    Control* focused() const { return focused_; }
    void setFocus(Control* control);

    Dialogs* dialogs() const { return dialogs_; }

    int subscribe(Observer observer);
    void unsubscribe(int token);
    // Shown, enabled, gate and geometry of the panel itself.
    int subscribePanel(PanelObserver observer);

private:
    friend class Control;

    void adopt(std::unique_ptr<Control> control);
    void controlChanged(const Control& control, ControlChange change);
    void panelChanged();

    Dialogs* dialogs_;
    ControlRect rect_;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* focused_ = nullptr;
    bool shown_ = true;
    bool enabled_ = true;
    bool controlsEnabled_ = true;
    std::map<int, Observer> observers_;
    std::map<int, PanelObserver> panelObservers_;
    int nextToken_ = 1;
};

}  // namespace rigwell
