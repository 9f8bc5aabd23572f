#pragma once

#include "controls/Control.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rigwell {

struct ChoiceItem {
    std::string text;
    int value = 0;  // the item value; pages that store positions give each item its position

    friend bool operator==(const ChoiceItem&, const ChoiceItem&) = default;
};

// A drop-down list without typing. Items keep the order in which they were added.
class ChoiceList : public Control {
public:
    ChoiceList(std::string id, ControlRect rect) : Control(ControlKind::ChoiceList, std::move(id), {}, rect) {}

    const std::vector<ChoiceItem>& items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }
    void clear();
    void addItem(std::string text, int value);
    // Items "first" to "last" whose value is their number ("0" … "90").
    void addNumbers(int first, int last);

    // The selected position, or -1 for none.
    int selection() const { return selection_; }
    std::optional<int> selectedValue() const;
    const ChoiceItem* selectedItem() const;
    // Programmatic selection; a position outside the items clears it.
    void select(int position);
    // The position of the first item that carries value, or -1.
    int positionOf(int value) const;

    // Choosing a list item by value: selects the first item carrying storedValue; if there is none,
    // selects the item at defaultPosition. Returns the value the page must hold from now on (the
    // stored value, or the default item's value), or nothing when neither exists.
    std::optional<int> selectByValue(int storedValue, int defaultPosition);

    // The user chose the item at position: selects it and runs the handler with the position.
    bool choose(int position);
    // The user chose the first item with this text.
    bool chooseText(const std::string& text);

    std::function<void(int position)> onChosen;

private:
    std::vector<ChoiceItem> items_;
    int selection_ = -1;
};

}  // namespace rigwell
