/*
 * Holds the state that controls share and reports changes to text, place, visibility and
 * enablement. A setter stores the new value before it calls changed, so observers already read the
 * new state, and setting an equal value reports nothing. The control's own observers run first,
 * then the panel passes the change on to its observers. A control without a panel goes by its own
 * flags alone and cannot take the focus.
 */
#include "controls/Control.h"

#include "controls/ControlPanel.h"

#include <utility>

namespace rigwell {

Control::Control(ControlKind kind, std::string id, std::string text, ControlRect rect)
    : kind_(kind), id_(std::move(id)), text_(std::move(text)), rect_(rect)
{
}

void Control::setText(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    changed(ControlChange::Text);
}

void Control::setRect(const ControlRect& rect)
{
    if (rect == rect_)
        return;
    rect_ = rect;
    changed(ControlChange::Geometry);
}

void Control::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    changed(ControlChange::Visible);
}

void Control::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    changed(ControlChange::Enabled);
}

bool Control::isEffectivelyEnabled() const
{
    return enabled_ && (panel_ == nullptr || panel_->controlsEnabled());
}

bool Control::isUsable() const
{
    return visible_ && isEffectivelyEnabled() && (panel_ == nullptr || panel_->isActive());
}

bool Control::hasFocus() const
{
    return panel_ != nullptr && panel_->focused() == this;
}

void Control::takeFocus()
{
    if (panel_ != nullptr)
        panel_->setFocus(this);
}

int Control::subscribe(Observer observer)
{
    int token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void Control::unsubscribe(int token)
{
    observers_.erase(token);
}

void Control::changed(ControlChange change)
{
    // Copy first: an observer may unsubscribe itself.
    auto observers = observers_;
    // An observer that an earlier one removes during this round is still called, because the copy
    // holds it.
    for (auto& [token, observer] : observers)
        observer(*this, change);
    if (panel_ != nullptr)
        panel_->controlChanged(*this, change);
}

}  // namespace rigwell
