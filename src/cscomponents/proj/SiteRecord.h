/*
 * Declares a site that is a record, a coordinate system and a site in one object. Name, adjustment
 * and region live here, while datum and geoid are reached through the zone, so they have no
 * members of their own and cannot drift from what the zone holds.
 */
#pragma once

#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/ISite.h"

namespace rigwell::cs {

// A zone-based site: a name, its zone and a horizontal adjustment. Datum and geoid are its zone's.
class SiteRecord final : public IRecord, public ICoordinateSystem, public ISite {
public:
    // Limits both the name and the short name.
    static constexpr std::size_t kMaxNameLength = 31;

    std::uint32_t kindFlags() const override;
    std::string name() const override { return name_; }
    HResult setName(const std::string& name) override;
    std::string shortName() const override { return shortName_; }
    HResult setShortName(const std::string& name) override;
    std::shared_ptr<IRecord> clone() const override;
    CsResult<bool> isEqual(const IRecord& other) const override;

    const ICoordinateSystem* asCoordinateSystem() const override { return this; }
    // Returns this same object, so the view lives no longer than the record.
    const ISite* asSite() const override { return this; }

    CsResult<RecordPtr> datum() const override;
    HResult setDatum(RecordPtr datum) override;
    CsResult<RecordPtr> geoid() const override;
    HResult setGeoid(RecordPtr geoid) override;
    ValidRegion validRegion() const override { return region_; }
    HResult setValidRegion(const ValidRegion& region) override;

    CsResult<RecordPtr> zone() const override;
    HResult setZone(RecordPtr zone) override;
    HorizontalAdjustment horizontalAdjustment() const override { return adjustment_; }
    HResult setHorizontalAdjustment(const HorizontalAdjustment& adjustment) override;

private:
    std::string name_;
    std::string shortName_;
    // Null until setZone succeeds. Ownership is shared with the caller that supplied it and with
    // callers of zone().
    RecordPtr zone_;
    HorizontalAdjustment adjustment_;
    // Belongs to the site itself and is not taken from the zone.
    ValidRegion region_;
};

}  // namespace rigwell::cs
