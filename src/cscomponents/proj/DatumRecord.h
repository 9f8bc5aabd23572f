/*
 * Holds a datum behind two interfaces, IRecord for naming, copying and comparing and IDatum for
 * the geodetic content. Code that has only an IRecord reaches the other side through asDatum,
 * which is how isEqual looks into the record it is given. The defaults below make a new record a
 * complete WGS 84 datum before any setter runs.
 */
#pragma once

#include "cscomponents/IDatum.h"
#include "cscomponents/IRecord.h"

namespace rigwell::cs {

class DatumRecord final : public IRecord, public IDatum {
public:
    DatumRecord();  // WGS 84

    std::uint32_t kindFlags() const override;
    std::string name() const override { return name_; }
    HResult setName(const std::string& name) override;
    std::string shortName() const override { return shortName_; }
    HResult setShortName(const std::string& name) override;
    std::shared_ptr<IRecord> clone() const override;
    CsResult<bool> isEqual(const IRecord& other) const override;
    const IDatum* asDatum() const override { return this; }

    std::int32_t datumKind() const override { return kind_; }
    HResult setDatumKind(std::int32_t kind) override;
    std::string ellipsoidName() const override { return ellipsoidName_; }
    double semiMajorAxis() const override { return a_; }
    double semiMinorAxis() const override { return b_; }
    HResult setEllipsoid(const std::string& name, double semiMajorAxis, double semiMinorAxis) override;
    Transformation transformation() const override { return transformation_; }
    HResult setTransformation(const Transformation& parameters) override;

private:
    std::string name_ = "WGS 84";
    std::string shortName_ = "WGS84";
    std::int32_t kind_;
    std::string ellipsoidName_ = "WGS 84";
    double a_ = 6378137.0;
    // Follows from the axis above and the inverse flattening 298.257223563: 6378137 - 6378137 /
    // 298.257223563 = 6356752.3142.
    double b_ = 6356752.314245179;
    // Zeros mean no shift. DcToIRecord fills it in the order DX, DY, DZ, RX, RY, RZ, DS.
    Transformation transformation_{};
};

}  // namespace rigwell::cs
