#pragma once

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IComponent.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/ISiteCollection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell::cs {

// One entry of a zone list.
struct ZoneEntry {
    std::string group;
    std::string name;
    std::int32_t code = 0;  // EPSG code, 0 for none
    std::int32_t projectionKind = 0;
};

// The coordinate system database (docs/formats/database.md). Added sites stay in the object until
// it is saved.
class IWorkAreaDatabase : public IComponent {
public:
    virtual HResult open(const std::string& path) = 0;  // kFileNotFound, kBadFileFormat, kUnsupportedFileVersion
    virtual std::string path() const = 0;

    virtual std::vector<std::string> zoneGroups() const = 0;
    virtual std::vector<ZoneEntry> zones(const std::string& group) const = 0;  // group in any case
    // Zones whose group, name or EPSG name hold every word of the text (case-insensitive), or
    // whose code is the text (with or without "EPSG:"), the zone of that code first.
    virtual std::vector<ZoneEntry> searchZones(const std::string& text, std::size_t limit) const = 0;

    // A new zone record with its datum, geoid and valid region; kNoSuchRecord when there is none.
    virtual CsResult<RecordPtr> findZone(const std::string& group, const std::string& zone) const = 0;
    virtual CsResult<RecordPtr> findDatum(const std::string& name) const = 0;
    virtual CsResult<RecordPtr> findGeoid(const std::string& name) const = 0;

    virtual ISiteCollection* sites() = 0;
    HResult addRecord(const RecordPtr& site) { return sites() ? sites()->add(site) : kUnexpected; }

    // Writes the database with its added sites to the path (its own path or another), replacing a
    // file there atomically.
    virtual HResult saveTo(const std::string& path) = 0;
};

}  // namespace rigwell::cs
