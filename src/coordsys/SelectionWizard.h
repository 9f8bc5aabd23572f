#pragma once

#include "controls/Picture.h"
#include "cscomponents/ICsSelect.h"

#include <string>
#include <vector>

namespace rigwell {

// The coordinate system selection wizard without its widgets, over the selection component's
// model: the first step chooses a zone group (or the database's saved sites), the second a zone of
// that group; text typed into the search replaces the list with the zones whose names or EPSG code
// match. Finish hands the choice to the component.
class SelectionWizard {
public:
    static constexpr const char* kSavedSites = "Saved Sites";

    struct Entry {
        std::string text;   // as the list shows it
        std::string group;  // a zone's group and name; empty for a site
        std::string zone;
        int site = -1;      // a saved site's index
    };

    explicit SelectionWizard(cs::ICsSelect& select);

    // Step 1: the zone groups, then "Saved Sites" when the database holds any.
    const std::vector<std::string>& groups() const { return groups_; }
    int groupIndex() const { return group_; }
    void chooseGroup(int index);
    bool canGoNext() const { return group_ >= 0; }

    // Step 2: the zones of the group, the saved sites, or what the search found.
    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& searchText() const { return search_; }
    // An empty text shows the chosen group again.
    void search(const std::string& text);
    int entryIndex() const { return entry_; }
    // Choosing an entry hands it to the component at once, so that its area can be shown.
    void chooseEntry(int index);
    bool canFinish() const { return entry_ >= 0; }
    // The chosen entry's area of use (an empty map before a choice).
    const Picture& areaPicture() const { return area_; }

    // Hands the chosen entry to the component; its result code.
    cs::HResult finish();

private:
    void listGroup();
    cs::HResult handOver();

    cs::ICsSelect& select_;
    std::vector<std::string> groups_;
    std::vector<std::string> sites_;
    std::vector<Entry> entries_;
    std::string search_;
    int group_ = -1;
    int entry_ = -1;
    Picture area_;
};

}  // namespace rigwell
