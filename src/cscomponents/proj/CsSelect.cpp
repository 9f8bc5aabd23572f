/*
 * Runs a zone selection by lending the database to a view, which calls back to browse, search and
 * choose, and then hands over the record chosen last.
 */
#include "cscomponents/proj/CsSelect.h"

#include "cscomponents/CsResultCodes.h"

namespace rigwell::cs {

HResult CsSelect::setCallerName(const std::string& name)
{
    caller_ = name;
    return kOk;
}

HResult CsSelect::setup(std::int32_t option) { return option == -1 || option == 0 ? kOk : kInvalidArgument; }

// Must come before run, which fails with kUnexpected when no view is set.
HResult CsSelect::setView(std::shared_ptr<ICsSelectionView> view)
{
    view_ = std::move(view);
    return kOk;
}

HResult CsSelect::run(IWorkAreaDatabase& database, std::int32_t flags, RecordPtr& chosen)
{
    chosen.reset();
    if (!view_)
        return kUnexpected;
    if (flags != 0)
        return kInvalidArgument;
    database_ = &database;
    chosen_.reset();
    // The view's callbacks reach the database only during this call; outside it the lists come
    // back empty and choose is refused.
    bool accepted = view_->runWizard(*this);
    database_ = nullptr;
    if (!accepted || !chosen_)
        return kInvalidArgument;  // the user gave up
    chosen = std::move(chosen_);
    return kOk;
}

std::vector<std::string> CsSelect::groups() const { return database_ ? database_->zoneGroups() : std::vector<std::string>{}; }

std::vector<ZoneEntry> CsSelect::zones(const std::string& group) const
{
    return database_ ? database_->zones(group) : std::vector<ZoneEntry>{};
}

std::vector<ZoneEntry> CsSelect::search(const std::string& text) const
{
    return database_ ? database_->searchZones(text, kSearchLimit) : std::vector<ZoneEntry>{};
}

HResult CsSelect::choose(const std::string& group, const std::string& zone)
{
    if (!database_)
        return kUnexpected;
    auto found = database_->findZone(group, zone);
    if (!found.ok())
        return found.code;
    // Reached only when the zone was found, so a failed choice keeps the earlier one and a later
    // success replaces it.
    chosen_ = found.value;
    return kOk;
}

}  // namespace rigwell::cs
