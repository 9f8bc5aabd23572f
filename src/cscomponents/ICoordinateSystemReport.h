#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"
#include "cscomponents/IRecord.h"
#include "cscomponents/IValueFormatter.h"

#include <memory>
#include <string>
#include <vector>

namespace rigwell::cs {

// The text of a coordinate system record: names, group, datum with ellipsoid and parameters,
// projection with its parameters, geoid, site adjustment and valid region.
class ICoordinateSystemReport : public IComponent {
public:
    // Ten formatters, in this order: angle, latitude, longitude, length (grid values), integer,
    // length (heights), real (scales), length (ellipsoid axes), length (translations),
    // length (geoid separation). kInvalidArgument for another count or an empty slot.
    virtual HResult setFormatters(const std::vector<std::shared_ptr<IValueFormatter>>& formatters) = 0;
    virtual HResult setRecord(RecordPtr record) = 0;

    // detail 3 gives every section; flags 0. Lines end with lineSeparator.
    virtual CsResult<std::string> text(std::int32_t detail, std::int32_t flags, const std::string& lineSeparator) = 0;
};

}  // namespace rigwell::cs
