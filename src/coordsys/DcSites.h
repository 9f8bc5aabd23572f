#pragma once

#include "cscomponents/IComponentFactory.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/IWorkAreaDatabase.h"

#include <memory>
#include <string>

namespace rigwell {

class Dialogs;

// Site names are 1 to 31 characters.
inline constexpr std::size_t kMaxSiteNameLength = 31;

// The current coordinate system database, opened; none with the reason in `failure`.
std::shared_ptr<cs::IWorkAreaDatabase> openCurrentDatabase(cs::IComponentFactory& factory, std::string& failure);

// The name a DC file gives its site: the path's last part up to its first full stop, cut to 31
// characters (empty when the last part starts with a full stop or the path ends in "/").
std::string siteNameFromPath(const std::string& path);

// True for a system from a DC file (its zone in "Projection from Data Collector") that no site of the
// database equals. A failed walk of the sites is shown and counts as not found.
bool isUnsavedDcSite(const cs::RecordPtr& record, cs::IWorkAreaDatabase& database, Dialogs& dialogs);

// The zone of a zone record or a zone-based site.
cs::RecordPtr zoneOf(const cs::RecordPtr& record);

}  // namespace rigwell
