/*
 * Sorts the satellites of one SV enable record into three lists by state and writes the lists back
 * as states. The constructor reads the record into record_, and refresh fills the lists from it.
 * The arrow buttons call move, which changes the lists alone; store then turns each item's list
 * into a state byte and writes the record. Each item carries its slot number as its value, which
 * links it to its byte and fixes its place in a list.
 */
#include "editor/SvEnablePage.h"

#include "base/TextFormat.h"
#include "controls/Button.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "receivers/ReceiverCapabilities.h"

#include <algorithm>

namespace rigwell {

namespace {

// Slots count from 0, so 32 is the satellite shown as SV33.
constexpr int kFirstGlonassInGps = 32;

// Families that track both constellations name the constellation in the title.
bool namesConstellation(int deviceType)
{
    // A device type missing from this list gets the plain title on both pages.
    constexpr int kBoth[] = {0, 11, 15, 20, 22, 23, 25, 52};
    return std::find(std::begin(kBoth), std::end(kBoth), deviceType) != std::end(kBoth);
}

}  // namespace

SvEnablePage::SvEnablePage(PageHost& host, const PageKind& kind) : RecordPage(host, kind)
{
    const RecordInfo* info = RecordCatalog::record(recordType());
    // The buffer gets the catalog's image size before the record is read into it. If the record is
    // absent or cannot be read, the defaults for the file's device type replace the whole buffer.
    record_.assign(info != nullptr ? info->imageSize : 0, 0);
    if (!file().isPresent(recordType()) || !file().readRecord(recordType(), 0, record_))
        record_ = RecordCatalog::defaults(recordType(), fileDeviceType());
    // Must follow the assignments above, since assigning the defaults can replace the vector's
    // storage.
    setBoundRecord(record_);

    constexpr std::array<const char*, 3> kCaptions = {"Never Use", "Use If Healthy", "Always Use"};
    constexpr std::array<const char*, 3> kIds = {"never", "healthy", "always"};
    constexpr int kListWidth = 50;
    constexpr int kGap = 20;
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        // The lists start at x = 5, 75 and 145, which leaves a gap of 20 between them for the
        // buttons.
        const int x = 5 + static_cast<int>(i) * (kListWidth + kGap);
        auto& caption = panel().add<Label>(std::string(kIds[i]) + "Label", kCaptions[i],
                                           ControlRect{x - 5, 6, kListWidth + 10, 8}, TextAlignment::Centre);
        lists_[i] = &panel().add<ListBox>(kIds[i], ControlRect{x, 16, kListWidth, 130}, ListBox::Selection::Multiple);
        lists_[i]->setLabelledBy(&caption);
    }
    auto button = [this](const char* id, const char* text, int between, int y, ListBox& from, ListBox& to) {
        // Centres a button 14 wide in its gap: for between = 0, x is 58 in the gap from 55 to 75;
        // for between = 1, it is 128 in the gap from 125 to 145.
        const int x = 5 + (between + 1) * kListWidth + between * kGap + 3;
        panel().add<Button>(id, text, ControlRect{x, y, kGap - 6, 14}).onClicked = [this, &from, &to] {
            move(from, to);
        };
    };
    ListBox& left = *lists_[0];
    ListBox& middle = *lists_[1];
    ListBox& right = *lists_[2];
    button("middleToLeft", "<", 0, 60, middle, left);
    button("leftToMiddle", ">", 0, 80, left, middle);
    button("middleToRight", ">", 1, 60, middle, right);
    button("rightToMiddle", "<", 1, 80, right, middle);
}

std::string SvEnablePage::slotText(RecordType type, int slot)
{
    if (type == recordtype::kGlonassSvEnable)
        return formatText("SVR%d%s", slot + 1, "");
    return formatText("SV%d%s", slot + 1, slot >= kFirstGlonassInGps ? " (GLN)" : "");
}

std::string SvEnablePage::title() const
{
    if (!namesConstellation(fileDeviceType()))
        return fixedTitle();
    return fixedTitle() + (recordType() == recordtype::kGlonassSvEnable ? " - GLONASS" : " - GPS");
}

FieldId SvEnablePage::stateField() const
{
    // The two record types differ in this field, through which the slot count and the states are
    // reached.
    return recordType() == recordtype::kGlonassSvEnable ? FieldId::GlonassSvEnableState : FieldId::SvEnableState;
}

int SvEnablePage::slotCount() const
{
    return RecordCatalog::field(stateField()).count;
}

ListBox& SvEnablePage::listOfState(int state) const
{
    // The index in kStates is the list's index: state 1 gives the left list, 0 the middle one and
    // 2 the right one.
    for (std::size_t i = 0; i < kStates.size(); ++i)
        if (kStates[i] == state)
            return *lists_[i];
    // A state byte the record does not define is used as "use if healthy", as the report words it.
    return *lists_[1];
}

void SvEnablePage::refresh()
{
    // Rebuilds the lists from record_, which learns of moves in store.
    for (ListBox* list : lists_)
        list->clear();
    const ReceiverCapabilities& rules = capabilities();
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (!rules.svSlotListed(recordType(), slot))
            continue;
        const auto state = static_cast<int>(RecordCatalog::integer(stateField(), record_, slot));
        listOfState(state).addItem(slotText(recordType(), slot), slot);
    }
}

void SvEnablePage::move(ListBox& from, ListBox& to)
{
    const std::vector<int> selected = from.selectedPositions();
    // Goes from the last position to the first, so that a removal does not shift those still to
    // come: with 1 and 3 selected, removing 3 leaves 1 valid. This relies on the positions being
    // in ascending order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const ListItem item = from.items()[static_cast<std::size_t>(*it)];
        int before = 0;
        // Finds the first item with an equal or higher slot, to keep slot order: slot 7 goes to
        // position 2 in a list of 2, 5 and 9.
        while (before < to.count() && to.items()[static_cast<std::size_t>(before)].value < item.value)
            ++before;
        to.insertItem(before, item.text, item.value);
        from.removeItem(*it);
    }
    setModified(true);
}

bool SvEnablePage::store()
{
    if (!isModified())
        return true;
    // Unlisted slots have no item here, so their bytes stay as they were read.
    for (std::size_t i = 0; i < lists_.size(); ++i)
        for (const ListItem& item : lists_[i]->items())
            RecordCatalog::setInteger(stateField(), record_, kStates[i], static_cast<int>(item.value));
    const bool ok = file().writeRecord(recordType(), 0, record_);
    setModified(false);
    return ok;
}

}  // namespace rigwell
