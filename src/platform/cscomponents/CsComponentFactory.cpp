/*
 * Turns a component's program id into an object through a table of maker functions. create looks
 * the id up and runs just the maker found, so the other components are not built. The geoid and
 * zone records are told their kind by a code, the formatters by a Kind value. Makers that need
 * configuration reach it through the factory's settings_.
 */
#include "platform/cscomponents/CsComponentFactory.h"

#include "coordsys/components/CsResultCodes.h"
#include "coordsys/components/KindCodes.h"
#include "coordsys/components/ProgIds.h"
#include "platform/cscomponents/CoordinateSystemReport.h"
#include "platform/cscomponents/CoordinateTransformer.h"
#include "platform/cscomponents/CsSelect.h"
#include "platform/cscomponents/CsdRegistry.h"
#include "platform/cscomponents/CsibComponent.h"
#include "platform/cscomponents/DcToIRecord.h"
#include "platform/cscomponents/GeoidModel.h"
#include "platform/cscomponents/GeoidRecord.h"
#include "platform/cscomponents/GridFileWrapper.h"
#include "platform/cscomponents/ValueFormatter.h"
#include "platform/cscomponents/WorkAreaDatabase.h"
#include "platform/cscomponents/ZoneRecord.h"

#include <functional>
#include <map>

namespace rigwell::cs {

HResult CsComponentFactory::create(const std::string& progId, std::shared_ptr<IComponent>& out)
{
    using Maker = std::function<std::shared_ptr<IComponent>()>;
    // The makers capture this reference. They live in a table local to the call and run before it
    // ends, so the reference is still valid when used.
    const SettingsStore& settings = settings_;
    // Ids match as exact, case-sensitive strings. The two makers that need the geoid grid folder
    // ask a temporary CsdRegistry for it when they run, not when the table is built.
    const std::map<std::string, Maker> makers = {
        {kProgIdCsib, [] { return std::make_shared<CsibComponent>(); }},
        {kProgIdGridGeoidRecord, [] { return std::make_shared<GeoidRecord>(kGeoidGrid); }},
        {kProgIdGridFileWrapper, [] { return std::make_shared<GridFileWrapper>(); }},
        {kProgIdGeoidModel, [] { return std::make_shared<GeoidModel>(); }},
        {kProgIdLambertOneParallelZone, [] { return ZoneRecord::create(kLambertOneParallel); }},
        {kProgIdSelect, [] { return std::make_shared<CsSelect>(); }},
        {kProgIdDcToIRecord, [&settings] { return std::make_shared<DcToIRecord>(CsdRegistry(settings).geoidGridFolder()); }},
        {kProgIdWorkAreaDatabase, [] { return std::make_shared<WorkAreaDatabase>(); }},
        {kProgIdCsdRegistry, [&settings] { return std::make_shared<CsdRegistry>(settings); }},
        {kProgIdReport, [] { return std::make_shared<CoordinateSystemReport>(); }},
        {kProgIdAngleFormatter, [] { return std::make_shared<ValueFormatter>(ValueFormatter::Kind::Angle); }},
        {kProgIdLatitudeFormatter, [] { return std::make_shared<ValueFormatter>(ValueFormatter::Kind::Latitude); }},
        {kProgIdLongitudeFormatter, [] { return std::make_shared<ValueFormatter>(ValueFormatter::Kind::Longitude); }},
        {kProgIdIntegerFormatter, [] { return std::make_shared<ValueFormatter>(ValueFormatter::Kind::Integer); }},
        {kProgIdLengthFormatter, [] { return std::make_shared<ValueFormatter>(ValueFormatter::Kind::Length); }},
        {kProgIdRealFormatter, [] { return std::make_shared<ValueFormatter>(ValueFormatter::Kind::Real); }},
        {kProgIdCoordinateTransformer,
         [&settings] { return std::make_shared<CoordinateTransformer>(CsdRegistry(settings).geoidGridFolder()); }},
    };
    // Cleared first, so an unknown id leaves out null instead of holding the caller's earlier
    // component.
    out.reset();
    auto it = makers.find(progId);
    if (it == makers.end())
        return kClassNotRegistered;
    out = it->second();
    // A maker that returns null is reported as out of memory; an exception from a maker passes to
    // the caller.
    return out ? kOk : kOutOfMemory;
}

}  // namespace rigwell::cs
