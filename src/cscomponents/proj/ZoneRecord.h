/*
 * Declares a zone record that implements several interfaces in one object, so code holding a plain
 * record can ask it for its coordinate system, zone, parameter or orientation side. Instances come
 * from create or clone, both giving shared pointers. The datum and geoid are separate records
 * attached by shared pointer and may be absent.
 */
#pragma once

#include "cscomponents/IAZIParameters.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/IOrientation.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/IZone.h"

#include <map>

namespace rigwell::cs {

// A zone of one projection kind (fixed when the record is made), with the parameters that kind
// takes (ProjectionCatalog), each starting at its default.
class ZoneRecord final : public IRecord,
                         public ICoordinateSystem,
                         public IZone,
                         public IAZIParameters,
                         public IOrientation {
public:
    // Null for a kind the catalog does not know.
    static std::shared_ptr<ZoneRecord> create(std::int32_t projectionKind);

    std::uint32_t kindFlags() const override;
    std::string name() const override { return name_; }
    HResult setName(const std::string& name) override;
    std::string shortName() const override { return shortName_; }
    HResult setShortName(const std::string& name) override;
    std::shared_ptr<IRecord> clone() const override;
    CsResult<bool> isEqual(const IRecord& other) const override;

    // These four answer with this same object, so the pointers own nothing and last only as long
    // as the record.
    const ICoordinateSystem* asCoordinateSystem() const override { return this; }
    const IZone* asZone() const override { return this; }
    const IAZIParameters* asZoneParameters() const override { return this; }
    const IOrientation* asOrientation() const override { return this; }

    // Gives the held record itself, not a copy, or kNoDatum when none is set.
    CsResult<RecordPtr> datum() const override;
    HResult setDatum(RecordPtr datum) override;
    CsResult<RecordPtr> geoid() const override;
    HResult setGeoid(RecordPtr geoid) override;
    ValidRegion validRegion() const override { return region_; }
    HResult setValidRegion(const ValidRegion& region) override;

    std::string groupName() const override { return group_; }
    HResult setGroupName(const std::string& group) override;
    std::int32_t projectionKind() const override { return kind_; }
    std::string projectionName() const override;
    std::string areaOfUse() const override { return area_; }
    HResult setAreaOfUse(const std::string& area) override;
    std::int32_t code() const override { return code_; }
    HResult setCode(std::int32_t code) override;
    std::string gridUnitName() const override { return unitName_; }
    double gridUnitFactor() const override { return unitFactor_; }
    HResult setGridUnit(const std::string& name, double metresPerUnit) override;

    std::vector<std::string> parameterNames() const override;
    CsResult<double> parameter(const std::string& name) const override;
    HResult setParameter(const std::string& name, double value) override;
    // Having no shift grid is not an error: the code is 0 and the name is empty.
    CsResult<std::string> shiftGridName() const override { return {0, shiftGrid_}; }
    HResult setShiftGridName(const std::string& name) override;

    Values orientation() const override { return orientation_; }
    HResult setOrientation(const Values& values) override;

private:
    // Private because the kind must be in the catalog; create tests that first.
    explicit ZoneRecord(std::int32_t projectionKind);

    // No setter exists, since the keys of parameters_ depend on it.
    std::int32_t kind_;
    std::string name_;
    std::string shortName_;
    std::string group_;
    std::string area_;
    std::int32_t code_ = 0;
    std::string unitName_ = "metre";
    // Metres per grid unit, finite and above zero. It is set together with unitName_, so the two
    // stay a pair.
    double unitFactor_ = 1.0;
    // Has exactly the names of the zone's kind from construction on; only the values change, and
    // they stay finite if the catalog's defaults are.
    std::map<std::string, double> parameters_;
    std::string shiftGrid_;
    Values orientation_{};
    // Null when the zone has none. Copying the record by its copy constructor shares both
    // pointers; clone replaces them.
    RecordPtr datum_;
    RecordPtr geoid_;
    ValidRegion region_;
};

// Both empty, or both present and equal.
bool sameRecord(const RecordPtr& a, const RecordPtr& b);

}  // namespace rigwell::cs
