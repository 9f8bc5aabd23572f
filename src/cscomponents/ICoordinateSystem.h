#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/ValidRegion.h"

namespace rigwell::cs {

// The facet common to zones and sites. A zone holds its datum and geoid; a zone-based site reads
// and sets them on its zone, and keeps a valid region of its own.
class ICoordinateSystem {
public:
    virtual ~ICoordinateSystem() = default;

    // No datum: kNoDatum (a notice) and no record; a system without a datum is on WGS 84.
    virtual CsResult<RecordPtr> datum() const = 0;
    virtual HResult setDatum(RecordPtr datum) = 0;  // kWrongType unless a datum record; nullptr: WGS 84

    // No geoid: kNoGeoid (a notice) and no record.
    virtual CsResult<RecordPtr> geoid() const = 0;
    virtual HResult setGeoid(RecordPtr geoid) = 0;  // kWrongType unless a geoid record; nullptr removes

    virtual ValidRegion validRegion() const = 0;
    virtual HResult setValidRegion(const ValidRegion& region) = 0;
};

}  // namespace rigwell::cs
