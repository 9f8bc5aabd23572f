/*
 * Writes a coordinate system record as lines of labelled text. setFormatters() and setRecord()
 * must both have succeeded before text() is called, in either order. text() then resolves a site
 * to its zone and goes through names, datum, projection, geoid, adjustment and valid region,
 * sending numeric values to the formatter in the matching slot. The record is read afresh on each
 * call, so changes made to it since setRecord() show up.
 */
#include "cscomponents/proj/CoordinateSystemReport.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IAZIParameters.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/IDatum.h"
#include "cscomponents/IEmbeddedContainer.h"
#include "cscomponents/IGeoidRecord.h"
#include "cscomponents/IOrientation.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/ProjectionCatalog.h"

#include <cstdio>
#include <numbers>

namespace rigwell::cs {

namespace {

// Each enumerator is an index into formatters_, so this order is the order in which a caller must
// pass the formatters. The last, kSeparation, is 9, which fits kFormatterCount of 10; a new slot
// means changing both and every caller.
enum Slot { kAngle, kLatitude, kLongitude, kGridLength, kInteger, kHeight, kReal, kAxis, kTranslation, kSeparation };

// The default covers kDatumUnknown as well as codes that have no case here.
const char* datumKindText(std::int32_t kind)
{
    switch (kind) {
    case kDatumWgs84Compatible:
        return "WGS 84 compatible";
    case kDatumThreeParameter:
        return "three-parameter";
    case kDatumSevenParameter:
        return "seven-parameter";
    case kDatumGrid:
        return "grid";
    case kDatumMultipleRegression:
        return "multiple regression";
    default:
        return "unknown";
    }
}

// Collects the report. The separator follows each line, the last one included, and add("") gives
// the blank line between sections.
class Lines {
public:
    explicit Lines(std::string separator) : separator_(std::move(separator)) {}
    void add(const std::string& line) { text_ += line + separator_; }
    std::string text() const { return text_; }

private:
    std::string separator_;
    std::string text_;
};

}  // namespace

// Checks the whole set before storing it, so a refused call leaves the earlier formatters in
// place. Null entries are refused because text() calls through the pointers without looking.
HResult CoordinateSystemReport::setFormatters(const std::vector<std::shared_ptr<IValueFormatter>>& formatters)
{
    if (formatters.size() != kFormatterCount)
        return kInvalidArgument;
    for (const auto& f : formatters)
        if (!f)
            return kInvalidArgument;
    formatters_ = formatters;
    return kOk;
}

// The coordinate system facet is required here because text() uses it unchecked when it asks a
// site for its valid region. A refused record leaves the earlier one in place.
HResult CoordinateSystemReport::setRecord(RecordPtr record)
{
    if (!record || !record->asCoordinateSystem())
        return kWrongType;
    record_ = std::move(record);
    return kOk;
}

// Detail 0 gives the basic report, 1 adds the projection parameters and the shift grid, 2 adds the
// datum shift, and 3 currently gives the same text as 2. No flags are defined, so a value other
// than 0 is refused.
CsResult<std::string> CoordinateSystemReport::text(std::int32_t detail, std::int32_t flags,
                                                   const std::string& lineSeparator)
{
    if (formatters_.size() != kFormatterCount || !record_)
        return {kUnexpected, {}};
    if (detail < 0 || detail > 3 || flags != 0)
        return {kInvalidArgument, {}};
    auto f = [this](Slot slot, double value) { return formatters_[slot]->format(value); };
    constexpr double kDegree = std::numbers::pi / 180.0;

    Lines out(lineSeparator);
    const IRecord& record = *record_;
    const ISite* site = record.asSite();
    // Holds the site's zone for the rest of the call. The references taken below point into that
    // record, and zone() may hand over its only owner.
    RecordPtr zoneHolder;
    const IRecord* zoneRecord = &record;
    if (site) {
        zoneHolder = site->zone().value;
        zoneRecord = zoneHolder.get();
        out.add("Coordinate System: Zone-based site");
        out.add("Site: " + record.name());
    } else {
        out.add("Coordinate System: Zone");
    }
    // A site without a zone ends here, and the lines gathered so far are dropped with it.
    if (!zoneRecord || !zoneRecord->asZone())
        return {kNoZone, {}};
    const IZone& zone = *zoneRecord->asZone();
    out.add("Zone Group: " + zone.groupName());
    out.add("Zone: " + zoneRecord->name());
    if (!zoneRecord->shortName().empty())
        out.add("Short Name: " + zoneRecord->shortName());
    if (!zone.areaOfUse().empty())
        out.add("Area of Use: " + zone.areaOfUse());

    // Datum and geoid come from the zone even when the report is for a site; only the valid region
    // asks the site first.
    const ICoordinateSystem& cs = *zoneRecord->asCoordinateSystem();
    out.add("");
    auto datum = cs.datum();
    if (datum.ok() && datum.value && datum.value->asDatum()) {
        const IDatum& d = *datum.value->asDatum();
        out.add("Datum: " + datum.value->name() + " (" + datumKindText(d.datumKind()) + ")");
        out.add("Ellipsoid: " + d.ellipsoidName());
        out.add("Semi-major Axis: " + f(kAxis, d.semiMajorAxis()));
        out.add("Semi-minor Axis: " + f(kAxis, d.semiMinorAxis()));
        // The translations are shown for any kind but the WGS 84 compatible one; rotations and
        // scale follow only for a seven-parameter datum, where they mean something.
        if (d.datumKind() != kDatumWgs84Compatible && detail >= 2) {
            auto t = d.transformation();
            out.add("Translation X: " + f(kTranslation, t[0]));
            out.add("Translation Y: " + f(kTranslation, t[1]));
            out.add("Translation Z: " + f(kTranslation, t[2]));
            if (d.datumKind() == kDatumSevenParameter) {
                out.add("Rotation X: " + f(kReal, t[3]) + " arc-seconds");
                out.add("Rotation Y: " + f(kReal, t[4]) + " arc-seconds");
                out.add("Rotation Z: " + f(kReal, t[5]) + " arc-seconds");
                out.add("Scale: " + f(kReal, t[6]) + " ppm");
            }
        }
    } else {
        // A system without a datum counts as WGS 84, as it does in CoordinateTransformer::bind().
        out.add("Datum: WGS84");
    }

    out.add("");
    out.add("Projection: " + zone.projectionName());
    // The unit is left out only when both name and factor are those of the plain metre. Twelve
    // significant digits keep close foot units apart: 0.3048006096012192 prints as 0.304800609601,
    // the international foot as 0.3048.
    if (zone.gridUnitName() != "metre" || zone.gridUnitFactor() != 1.0) {
        char factor[48];
        std::snprintf(factor, sizeof factor, "%.12g", zone.gridUnitFactor());
        out.add("Grid Unit: " + zone.gridUnitName() + " (" + factor + " m)");
    }
    const auto* projection = ProjectionCatalog::byKind(zone.projectionKind());
    if (const IAZIParameters* parameters = zoneRecord->asZoneParameters(); parameters && detail >= 1) {
        for (const auto& name : parameters->parameterNames()) {
            // A parameter that can't be read is skipped, so the report still appears for an
            // incomplete zone, while the transformer refuses to bind it.
            auto value = parameters->parameter(name);
            if (!value.ok())
                continue;
            std::string shown;
            // The catalogue knows only angle, length and scale, so the longitude and latitudes are
            // picked by name first to reach their own formatters. A name the catalogue doesn't
            // know, or a projection it lacks, ends up shown as a length.
            if (name == kCentralLongitude)
                shown = f(kLongitude, value.value);
            else if (name == kCentralLatitude || name == kNorthernParallel || name == kSouthernParallel ||
                     name == kStandardParallel)
                shown = f(kLatitude, value.value);
            else if (const auto* p = projection ? ProjectionCatalog::parameter(*projection, name) : nullptr;
                     p && p->unit == ProjectionCatalog::Unit::Angle)
                shown = f(kAngle, value.value);
            else if (p && p->unit == ProjectionCatalog::Unit::Scale)
                shown = f(kReal, value.value);
            else
                shown = f(kGridLength, value.value);
            out.add(name + ": " + shown);
        }
        auto shiftGrid = parameters->shiftGridName();
        if (shiftGrid.ok() && !shiftGrid.value.empty())
            out.add("Shift Grid: " + shiftGrid.value);
    }
    if (const IOrientation* o = zoneRecord->asOrientation()) {
        auto values = o->orientation();
        // Both axes are named as soon as one is reversed: values 1 and 0 give "South, East". The
        // usual north and east pair adds no line.
        if (values[IOrientation::kNorthReversed] || values[IOrientation::kEastReversed])
            out.add(std::string("Grid Axes: ") + (values[IOrientation::kNorthReversed] ? "South" : "North") + ", " +
                    (values[IOrientation::kEastReversed] ? "West" : "East"));
        if (values[IOrientation::kSouthAzimuth])
            out.add("Azimuths: from South");
    }

    out.add("");
    auto geoid = cs.geoid();
    if (geoid.ok() && geoid.value && geoid.value->asGeoid()) {
        const IGeoidRecord& g = *geoid.value->asGeoid();
        // A constant separation has its value shown in place of a name; other geoid kinds show the
        // record name and where their grid comes from.
        if (g.geoidKind() == kGeoidConstantSeparation) {
            out.add("Geoid: Constant Separation");
            out.add("Separation: " + f(kSeparation, g.separation()));
        } else {
            out.add("Geoid: " + geoid.value->name());
            if (!g.gridFileName().empty())
                out.add("Geoid Grid File: " + g.gridFileName());
            const IEmbeddedContainer* c = geoid.value->asEmbeddedContainer();
            if (c && c->embeddedData(kGeoidGridDataName).ok())
                out.add("Geoid Grid: embedded subgrid of " +
                        f(kInteger, static_cast<double>(c->embeddedData(kGeoidGridDataName).value.size())) + " bytes");
        }
    } else {
        out.add("Geoid: None");
    }

    if (site) {
        out.add("");
        HorizontalAdjustment a = site->horizontalAdjustment();
        if (!a.present) {
            out.add("Horizontal Adjustment: None");
        } else {
            out.add("Horizontal Adjustment:");
            out.add("Scale: " + f(kReal, a.scale));
            out.add("Translation North: " + f(kTranslation, a.northTranslation));
            out.add("Translation East: " + f(kTranslation, a.eastTranslation));
            out.add("Origin Latitude: " + f(kLatitude, a.origin[0]));
            out.add("Origin Longitude: " + f(kLongitude, a.origin[1]));
            out.add("Origin Height: " + f(kHeight, a.origin[2]));
        }
    }

    // A site's own region wins; one that has none set falls back to its zone's.
    ValidRegion region = site ? record.asCoordinateSystem()->validRegion() : cs.validRegion();
    if (!region.set && site)
        region = cs.validRegion();
    out.add("");
    if (region.set) {
        out.add("Valid Region:");
        // Extents are in degrees but the formatters take radians, so 45 goes in as about 0.7854.
        out.add("Minimum Latitude: " + f(kLatitude, region.extents[0] * kDegree));
        out.add("Maximum Latitude: " + f(kLatitude, region.extents[1] * kDegree));
        out.add("Minimum Longitude: " + f(kLongitude, region.extents[2] * kDegree));
        out.add("Maximum Longitude: " + f(kLongitude, region.extents[3] * kDegree));
    } else {
        out.add("Valid Region: Not set");
    }
    return {kOk, out.text()};
}

}  // namespace rigwell::cs
