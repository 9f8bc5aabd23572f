#include "cscomponents/proj/CsSelect.h"

#include "cscomponents/CsResultCodes.h"

namespace rigwell::cs {

HResult CsSelect::setCallerName(const std::string& name)
{
    caller_ = name;
    return kOk;
}

HResult CsSelect::setup(std::int32_t option) { return option == -1 || option == 0 ? kOk : kInvalidArgument; }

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
    chosen_ = found.value;
    return kOk;
}

std::vector<std::string> CsSelect::sites() const
{
    std::vector<std::string> names;
    ISiteCollection* collection = database_ ? database_->sites() : nullptr;
    for (std::size_t i = 0; collection != nullptr && i < collection->count(); ++i)
        if (auto site = collection->item(i); site.ok() && site.value)
            names.push_back(site.value->name());
    return names;
}

HResult CsSelect::chooseSite(std::size_t index)
{
    ISiteCollection* collection = database_ ? database_->sites() : nullptr;
    if (collection == nullptr)
        return kUnexpected;
    auto site = collection->item(index);
    if (!site.ok())
        return site.code;
    // The wizard hands out a copy: the page may rename it without touching the database's site.
    chosen_ = site.value->clone();
    return kOk;
}

}  // namespace rigwell::cs
