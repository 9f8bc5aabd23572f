/*
 * Makes components by ProgID: create looks the ID up in a table of maker functions, runs the one
 * it finds and hands the result out as a shared pointer. Most entries construct their component
 * directly, while the geoid model and the coordinate transformer come from PROJ's half, which may
 * not open. Makers that need the geoid grid folder build a short-lived CsdRegistry on the settings
 * to ask for it.
 */
#include "cscomponents/proj/CsComponentFactory.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/ProgIds.h"
#include "cscomponents/proj/CoordinateSystemReport.h"
#include "cscomponents/proj/CsSelect.h"
#include "cscomponents/proj/CsdRegistry.h"
#include "cscomponents/proj/CsibComponent.h"
#include "cscomponents/proj/DcToIRecord.h"
#include "cscomponents/proj/GeoidRecord.h"
#include "cscomponents/proj/GridFileWrapper.h"
#include "cscomponents/proj/ProjComponents.h"
#include "cscomponents/proj/ValueFormatter.h"
#include "cscomponents/proj/WorkAreaDatabase.h"
#include "cscomponents/proj/ZoneRecord.h"

#include <functional>
#include <map>

namespace rigwell::cs {

namespace {

// May be null, so the makers that use it test the pointer first and yield an empty component
// instead.
ProjComponents* proj() { return projComponents(); }

}  // namespace

HResult CsComponentFactory::create(const std::string& progId, std::shared_ptr<IComponent>& out)
{
    using Maker = std::function<std::shared_ptr<IComponent>()>;
    // A local reference lets the makers capture the settings without capturing this. They run
    // before create returns, so the captured reference stays valid.
    const SettingsStore& settings = settings_;
    // The table is rebuilt on each call, but an entry constructs nothing until its maker is run.
    const std::map<std::string, Maker> makers = {
        {kProgIdCsib, [] { return std::make_shared<CsibComponent>(); }},
        {kProgIdGridGeoidRecord, [] { return std::make_shared<GeoidRecord>(kGeoidGrid); }},
        {kProgIdGridFileWrapper, [] { return std::make_shared<GridFileWrapper>(); }},
        {kProgIdGeoidModel, [] { return proj() ? proj()->makeGeoidModel() : nullptr; }},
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
         [&settings] { return proj() ? proj()->makeTransformer(CsdRegistry(settings).geoidGridFolder()) : nullptr; }},
    };
    // Cleared before the lookup, so an unknown ProgID leaves the caller with null and not with an
    // earlier component.
    out.reset();
    auto it = makers.find(progId);
    if (it == makers.end())
        return kClassNotRegistered;
    out = it->second();
    // A null from one of the two PROJ makers counts as an unregistered class only while PROJ's
    // half is absent; any other null result falls through to kOutOfMemory.
    if (!out && (progId == kProgIdGeoidModel || progId == kProgIdCoordinateTransformer) && !proj())
        return kClassNotRegistered;  // PROJ's half of the components cannot be opened
    return out ? kOk : kOutOfMemory;
}

}  // namespace rigwell::cs
