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
// most one item is selected; in multiple selection every click toggles an item. A list in columns
// has headings; each item's text then holds its cells separated by tabs.
class ListBox : public Control {
public:
    enum class Selection { Single, Multiple };

    ListBox(std::string id, ControlRect rect, Selection mode = Selection::Single)
        : Control(ControlKind::ListBox, std::move(id), {}, rect), mode_(mode)
    {
    }

    Selection selectionMode() const { return mode_; }

    // Makes the list one in columns, before a view shows it. tabStops: where each column after the
    // first starts at the least, in dialog units from the list's left edge (a view widens a column
    // whose text would be cut).
    void setColumns(std::vector<std::string> headings, std::vector<int> tabStops);
    bool hasColumns() const { return !headings_.empty(); }
    const std::vector<std::string>& headings() const { return headings_; }
    const std::vector<int>& tabStops() const { return tabStops_; }
    // The cells of an item of a list in columns: its text cut at the tabs, one per heading.
    std::vector<std::string> cellsOf(int position) const;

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
    // The user cleared the selection (a click beside the items, Ctrl+click on the selected one):
    // the selection handler runs when something was selected.
    bool deselect();

    std::function<void()> onSelectionChanged;
    std::function<void()> onDoubleClicked;

private:
    Selection mode_;
    std::vector<std::string> headings_;
    std::vector<int> tabStops_;
    std::vector<ListItem> items_;
    std::vector<bool> selected_;
};

}  // namespace rigwell
