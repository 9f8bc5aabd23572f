#pragma once

#include "controls/Control.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rigwell {

struct ListItem {
    std::string text;
    std::int64_t value = 0;  // what the item stands for (a page's serial number, a satellite slot)
};

// A list box, unsorted: items keep the order in which they were inserted. In single selection at
// most one item is selected; in multiple selection every click toggles an item.
class ListBox : public Control {
public:
    enum class Selection { Single, Multiple };

    ListBox(std::string id, ControlRect rect, Selection mode = Selection::Single)
        : Control(ControlKind::ListBox, std::move(id), {}, rect), mode_(mode)
    {
    }

    Selection selectionMode() const { return mode_; }

    const std::vector<ListItem>& items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }
    void clear();
    void addItem(std::string text, std::int64_t value);
    void insertItem(int position, std::string text, std::int64_t value);
    void removeItem(int position);
    int positionOf(std::int64_t value) const;

    // Single selection: the selected position or -1.
    int selection() const;
    void select(int position);
    void clearSelection();
    // Multiple selection: whether the item is selected, and the selected positions in list order.
    bool isSelected(int position) const;
    void setSelected(int position, bool selected);
    std::vector<int> selectedPositions() const;

    // The user clicked the item: selects it (toggles it in multiple selection), then the handler runs.
    bool click(int position);
    // The user double-clicked the item: the click, then the double-click handler.
    bool doubleClick(int position);

    std::function<void()> onSelectionChanged;
    std::function<void()> onDoubleClicked;

private:
    Selection mode_;
    std::vector<ListItem> items_;
    std::vector<bool> selected_;
};

}  // namespace rigwell
