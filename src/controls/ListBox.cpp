/*
 * Keeps the items and their selected flags in two parallel lists, so inserting, removing and
 * clearing must touch both at the same position. The selection is not stored separately but worked
 * out from the flags on each call. Programmatic changes stop at the observers; the user operations
 * first require a usable control and run the page's handlers after the state has changed.
 */
#include "controls/ListBox.h"

#include <algorithm>

namespace rigwell {

// Three headings leave room for two stops: four stops are cut to the first two, and a single one
// is kept as it is. Without headings the stops are stored uncut.
void ListBox::setColumns(std::vector<std::string> headings, std::vector<int> tabStops)
{
    // One stop between two columns; more would place columns that do not exist.
    if (!headings.empty() && tabStops.size() >= headings.size())
        tabStops.resize(headings.size() - 1);
    headings_ = std::move(headings);
    tabStops_ = std::move(tabStops);
    changed(ControlChange::Items);
}

// With three columns and | standing for a tab, "a|b" gives "a", "b" and an empty cell, and
// "a|b|c|d" gives "a", "b" and "c|d". A list without headings counts as one column and gives the
// whole text. A position outside the list gives no cells at all.
std::vector<std::string> ListBox::cellsOf(int position) const
{
    std::vector<std::string> cells;
    if (position < 0 || position >= count())
        return cells;
    const std::string& text = items_[static_cast<std::size_t>(position)].text;
    const std::size_t columns = std::max<std::size_t>(headings_.size(), 1);
    std::size_t start = 0;
    // The last column keeps any further tabs: nothing of the text is lost.
    while (cells.size() + 1 < columns) {
        const std::size_t tab = text.find('\t', start);
        if (tab == std::string::npos)
            break;
        cells.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    cells.push_back(text.substr(start));
    // Fills up with empty cells when the text has too few tabs, so a caller can index by column.
    cells.resize(columns);
    return cells;
}

void ListBox::clear()
{
    items_.clear();
    selected_.clear();
    changed(ControlChange::Items);
}

void ListBox::addItem(std::string text, std::int64_t value)
{
    insertItem(count(), std::move(text), value);
}

void ListBox::insertItem(int position, std::string text, std::int64_t value)
{
    // A position outside the list appends the item.
    if (position < 0 || position > count())
        position = count();
    items_.insert(items_.begin() + position, ListItem{std::move(text), value});
    // The new item starts unselected, and the flags behind it move along with their items, so the
    // selection stays with the item and not with the position.
    selected_.insert(selected_.begin() + position, false);
    changed(ControlChange::Items);
}

void ListBox::removeItem(int position)
{
    if (position < 0 || position >= count())
        return;
    items_.erase(items_.begin() + position);
    selected_.erase(selected_.begin() + position);
    // Removing a selected item drops its selection as well, and that is reported as Items only.
    changed(ControlChange::Items);
}

// The first match wins when several items share a value; -1 means none has it.
int ListBox::positionOf(std::int64_t value) const
{
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<std::size_t>(i)].value == value)
            return i;
    return -1;
}

// In multiple selection this is the topmost selected item.
int ListBox::selection() const
{
    for (int i = 0; i < count(); ++i)
        if (selected_[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

// Leaves at most one item selected, in either mode. A position outside the list matches no item
// and so clears the selection, which clearSelection uses with -1. However many flags change, one
// report goes out, after the last of them.
void ListBox::select(int position)
{
    bool any = false;
    for (int i = 0; i < count(); ++i) {
        bool want = (i == position);
        if (selected_[static_cast<std::size_t>(i)] != want) {
            selected_[static_cast<std::size_t>(i)] = want;
            any = true;
        }
    }
    if (any)
        changed(ControlChange::Selection);
}

void ListBox::clearSelection()
{
    select(-1);
}

bool ListBox::isSelected(int position) const
{
    return position >= 0 && position < count() && selected_[static_cast<std::size_t>(position)];
}

void ListBox::setSelected(int position, bool selected)
{
    if (position < 0 || position >= count() || selected_[static_cast<std::size_t>(position)] == selected)
        return;
    // Going through select takes the flag from the item selected before; clearing a flag needs no
    // such step.
    if (mode_ == Selection::Single && selected) {
        select(position);
        return;
    }
    selected_[static_cast<std::size_t>(position)] = selected;
    changed(ControlChange::Selection);
}

std::vector<int> ListBox::selectedPositions() const
{
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (selected_[static_cast<std::size_t>(i)])
            out.push_back(i);
    return out;
}

bool ListBox::click(int position)
{
    if (!isUsable() || position < 0 || position >= count())
        return false;
    if (mode_ == Selection::Single)
        select(position);
    else
        setSelected(position, !isSelected(position));
    // In single selection this runs even when the clicked item was already selected and no change
    // was reported.
    if (onSelectionChanged)
        onSelectionChanged();
    return true;
}

bool ListBox::doubleClick(int position)
{
    // The click counts in full: onSelectionChanged runs before onDoubleClicked, and in multiple
    // selection the item is toggled once.
    if (!click(position))
        return false;
    if (onDoubleClicked)
        onDoubleClicked();
    return true;
}

bool ListBox::deselect()
{
    if (!isUsable())
        return false;
    // Nothing to clear still counts as success, but neither observers nor the handler hear of it.
    if (selectedPositions().empty())
        return true;
    for (std::size_t i = 0; i < selected_.size(); ++i)
        selected_[i] = false;
    changed(ControlChange::Selection);
    if (onSelectionChanged)
        onSelectionChanged();
    return true;
}

}  // namespace rigwell
