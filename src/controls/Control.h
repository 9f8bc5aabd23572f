#pragma once

#include "controls/ControlRect.h"

#include <functional>
#include <map>
#include <string>

namespace rigwell {

class ControlPanel;

enum class ControlKind { Label, Button, CheckBox, RadioButton, ChoiceList, ListBox, TextField, GroupFrame, DateTimePicker, Picture };

// What changed on a control, so that a view can update only that part.
enum class ControlChange { Text, Geometry, Visible, Enabled, Items, Selection, Checked, Focus, Value };

// The presentation model of one control of a page or dialog. A view renders a control from these
// properties alone and forwards the user's actions to the model's user operations (click, choose,
// type, leave), which run the page's handlers; programmatic setters never run handlers.
class Control {
public:
    using Observer = std::function<void(const Control&, ControlChange)>;

    Control(ControlKind kind, std::string id, std::string text, ControlRect rect);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& id() const { return id_; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);

    const ControlRect& rect() const { return rect_; }
    void setRect(const ControlRect& rect);
    // Takes the other control's position and size (a row that moves into another row's place).
    void moveOnto(const Control& other) { setRect(other.rect()); }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // The control's own enabled state, as the page's logic sets it.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // What the view shows: the own state, gated by the page's enableControls and the panel's state.
    bool isEffectivelyEnabled() const;
    // Whether a user can act on the control now: shown and effectively enabled on a shown panel.
    bool isUsable() const;

    // The control whose text names this one for screen readers: the label before a list or field,
    // or the radio button or check box a field stands beside. None for controls with their own text.
    Control* labelledBy() const { return labelledBy_; }
    void setLabelledBy(Control* label) { labelledBy_ = label; }

    bool hasFocus() const;
    void takeFocus();

    int subscribe(Observer observer);
    void unsubscribe(int token);

    ControlPanel* panel() const { return panel_; }

protected:
    void changed(ControlChange change);

private:
    friend class ControlPanel;

    ControlKind kind_;
    std::string id_;
    std::string text_;
    ControlRect rect_;
    bool visible_ = true;
    bool enabled_ = true;
    ControlPanel* panel_ = nullptr;
    Control* labelledBy_ = nullptr;
    std::map<int, Observer> observers_;
    int nextToken_ = 1;
};

}  // namespace rigwell
