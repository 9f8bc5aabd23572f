/*
 * Implements a site that owns a name, an adjustment and a valid region, and passes datum and geoid
 * calls on to its zone. A zone must be set before those calls can work; until then they return
 * kNoZone. Setters check everything before they store, so a refused value changes nothing.
 */
#include "cscomponents/proj/SiteRecord.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/ZoneRecord.h"

#include <cmath>

namespace rigwell::cs {

std::uint32_t SiteRecord::kindFlags() const { return kZoneBasedSite; }

HResult SiteRecord::setName(const std::string& name)
{
    if (name.empty())
        return kInvalidName;
    // The length is counted in bytes, so 31 bytes pass and 32 are refused.
    if (name.size() > kMaxNameLength)
        return kSiteNameTooLong;
    name_ = name;
    return kOk;
}

HResult SiteRecord::setShortName(const std::string& name)
{
    if (name.size() > kMaxNameLength)
        return kSiteNameTooLong;
    shortName_ = name;
    return kOk;
}

std::shared_ptr<IRecord> SiteRecord::clone() const
{
    auto copy = std::make_shared<SiteRecord>(*this);
    // The copy constructor shares the zone pointer. Without this separate clone, setting a datum
    // on the copy would also change the zone of the original.
    copy->zone_ = zone_ ? zone_->clone() : nullptr;
    return copy;
}

CsResult<bool> SiteRecord::isEqual(const IRecord& other) const
{
    const ISite* site = other.asSite();
    if (!site || other.kindFlags() != kindFlags())
        return {kOk, false};
    auto theirZone = site->zone();
    // Name, short name and valid region do not count towards equality; the adjustment and the zone
    // do.
    return {kOk, site->horizontalAdjustment() == adjustment_ && sameRecord(theirZone.value, zone_)};
}

CsResult<RecordPtr> SiteRecord::datum() const
{
    if (!zone_)
        return {kNoZone, nullptr};
    return zone_->asCoordinateSystem()->datum();
}

HResult SiteRecord::setDatum(RecordPtr datum)
{
    // This writes into the shared zone record, so whoever else holds that zone sees the new datum.
    return zone_ ? zone_->asCoordinateSystem()->setDatum(std::move(datum)) : kNoZone;
}

CsResult<RecordPtr> SiteRecord::geoid() const
{
    if (!zone_)
        return {kNoZone, nullptr};
    return zone_->asCoordinateSystem()->geoid();
}

HResult SiteRecord::setGeoid(RecordPtr geoid)
{
    return zone_ ? zone_->asCoordinateSystem()->setGeoid(std::move(geoid)) : kNoZone;
}

HResult SiteRecord::setValidRegion(const ValidRegion& region)
{
    for (double v : region.extents)
        if (!std::isfinite(v))
            return kBadParameter;
    region_ = region;
    return kOk;
}

CsResult<RecordPtr> SiteRecord::zone() const
{
    if (!zone_)
        return {kNoZone, nullptr};
    return {kOk, zone_};
}

HResult SiteRecord::setZone(RecordPtr zone)
{
    // Both views are required here because the datum and geoid methods use the coordinate system
    // view without testing it again.
    if (!zone || !zone->asZone() || !zone->asCoordinateSystem())
        return kWrongType;
    zone_ = std::move(zone);
    return kOk;
}

HResult SiteRecord::setHorizontalAdjustment(const HorizontalAdjustment& adjustment)
{
    const double values[] = {adjustment.scale, adjustment.eastTranslation, adjustment.northTranslation,
                             adjustment.origin[0], adjustment.origin[1], adjustment.origin[2]};
    for (double v : values)
        if (!std::isfinite(v))
            return kBadParameter;
    // The scale must be above zero; translations and origin may have any finite value, negative
    // ones included.
    if (adjustment.scale <= 0.0)
        return kBadParameter;
    adjustment_ = adjustment;
    return kOk;
}

}  // namespace rigwell::cs
