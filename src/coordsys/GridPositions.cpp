/*
 * Converts points to grid coordinates for one bound record and, when an adjustment is present and
 * asked for, passes northing and easting through it as well. A successful bind must come first: it
 * keeps the transformer, then the adjustment, the axis flags and the projected origin. position
 * reads these, and an empty originGrid_ is what makes it leave the transformer's result
 * unadjusted.
 */
#include "coordsys/GridPositions.h"

#include "coordsys/GroundScaleAdjustment.h"
#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IOrientation.h"
#include "cscomponents/ISite.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/ProgIds.h"

namespace rigwell {

using namespace rigwell::cs;

HResult GridPositions::bind(IComponentFactory& factory, const IRecord& record, bool withAdjustment)
{
    // Dropped first, so that a failed rebind does not leave the previous record's transformer or
    // origin in use.
    transformer_.reset();
    originGrid_.reset();
    std::shared_ptr<ICoordinateTransformer> transformer;
    HResult r = factory.createAs(kProgIdCoordinateTransformer, transformer);
    if (succeeded(r))
        r = transformer->bind(record);
    if (failed(r))
        return r;
    transformer_ = transformer;
    const ISite* site = record.asSite();
    if (!withAdjustment || !site || !site->horizontalAdjustment().present)
        return kOk;

    adjustment_ = site->horizontalAdjustment();
    RecordPtr zone = site->zone().value;
    IOrientation::Values orientation{};
    // Without a zone orientation both flags read as zero, so neither axis counts as reversed.
    if (zone && zone->asOrientation())
        orientation = zone->asOrientation()->orientation();
    northReversed_ = orientation[IOrientation::kNorthReversed] != 0;
    eastReversed_ = orientation[IOrientation::kEastReversed] != 0;
    std::array<double, 3> origin = adjustment_.origin;
    std::int32_t status = -1;
    r = transformer_->convert(kGeodeticCoordinates, kGridCoordinates, origin, status);
    if (failed(r))
        return r;
    if (status == ICoordinateTransformer::kStatusOutsideProjection)
        return kBadParameter;  // the adjustment's origin is off the projection
    originGrid_ = std::array<double, 2>{origin[0], origin[1]};
    return kOk;
}

HResult GridPositions::position(std::int32_t fromKind, std::array<double, 3>& point, std::int32_t& status)
{
    if (!transformer_)
        return kUnexpected;
    HResult r = transformer_->convert(fromKind, kGridCoordinates, point, status);
    // A point off the projection can come back with a success code, so the caller has to test
    // status as well.
    if (failed(r) || status == ICoordinateTransformer::kStatusOutsideProjection || !originGrid_)
        return r;
    auto adjusted = applyHorizontalAdjustment(adjustment_, *originGrid_, northReversed_, eastReversed_,
                                              {point[0], point[1]});
    point[0] = adjusted[0];
    point[1] = adjusted[1];
    return kOk;
}

}  // namespace rigwell
