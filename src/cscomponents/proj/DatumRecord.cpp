/*
 * Stores a geodetic datum as a kind, an ellipsoid and seven shift values, starting out as WGS 84.
 * The setters that check their input do so before storing anything, so a refused call leaves the
 * record as it was. Kind, ellipsoid and shift are checked apart from each other; whether they fit
 * together is for the caller to settle, as readDatum does.
 */
#include "cscomponents/proj/DatumRecord.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/KindCodes.h"

#include <cmath>

namespace rigwell::cs {

DatumRecord::DatumRecord() : kind_(kDatumWgs84Compatible) {}

std::uint32_t DatumRecord::kindFlags() const { return kDatumFlag; }

HResult DatumRecord::setName(const std::string& name)
{
    if (name.empty())
        return kInvalidName;
    name_ = name;
    return kOk;
}

HResult DatumRecord::setShortName(const std::string& name)
{
    shortName_ = name;
    return kOk;
}

std::shared_ptr<IRecord> DatumRecord::clone() const { return std::make_shared<DatumRecord>(*this); }

// The short name takes no part, and the numbers must match exactly, without a tolerance. A record
// that is no datum gives false with kOk, not an error.
CsResult<bool> DatumRecord::isEqual(const IRecord& other) const
{
    const IDatum* d = other.asDatum();
    if (!d)
        return {kOk, false};
    return {kOk, other.name() == name_ && d->datumKind() == kind_ && d->ellipsoidName() == ellipsoidName_ &&
                     d->semiMajorAxis() == a_ && d->semiMinorAxis() == b_ && d->transformation() == transformation_};
}

HResult DatumRecord::setDatumKind(std::int32_t kind)
{
    // The range is needed beside the flag test, which alone would pass larger values that also
    // carry the flag.
    if ((kind & static_cast<std::int32_t>(kDatumFlag)) == 0 || kind < 512 || kind > 1023)
        return kBadParameter;
    kind_ = kind;
    return kOk;
}

HResult DatumRecord::setEllipsoid(const std::string& name, double semiMajorAxis, double semiMinorAxis)
{
    // Equal axes pass, giving a sphere.
    if (!std::isfinite(semiMajorAxis) || !std::isfinite(semiMinorAxis) || semiMinorAxis <= 0.0 ||
        semiMinorAxis > semiMajorAxis)
        return kBadParameter;
    ellipsoidName_ = name;
    a_ = semiMajorAxis;
    b_ = semiMinorAxis;
    return kOk;
}

HResult DatumRecord::setTransformation(const Transformation& parameters)
{
    for (double v : parameters)
        if (!std::isfinite(v))
            return kBadParameter;
    transformation_ = parameters;
    return kOk;
}

}  // namespace rigwell::cs
