/*
 * Holds one map projection zone in memory and guards its values. The projection kind selects the
 * parameter names from the catalog at construction, and later calls can change values but not add
 * names. Setters check before they assign, so a refused call leaves the record as it was. Datum
 * and geoid are shared records: the getters hand out the held pointer, while clone makes separate
 * copies.
 */
#include "cscomponents/proj/ZoneRecord.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/ProjectionCatalog.h"

#include <cmath>

namespace rigwell::cs {

// A comparison that fails counts as a difference.
bool sameRecord(const RecordPtr& a, const RecordPtr& b)
{
    if (!a || !b)
        return !a && !b;
    auto equal = a->isEqual(*b);
    return equal.ok() && equal.value;
}

std::shared_ptr<ZoneRecord> ZoneRecord::create(std::int32_t projectionKind)
{
    if (!ProjectionCatalog::byKind(projectionKind))
        return nullptr;
    return std::shared_ptr<ZoneRecord>(new ZoneRecord(projectionKind));
}

// Relies on create having checked the kind, since the catalog entry is used without a null test.
ZoneRecord::ZoneRecord(std::int32_t projectionKind) : kind_(projectionKind)
{
    for (const auto& p : ProjectionCatalog::byKind(projectionKind)->parameters)
        parameters_[p.name] = p.defaultValue;
}

std::uint32_t ZoneRecord::kindFlags() const { return kZoneFlag; }

HResult ZoneRecord::setName(const std::string& name)
{
    if (name.empty())
        return kInvalidName;
    name_ = name;
    return kOk;
}

HResult ZoneRecord::setShortName(const std::string& name)
{
    shortName_ = name;
    return kOk;
}

std::shared_ptr<IRecord> ZoneRecord::clone() const
{
    // The copy constructor copies only the pointers to datum and geoid; without the two lines
    // below, changing the clone's datum would change this zone's too.
    auto copy = std::shared_ptr<ZoneRecord>(new ZoneRecord(*this));
    copy->datum_ = datum_ ? datum_->clone() : nullptr;
    copy->geoid_ = geoid_ ? geoid_->clone() : nullptr;
    return copy;
}

// Short name, area of use and valid region do not take part, so zones differing only in these are
// equal. Numbers are compared exactly, without a tolerance. A record of another type is unequal,
// not an error.
CsResult<bool> ZoneRecord::isEqual(const IRecord& other) const
{
    const auto* zone = dynamic_cast<const ZoneRecord*>(&other);
    if (!zone)
        return {kOk, false};
    return {kOk, zone->kind_ == kind_ && zone->name_ == name_ && zone->group_ == group_ && zone->code_ == code_ &&
                     zone->unitName_ == unitName_ && zone->unitFactor_ == unitFactor_ &&
                     zone->parameters_ == parameters_ && zone->shiftGrid_ == shiftGrid_ &&
                     zone->orientation_ == orientation_ && sameRecord(zone->datum_, datum_) &&
                     sameRecord(zone->geoid_, geoid_)};
}

CsResult<RecordPtr> ZoneRecord::datum() const
{
    if (!datum_)
        return {kNoDatum, nullptr};
    return {kOk, datum_};
}

// Null is accepted and removes the datum; setGeoid treats null the same way.
HResult ZoneRecord::setDatum(RecordPtr datum)
{
    if (datum && !datum->asDatum())
        return kWrongType;
    datum_ = std::move(datum);
    return kOk;
}

CsResult<RecordPtr> ZoneRecord::geoid() const
{
    if (!geoid_)
        return {kNoGeoid, nullptr};
    return {kOk, geoid_};
}

HResult ZoneRecord::setGeoid(RecordPtr geoid)
{
    if (geoid && !geoid->asGeoid())
        return kWrongType;
    geoid_ = std::move(geoid);
    return kOk;
}

HResult ZoneRecord::setValidRegion(const ValidRegion& region)
{
    // All extents are checked before the region is stored, so it is never half replaced.
    for (double v : region.extents)
        if (!std::isfinite(v))
            return kBadParameter;
    region_ = region;
    return kOk;
}

HResult ZoneRecord::setGroupName(const std::string& group)
{
    if (group.empty())
        return kZoneGroupUninitialised;
    group_ = group;
    return kOk;
}

std::string ZoneRecord::projectionName() const { return ProjectionCatalog::byKind(kind_)->name; }

HResult ZoneRecord::setAreaOfUse(const std::string& area)
{
    area_ = area;
    return kOk;
}

HResult ZoneRecord::setCode(std::int32_t code)
{
    code_ = code;
    return kOk;
}

// The names come in the catalog's order; the map would give them alphabetically.
std::vector<std::string> ZoneRecord::parameterNames() const
{
    std::vector<std::string> names;
    for (const auto& p : ProjectionCatalog::byKind(kind_)->parameters)
        names.push_back(p.name);
    return names;
}

CsResult<double> ZoneRecord::parameter(const std::string& name) const
{
    auto it = parameters_.find(name);
    if (it == parameters_.end())
        return {kBadParameter, 0.0};
    return {kOk, it->second};
}

// Looks the name up instead of using operator[], which would add an unknown name to the map.
HResult ZoneRecord::setParameter(const std::string& name, double value)
{
    auto it = parameters_.find(name);
    if (it == parameters_.end() || !std::isfinite(value))
        return kBadParameter;
    it->second = value;
    return kOk;
}

HResult ZoneRecord::setGridUnit(const std::string& name, double metresPerUnit)
{
    // The factor multiplies grid units into metres, so zero and negative values are refused;
    // 0.3048 would suit a foot.
    if (name.empty() || !std::isfinite(metresPerUnit) || !(metresPerUnit > 0.0))
        return kInvalidArgument;
    unitName_ = name;
    unitFactor_ = metresPerUnit;
    return kOk;
}

HResult ZoneRecord::setShiftGridName(const std::string& name)
{
    shiftGrid_ = name;
    return kOk;
}

HResult ZoneRecord::setOrientation(const Values& values)
{
    // Only the first four values are limited to 0 or 1; further ones are stored as given.
    for (std::size_t i = 0; i < 4; ++i)
        if (values[i] != 0 && values[i] != 1)
            return kBadParameter;
    orientation_ = values;
    return kOk;
}

}  // namespace rigwell::cs
