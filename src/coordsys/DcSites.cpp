/*
 * Opens the current coordinate system database and answers questions about systems that come from
 * DC files: what site name a path yields, which zone a record has, and whether a saved site
 * already equals it. The comparison relies on zoneOf, which returns only records whose asZone is
 * not null, so its result can be used after one null check.
 */
#include "coordsys/DcSites.h"

#include "base/Dialogs.h"
#include "coordsys/CsResultText.h"
#include "cscomponents/ICsdRegistry.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/ProgIds.h"

namespace rigwell {

using namespace cs;

std::shared_ptr<IWorkAreaDatabase> openCurrentDatabase(IComponentFactory& factory, std::string& failure)
{
    std::shared_ptr<ICsdRegistry> registry;
    if (HResult created = factory.createAs(kProgIdCsdRegistry, registry); failed(created)) {
        // Written only on failure; after success the caller's string is unchanged.
        failure = creationText(kProgIdCsdRegistry, created);
        return nullptr;
    }
    auto path = registry->currentDatabasePath();
    std::shared_ptr<IWorkAreaDatabase> database;
    if (HResult created = factory.createAs(kProgIdWorkAreaDatabase, database); failed(created)) {
        failure = creationText(kProgIdWorkAreaDatabase, created);
        return nullptr;
    }
    // A failed path lookup takes the same route as a failed open, so both end in the one message
    // below.
    HResult opened = path.ok() ? database->open(path.value) : path.code;
    if (failed(opened)) {
        failure = "Unable to read \"" + path.value + "\". " + resultText(opened, 1.0);
        return nullptr;
    }
    return database;
}

std::string siteNameFromPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto stop = name.find('.');
    // Without a full stop the described rule finds no name at all.
    if (stop == std::string::npos)
        return {};
    // "jobs/North.v2.dc" gives "North", as the first full stop counts, not the last.
    name.resize(std::min(stop, kMaxSiteNameLength));
    return name;
}

RecordPtr zoneOf(const RecordPtr& record)
{
    if (!record)
        return nullptr;
    // The flag is tested as a bit, since zones may carry other flags, while a site must match its
    // kind exactly.
    if ((record->kindFlags() & kZoneFlag) != 0 && record->asZone() != nullptr)
        return record;
    if (record->kindFlags() == kZoneBasedSite && record->asSite() != nullptr) {
        auto zone = record->asSite()->zone();
        if (zone.ok() && zone.value && zone.value->asZone() != nullptr)
            return zone.value;
    }
    return nullptr;
}

bool isUnsavedDcSite(const RecordPtr& record, IWorkAreaDatabase& database, Dialogs& dialogs)
{
    auto zone = zoneOf(record);
    if (!zone || zone->asZone()->groupName() != kDataCollectorGroup)
        return false;
    ISiteCollection* sites = database.sites();
    // A database without a site collection counts as a failed walk, so it is reported below too.
    HResult walk = sites != nullptr ? kOk : kNoInterface;
    for (std::size_t i = 0; sites != nullptr && i < sites->count(); ++i) {
        auto site = sites->item(i);
        if (!site.ok()) {
            walk = site.code;
            break;
        }
        auto equal = site.value->isEqual(*record);
        if (!equal.ok()) {
            walk = equal.code;
            break;
        }
        // A match ends the search at once, so an unreadable site further on goes unnoticed.
        if (equal.value)
            return false;
    }
    if (failed(walk))
        dialogs.inform(resultText(walk, 1.0) +
                           "\nInternal error: Failed to compare CoordSys from DC file with existing saved sites!",
                       MessageIcon::Error, "Saved Site comparison error");
    return true;
}

}  // namespace rigwell
