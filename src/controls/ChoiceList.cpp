/*
 * Keeps a list of items and a selected position that is either -1 or within the list. Programmatic
 * selection only reports a change, while a user's choice also runs the handler. Lookups by value
 * or text take the first match.
 */
#include "controls/ChoiceList.h"

namespace rigwell {

void ChoiceList::clear()
{
    items_.clear();
    // The lost selection is reported only as an Items change.
    selection_ = -1;
    changed(ControlChange::Items);
}

void ChoiceList::addItem(std::string text, int value)
{
    items_.push_back({std::move(text), value});
    changed(ControlChange::Items);
}

void ChoiceList::addNumbers(int first, int last)
{
    for (int n = first; n <= last; ++n)
        items_.push_back({std::to_string(n), n});
    // One notification covers the whole range, even an empty one.
    changed(ControlChange::Items);
}

std::optional<int> ChoiceList::selectedValue() const
{
    if (const ChoiceItem* item = selectedItem())
        return item->value;
    return std::nullopt;
}

const ChoiceItem* ChoiceList::selectedItem() const
{
    if (selection_ < 0 || selection_ >= count())
        return nullptr;
    return &items_[static_cast<std::size_t>(selection_)];
}

void ChoiceList::select(int position)
{
    int next = (position >= 0 && position < count()) ? position : -1;
    if (next == selection_)
        return;
    selection_ = next;
    changed(ControlChange::Selection);
}

int ChoiceList::positionOf(int value) const
{
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<std::size_t>(i)].value == value)
            return i;
    return -1;
}

std::optional<int> ChoiceList::selectByValue(int storedValue, int defaultPosition)
{
    // With values 10, 20, 30, a stored 25 and default position 0 select and return 10; default
    // position 7 clears the selection and returns nothing.
    int position = positionOf(storedValue);
    if (position < 0)
        position = defaultPosition;
    select(position);
    return selectedValue();
}

bool ChoiceList::choose(int position)
{
    if (!isUsable() || position < 0 || position >= count())
        return false;
    // Choosing the selected item again reports no change but still runs the handler.
    select(position);
    if (onChosen)
        onChosen(position);
    return true;
}

bool ChoiceList::chooseText(const std::string& text)
{
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<std::size_t>(i)].text == text)
            return choose(i);
    return false;
}

}  // namespace rigwell
