#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/HorizontalAdjustment.h"
#include "cscomponents/IRecord.h"

namespace rigwell::cs {

// The site facet of a zone-based site (kind 0x2001): a named site on a zone with an optional
// horizontal adjustment. The site's name is the record's name.
class ISite {
public:
    virtual ~ISite() = default;

    virtual CsResult<RecordPtr> zone() const = 0;  // kNoZone when none is set
    virtual HResult setZone(RecordPtr zone) = 0;   // kWrongType unless a zone record

    virtual HorizontalAdjustment horizontalAdjustment() const = 0;
    virtual HResult setHorizontalAdjustment(const HorizontalAdjustment& adjustment) = 0;
};

}  // namespace rigwell::cs
