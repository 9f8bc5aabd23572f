/*
 * Lists zones or saved sites by group or by search text, and turns the chosen row into a choice
 * made in the shared selection component. Each new list clears the chosen entry, so an index does
 * not outlive its list. Choosing an entry already hands it to the component, because the area
 * picture needs the resulting record; finish hands it over again and returns the code.
 */
#include "coordsys/SelectionWizard.h"

#include "coordsys/ZoneAreaPicture.h"
#include "cscomponents/CsResultCodes.h"

namespace rigwell {

namespace {

std::string zoneText(const cs::ZoneEntry& zone, bool withGroup)
{
    std::string text = withGroup ? zone.group + " - " + zone.name : zone.name;
    // Code 0 means there is none to show. Group "UTM", name "33N" and code 32633 give "UTM - 33N
    // (EPSG:32633)".
    if (zone.code != 0)
        text += " (EPSG:" + std::to_string(zone.code) + ")";
    return text;
}

}  // namespace

SelectionWizard::SelectionWizard(cs::ICsSelect& select)
    : select_(select), groups_(select.groups()), sites_(select.sites()), area_(zoneAreaPicture({}))
{
    // Must stay the last group, as listGroup recognises it by position.
    if (!sites_.empty())
        groups_.emplace_back(kSavedSites);
}

void SelectionWizard::chooseGroup(int index)
{
    group_ = index >= 0 && static_cast<std::size_t>(index) < groups_.size() ? index : -1;
    search_.clear();
    listGroup();
}

void SelectionWizard::listGroup()
{
    entries_.clear();
    entry_ = -1;
    if (group_ < 0)
        return;
    const std::string& group = groups_[static_cast<std::size_t>(group_)];
    // With two zone groups and some saved sites, groups_ has three entries and index 2 means the
    // sites.
    if (!sites_.empty() && static_cast<std::size_t>(group_) == groups_.size() - 1) {
        for (std::size_t i = 0; i < sites_.size(); ++i)
            entries_.push_back({sites_[i], {}, {}, static_cast<int>(i)});
        return;
    }
    for (const auto& zone : select_.zones(group))
        entries_.push_back({zoneText(zone, false), zone.group, zone.name});
}

void SelectionWizard::search(const std::string& text)
{
    search_ = text;
    // Clearing the search text brings back the chosen group's list.
    if (text.empty())
        return listGroup();
    entries_.clear();
    entry_ = -1;
    for (const auto& zone : select_.search(text))
        entries_.push_back({zoneText(zone, true), zone.group, zone.name});
}

void SelectionWizard::chooseEntry(int index)
{
    entry_ = index >= 0 && static_cast<std::size_t>(index) < entries_.size() ? index : -1;
    // If the hand-over fails the picture is blank, but the entry stays chosen.
    const cs::RecordPtr chosen = entry_ >= 0 && cs::succeeded(handOver()) ? select_.chosen() : nullptr;
    area_ = zoneAreaPicture(chosen ? zoneAreaOf(*chosen) : ZoneArea{});
}

// Needs entry_ to be a valid index; both callers test it first.
cs::HResult SelectionWizard::handOver()
{
    const Entry& entry = entries_[static_cast<std::size_t>(entry_)];
    return entry.site >= 0 ? select_.chooseSite(static_cast<std::size_t>(entry.site))
                           : select_.choose(entry.group, entry.zone);
}

cs::HResult SelectionWizard::finish()
{
    if (entry_ < 0)
        return cs::kUnexpected;
    return handOver();
}

}  // namespace rigwell
