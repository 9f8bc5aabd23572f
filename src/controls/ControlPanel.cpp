/*
 * Owns the controls and spreads two kinds of news: changes of a single control go to the observers
 * from subscribe, changes of the panel itself to those from subscribePanel. Focus changes start
 * here, so they do not reach the observers of the control concerned. Both kinds walk a copy of
 * their map, which lets an observer subscribe or unsubscribe while it runs.
 */
#include "controls/ControlPanel.h"

namespace rigwell {

ControlPanel::ControlPanel(Dialogs* dialogs, ControlRect rect) : dialogs_(dialogs), rect_(rect) {}

void ControlPanel::adopt(std::unique_ptr<Control> control)
{
    // Changes the control made before this point, as in its constructor, reach no panel observer.
    control->panel_ = this;
    controls_.push_back(std::move(control));
}

Control* ControlPanel::find(const std::string& id) const
{
    // With duplicate ids the control added first is found.
    for (const auto& control : controls_)
        if (control->id() == id)
            return control.get();
    return nullptr;
}

void ControlPanel::setRect(const ControlRect& rect)
{
    if (rect == rect_)
        return;
    rect_ = rect;
    panelChanged();
}

void ControlPanel::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    panelChanged();
}

void ControlPanel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    panelChanged();
}

void ControlPanel::setControlsEnabled(bool enabled)
{
    if (enabled == controlsEnabled_)
        return;
    controlsEnabled_ = enabled;
    // No control reports Enabled here, though isEffectivelyEnabled may now answer differently;
    // panel observers have to ask the controls again.
    panelChanged();
}

void ControlPanel::setFocus(Control* control)
{
    if (control == focused_)
        return;
    Control* previous = focused_;
    // Switched before either report, so an observer told about the old control already finds the
    // new one in focused().
    focused_ = control;
    if (previous != nullptr)
        controlChanged(*previous, ControlChange::Focus);
    if (control != nullptr)
        controlChanged(*control, ControlChange::Focus);
}

int ControlPanel::subscribe(Observer observer)
{
    int token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void ControlPanel::unsubscribe(int token)
{
    observers_.erase(token);
    // Both maps draw their tokens from one counter, so this removes at most one observer.
    panelObservers_.erase(token);
}

int ControlPanel::subscribePanel(PanelObserver observer)
{
    int token = nextToken_++;
    panelObservers_.emplace(token, std::move(observer));
    return token;
}

void ControlPanel::controlChanged(const Control& control, ControlChange change)
{
    auto observers = observers_;
    for (auto& [token, observer] : observers)
        observer(control, change);
}

void ControlPanel::panelChanged()
{
    auto observers = panelObservers_;
    for (auto& [token, observer] : observers)
        observer(*this);
}

}  // namespace rigwell
