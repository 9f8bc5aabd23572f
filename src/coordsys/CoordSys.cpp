/*
 * Analyses one coordinate system record, writes it as a CSIB, judges whether receivers can take
 * it, handles the geoid grid embedded in it and folds a site's horizontal adjustment into its
 * zone. Attaching a record or a block stores a private copy and runs analyse(), which fills the
 * facets and "read" flags that the later operations test. The facets are plain pointers into
 * records held beside them, so anything that swaps the zone must run analyse() again.
 * checkReceiverSupport() builds on canWriteAs(), which tests a version by really writing it.
 * Refusals are reported as false or a result code, mostly with wording in errorText_.
 */
#include "coordsys/CoordSys.h"

#include "coordsys/CsResultText.h"
#include "coordsys/GroundScaleAdjustment.h"
#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IAZIParameters.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/ICoordinateTransformer.h"
#include "cscomponents/ICsdRegistry.h"
#include "cscomponents/ICsib.h"
#include "cscomponents/IDatum.h"
#include "cscomponents/IGeoidRecord.h"
#include "cscomponents/IGridFileWrapper.h"
#include "cscomponents/IOrientation.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/ProgIds.h"
#include "base/Dialogs.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace rigwell {

using namespace cs;

namespace {

// The text has to end with its own space, because the code is joined straight onto it.
std::string withCode(const char* text, HResult code) { return text + hexCode(code); }

// Two decimals whatever the version, so 10.5 gives "10.50" and 1.0 gives "1.00".
std::string versionText(double version)
{
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", version);
    return number;
}

const char* kNotSupported = "Coordinate System in DC file is not supported on receivers. Please see \"Unsupported "
                            "Coordinate System\" section in help file.";
// A prefix: the geoid's name, or the words "Constant Separation", follows it.
const char* kUnsupportedGeoid = "Coordinate System in DC file contains an unsupported geoid: ";

// True only when every bit of the mask is present, not just some of them. With the mask 1027 (1024
// + 2 + 1), a value of 1025 (1024 + 1) fails; with the mask 1025, a value of 1027 passes.
bool allBitsSet(std::int32_t value, std::int32_t bits) { return (value & bits) == bits; }

}  // namespace

CoordSys::CoordSys(IComponentFactory& factory, Dialogs& dialogs) : factory_(factory), dialogs_(dialogs) {}

CoordSys::~CoordSys() = default;

// Returns false for a missing database or record, or when the clone fails, and in those cases
// whatever was attached before stays in place, because the members are assigned only after the
// clone exists.
bool CoordSys::attachRecord(std::shared_ptr<IWorkAreaDatabase> database, const RecordPtr& record)
{
    if (!database || !record)
        return false;
    auto copy = record->clone();
    if (!copy)
        return false;
    database_ = std::move(database);
    record_ = std::move(copy);
    analyse();
    return true;
}

// Decodes the block through a fresh CSIB component in receiver mode. A read that succeeds but
// yields no record is turned into kUnexpected, so a success code from here means a record is held
// and analysed.
HResult CoordSys::attachBlob(std::shared_ptr<IWorkAreaDatabase> database, std::span<const std::uint8_t> block)
{
    if (!database)
        return kUnexpected;
    database_ = std::move(database);
    std::shared_ptr<ICsib> csib;
    HResult result = factory_.createAs(kProgIdCsib, csib);
    if (failed(result)) {
        setError(creationText(kProgIdCsib, result));
        return result;
    }
    // The mode is chosen before the block is read, the same order canWriteAs() uses before it
    // writes.
    if (HResult mode = csib->setMode(ICsib::kModeReceiver); failed(mode))
        return mode;
    RecordPtr read;
    result = csib->read(Bytes(block.begin(), block.end()), read);
    if (failed(result) || !read)
        return failed(result) ? result : kUnexpected;
    record_ = std::move(read);
    analyse();
    return result;
}

RecordPtr CoordSys::record() const { return record_ ? record_->clone() : nullptr; }

// Works from the record down to the zone, its parameters, the geoid and the datum, and stops at
// the first part that is missing. Whatever was not reached keeps its reset value, so callers must
// test the flags and pointers rather than assume a complete analysis.
void CoordSys::analyse()
{
    // Everything is cleared first because the pointers may refer to a record that has just been
    // replaced, and an early return below would otherwise leave them dangling.
    system_ = nullptr;
    site_ = nullptr;
    zoneRecord_.reset();
    zone_ = nullptr;
    datum_.reset();
    geoid_.reset();
    parameters_ = nullptr;
    zoneFound_ = datumKindRead_ = geoidKindRead_ = parametersRead_ = false;
    datumKind_ = kDatumUnknown;
    geoidKind_ = 0;
    projectionKind_ = kProjectionNone;
    datumName_.clear();
    projectionName_.clear();
    shiftGridName_.clear();

    system_ = record_ ? record_->asCoordinateSystem() : nullptr;
    if (!system_)
        return;
    auto datum = system_->datum();
    if (failed(datum.code))
        return;
    datum_ = datum.value;
    // A zone record serves as its own zone, while a site hands over the zone it contains. Any
    // other kind leaves zoneRecord_ empty, so the analysis ends at the zone_ test with zoneFound_
    // still false.
    const std::uint32_t kind = record_->kindFlags();
    if (kind & kZoneFlag) {
        zoneRecord_ = record_;
    } else if (kind == kZoneBasedSite) {
        site_ = record_->asSite();
        if (!site_)
            return;
        auto zone = site_->zone();
        if (failed(zone.code) || !zone.value)
            return;
        zoneRecord_ = zone.value;
    }
    zone_ = zoneRecord_ ? zoneRecord_->asZone() : nullptr;
    if (!zone_)
        return;
    projectionKind_ = zone_->projectionKind();
    // Set before the parameters are fetched, so zoneFound_ does not promise that parameters_ is
    // usable; adjustGroundScale() tests both.
    zoneFound_ = true;

    parameters_ = zoneRecord_->asZoneParameters();
    if (!parameters_)
        return;
    // A geoid that cannot be fetched ends the analysis before the datum's kind is read, whereas a
    // successful answer without a geoid lets it go on.
    auto geoid = system_->geoid();
    if (failed(geoid.code))
        return;
    geoid_ = geoid.value;
    if (geoid_ && geoid_->asGeoid()) {
        geoidKind_ = geoid_->asGeoid()->geoidKind();
        geoidKindRead_ = true;
    }

    projectionName_ = zone_->projectionName();
    if (datum_) {
        datumName_ = datum_->name();
        if (const IDatum* d = datum_->asDatum()) {
            datumKind_ = d->datumKind();
            datumKindRead_ = true;
        }
    }
    // parametersRead_ records that the shift grid name could be read, even when it is empty. That
    // lets checkReceiverSupport() tell "no shift grid" from "not known".
    if (auto shift = parameters_->shiftGridName(); shift.ok()) {
        shiftGridName_ = shift.value;
        parametersRead_ = true;
    }
}

// Performs a complete write with a new component and keeps that component in csib_ on success, so
// GetCSIBBlob() can fetch the bytes without writing again. A failed attempt leaves csib_ from an
// earlier success untouched.
bool CoordSys::canWriteAs(double version)
{
    std::shared_ptr<ICsib> csib;
    lastCode_ = factory_.createAs(kProgIdCsib, csib);
    if (failed(lastCode_)) {
        setError(creationText(kProgIdCsib, lastCode_));
        return false;
    }
    bool written = false;
    lastCode_ = csib->setMode(ICsib::kModeReceiver);
    if (succeeded(lastCode_))
        lastCode_ = csib->setVersion(version);
    if (succeeded(lastCode_))
        lastCode_ = record_ ? csib->write(*record_, written) : kUnexpected;
    if (failed(lastCode_)) {
        setError(resultText(lastCode_, version));
        return false;
    }
    // The component can report success and still not have written the record; that means the
    // version cannot hold it, so it becomes a failure with its own code.
    if (!written) {
        setError("Coordinate System is not version (CSIB) " + versionText(version) + " compatible");
        lastCode_ = kCsibNotCompatible;
        return false;
    }
    csib_ = std::move(csib);
    // A positive code is a success with reservations: the result is still true, but the wording
    // stays in errorText_. Callers must therefore go by the return value, not by whether there is
    // error text.
    if (lastCode_ > 0)
        setError("Partial Success extracting CSIB: " + resultText(lastCode_, version));
    return true;
}

bool CoordSys::GetCSIBBlob(double version, std::vector<std::uint8_t>& block)
{
    // Cleared first, so that text left after a true return can only come from this write's partial
    // success.
    errorText_.clear();
    Bytes bytes;
    // Without a zone no write is tried, and the kUnexpected set here is reported by the common
    // failure branch below.
    if (!zoneFound_) {
        lastCode_ = kUnexpected;
    } else if (canWriteAs(version) && succeeded(lastCode_)) {
        auto fetched = csib_->bytes();
        if (failed(fetched.code))
            lastCode_ = fetched.code;
        else
            bytes = std::move(fetched.value);
    }
    if (failed(lastCode_)) {
        // Replaces the more detailed wording canWriteAs() may have left; the code itself remains
        // available from lastCode().
        setError(withCode("GetCSIBBlobVariant Failed! Reason ", lastCode_));
        return false;
    }
    // A block of exactly 32767 bytes is accepted and one of 32768 is refused. The test comes
    // before block is assigned, so the caller's data survives a refusal.
    if (bytes.size() > kMaxCsibSize) {
        dialogs_.inform("Unable to extract CSIB blob - size will be too large!", MessageIcon::Warning, "");
        lastCode_ = kOutOfMemory;
        dialogs_.inform("Error!", MessageIcon::Warning, "In GetCSIBBlob");
        setError("Unable to process CoordSys (CSIB extraction error):\n" + resultText(lastCode_, version));
        return false;
    }
    block = std::move(bytes);
    return true;
}

std::int32_t CoordSys::geoidKind(std::string* name) const
{
    if (!geoid_ || !geoidKindRead_)
        return 0;
    // The constant separation test must come first: by the values the header gives, 1027 contains
    // all the bits of 1025, so testing for a grid first would match both.
    if (allBitsSet(geoidKind_, kGeoidConstantSeparation))
        return kGeoidConstantSeparation;
    // Every remaining kind is reported as a grid. The name is filled in only on this path, so the
    // caller's string is unchanged for the other two results.
    if (name)
        *name = geoid_->name();
    return kGeoidGrid;
}

// Tries the versions, judges the geoid, then applies one of two rule sets: newCsib demands version
// 10.5 and checks datum, projection and shift grid, while the other route demands version 1.0,
// directly or once a site's adjustment is gone. The flags are filled in along the way, so after a
// refusal they hold only part of the answer; accepted_ tells the two apart.
bool CoordSys::checkReceiverSupport(bool gridGeoidAllowed, bool newCsib)
{
    accepted_ = false;
    flags_ = {};
    flags_.writable100 = canWriteAs(kCsibVersion100);
    // A record that fits version 1.0 is taken to fit 1.4 without a second write. When 1.0 fails,
    // 1.4 is tried only on the route without newCsib, so under newCsib a false writable140 does
    // not mean that it was tested.
    if (flags_.writable100)
        flags_.writable140 = true;
    flags_.writable1050 = canWriteAs(kCsibVersion1050);

    std::string geoidName;
    const std::int32_t geoid = geoidKind(&geoidName);
    flags_.hasGridGeoid = geoid == kGeoidGrid;
    // A constant separation geoid passes under newCsib and is refused otherwise; a grid geoid
    // needs gridGeoidAllowed on both routes.
    if (newCsib) {
        if (flags_.hasGridGeoid && !gridGeoidAllowed) {
            char kind[16];
            std::snprintf(kind, sizeof kind, "%x", static_cast<unsigned>(geoid));
            setError(kUnsupportedGeoid + geoidName + " type " + kind);
            return false;
        }
    } else if (geoid == kGeoidConstantSeparation) {
        // The explicit std::string is needed because two plain character pointers cannot be added.
        setError(std::string(kUnsupportedGeoid) + "Constant Separation");
        return false;
    } else if (flags_.hasGridGeoid && !gridGeoidAllowed) {
        setError(kUnsupportedGeoid + geoidName);
        return false;
    }

    flags_.needsAdjustment = false;
    if (newCsib) {
        if (!flags_.writable1050)
            return fail(kNotSupported);
        // Tested before the kind is compared, so that a datum that could not be read gets its own
        // message instead of being called unsupported.
        if (!datumKindRead_)
            return fail("No datum could be found for this Coordinate System and therefore this Coordinate System "
                        "is invalid.");
        if (datumKind_ != kDatumWgs84Compatible && datumKind_ != kDatumThreeParameter &&
            datumKind_ != kDatumSevenParameter)
            return fail("The Datum used by the Coordinate System in DC file is not supported on receivers. Please "
                        "see \"Unsupported Coordinate System\" section in help file.");
        if (!zoneFound_)
            return fail("No Projection could be found for this Coordinate System and therefore this Coordinate "
                        "System is invalid.");
        // The supported kinds form one inclusive range of codes with two exceptions inside it, so
        // a new code placed between the two ends would be accepted unless it is excluded here.
        if (projectionKind_ < kTransverseMercator || projectionKind_ > kEqualEarth ||
            projectionKind_ == kProjectionGrid || projectionKind_ == kNewZealandMapGrid)
            return fail("The Projection used by the Coordinate System in DC file is not supported on receivers. "
                        "Please see \"Unsupported Coordinate System\" section in help file.");
        // Must precede the shift grid test, because a name that was never read is empty too and
        // would pass as "no shift grid".
        if (!parametersRead_)
            return fail("Not all zone-based parameters are present in this Coordinate System and therefore this "
                        "Coordinate System is invalid.");
        if (!shiftGridName_.empty())
            return fail("A Shift-Grid is present, and therefore the Coordinate System in DC file is not supported "
                        "on receivers. Please see \"Unsupported Coordinate System\" section in help file.");
    } else if (!flags_.writable100) {
        flags_.writable140 = canWriteAs(kCsibVersion140);
        if (!flags_.writable140)
            return fail(kNotSupported);
        // Only a site with a horizontal adjustment can still be accepted here; for a plain zone
        // there is nothing to take out that might make it fit version 1.0.
        flags_.needsAdjustment = site_ && site_->horizontalAdjustment().present;
        if (!flags_.needsAdjustment)
            return fail(kNotSupported);
        // Whether version 1.0 holds the site once its adjustment is folded into the zone.
        CoordSys withoutAdjustment(factory_, dialogs_);
        // The trial object holds its own clone, so clearing the adjustment there leaves record_ as
        // it is. Its error text is dropped with it, and the general message is used instead.
        bool writable = withoutAdjustment.attachRecord(database_, record_) && withoutAdjustment.site_ &&
                        succeeded(withoutAdjustment.site_->setHorizontalAdjustment(HorizontalAdjustment{})) &&
                        withoutAdjustment.canWriteAs(kCsibVersion100);
        if (!writable)
            return fail(kNotSupported);
    }

    flags_.extentsKnown = false;
    if (gridGeoidAllowed && flags_.hasGridGeoid) {
        bool known = false;
        if (!determineGeoidExtents(known)) {
            // Appended rather than assigned, because determineGeoidExtents() has just stored the
            // specific reason.
            errorText_ += "An error has occured in trying to detemine valid extents for the Coordinate System in the DC "
                          "file.";
            return false;
        }
        flags_.extentsKnown = known;
    }
    accepted_ = true;
    return true;
}

// Takes the area from the geoid's grid file when the zone is in the data collector group or there
// is no zone, and otherwise from the zone of the same group and name in the database. Not finding
// an area is no error: the result is true with known left false. False means that the database
// lookup or storing the region failed.
bool CoordSys::determineGeoidExtents(bool& known)
{
    known = false;
    // Four times -1.0 marks "nothing found".
    std::array<double, 4> extents{-1.0, -1.0, -1.0, -1.0};
    const bool namesRead = zone_ && zoneRecord_;
    const std::string group = namesRead ? zone_->groupName() : std::string();
    if (!namesRead || group == kDataCollectorGroup) {
        const IGeoidRecord* geoid = geoid_ ? geoid_->asGeoid() : nullptr;
        if (geoid && allBitsSet(geoid->geoidKind(), kGeoidGrid) && !geoid->gridFileName().empty()) {
            std::shared_ptr<ICsdRegistry> registry;
            std::shared_ptr<IGridFileWrapper> grid;
            HResult created = factory_.createAs(kProgIdCsdRegistry, registry);
            const char* failedId = kProgIdCsdRegistry;
            if (succeeded(created)) {
                created = factory_.createAs(kProgIdGridFileWrapper, grid);
                failedId = kProgIdGridFileWrapper;
            }
            if (failed(created)) {
                // The user is told, but the check goes on: the extents keep their marks and the
                // area simply counts as unknown.
                dialogs_.inform(creationText(failedId, created), MessageIcon::Error, "Geod Extent error");
            } else if (succeeded(grid->open(registry->geoidGridFolder() + "/" + geoid->gridFileName())) &&
                       grid->usable()) {
                extents = grid->extents();
            }
        }
    } else {
        auto found = database_ ? database_->findZone(group, zoneRecord_->name()) : CsResult<RecordPtr>{kUnexpected, {}};
        // An answer that succeeds without a usable record is treated like a missing one and
        // reported as kNoSuchRecord.
        if (failed(found.code) || !found.value || !found.value->asCoordinateSystem()) {
            setError(resultText(failed(found.code) ? found.code : kNoSuchRecord, kCsibVersion140));
            return false;
        }
        if (ValidRegion region = found.value->asCoordinateSystem()->validRegion(); region.set)
            extents = region.extents;
    }
    // All four values must be -1.0, since a single one can be a real bound: a region starting at
    // longitude -1.0 still counts as known.
    if (std::all_of(extents.begin(), extents.end(), [](double e) { return e == -1.0; }))
        return true;
    // Stores the region in the record held here, so it is part of what later writes and record()
    // give out.
    if (HResult r = system_->setValidRegion(ValidRegion{extents, true}); failed(r)) {
        setError(resultText(r, kCsibVersion140));
        return false;
    }
    known = true;
    return true;
}

// --- Geoid subgrids ---------------------------------------------------------------------------

bool CoordSys::hasEmbeddedGeoidGrid()
{
    // Only a positive answer is remembered; after a negative one the geoid is examined again on
    // each call.
    if (embeddedGridSeen_)
        return true;
    RecordPtr geoid = geoid_ ? geoid_ : embeddedGeoid_;
    // Asks the system directly because analyse() may have stopped, for instance for want of a
    // zone, before it fetched the geoid.
    if (!geoid && system_)
        geoid = system_->geoid().value;
    const IEmbeddedContainer* container = geoid ? geoid->asEmbeddedContainer() : nullptr;
    embeddedGridSeen_ = container && container->embeddedData(kGeoidGridDataName).ok();
    return embeddedGridSeen_;
}

// Builds a new grid geoid record, puts the data into it and makes it the system's geoid in place
// of the previous one. Until setGeoid() only the new record is touched, so an earlier failure
// leaves the system's geoid as it was.
bool CoordSys::EmbedGeoidGridData(const Bytes& grid, const std::string& gridName)
{
    if (!record_ || !system_)
        return fail("Internal Error: Coord System not set before calling EmbedGeoidGridData()");
    std::shared_ptr<IRecord> geoid;
    if (HResult r = factory_.createAs(kProgIdGridGeoidRecord, geoid); failed(r))
        return fail(creationText(kProgIdGridGeoidRecord, r));
    if (HResult r = geoid->setName(gridName); failed(r))
        return fail(withCode("Internal Error: Failed to set Name of IRecord, reason ", r));
    if (HResult r = geoid->setShortName(gridName); failed(r))
        return fail(withCode("Internal Error: Failed to set ShortName of IRecord, reason ", r));
    IEmbeddedContainer* container = geoid->asEmbeddedContainer();
    if (!container)
        return fail("Internal Error: QI() call failed for IEmbeddedContainer");
    if (HResult r = container->addEmbeddedData(kGeoidGridDataName, grid); failed(r))
        return fail(r == kAlreadyEmbedded ? std::string("Internal Error: Grid Data was already embedded!")
                                          : withCode("Call to AddEmbeddedData Failed with value ", r));
    if (HResult r = system_->setGeoid(geoid); failed(r))
        return fail(withCode("Call to put_Geoid failed with value ", r));
    // The members below are taken from the record the system hands back, not from the one built
    // here, so they describe what the system really holds.
    auto back = system_->geoid();
    if (failed(back.code) || !back.value)
        return fail(withCode("We can't get the geoid record that we just put back, failed with value ",
                             failed(back.code) ? back.code : kNoGeoid));
    embeddedGeoid_ = back.value;
    geoid_ = back.value;
    geoidKind_ = geoid_->asGeoid() ? geoid_->asGeoid()->geoidKind() : 0;
    geoidKindRead_ = geoid_->asGeoid() != nullptr;
    embeddedGridSeen_ = true;
    return true;
}

// Fetches the geoid from the system rather than from geoid_, so it also works after an incomplete
// analysis. One message covers a missing record, system or geoid.
bool CoordSys::readGeoidForGrid(RecordPtr& geoid, const char* missingText)
{
    geoid.reset();
    if (record_ && system_)
        geoid = system_->geoid().value;
    if (!geoid)
        return fail(missingText);
    return true;
}

bool CoordSys::ReturnEmbeddedGeoidGridData(Bytes& grid)
{
    RecordPtr geoid;
    if (!readGeoidForGrid(geoid, "Internal Error: Coord System not set before calling ReturnEmbeddedGeoidGridData()"))
        return false;
    const IEmbeddedContainer* container = geoid->asEmbeddedContainer();
    if (!container)
        return fail(withCode("Internal Error: QI() failed to get Embedded Geoid Grid Info. Reason ", kNoInterface));
    auto data = container->embeddedData(kGeoidGridDataName);
    if (failed(data.code))
        return fail(data.code == kNoSuchRecord ? std::string("Embedded geoid grid info not present in CoordSys.")
                                               : withCode("Call to GetEmbeddedData() failed with value ", data.code));
    // The caller's buffer is replaced only here, after every check, so a failure leaves it
    // unchanged.
    grid = std::move(data.value);
    return true;
}

// Takes the data out of the geoid and then detaches the geoid itself, so the system is left with
// no geoid at all and geoidKind() returns 0.
bool CoordSys::RemoveEmbeddedGeoidGrid()
{
    RecordPtr geoid;
    if (!readGeoidForGrid(geoid,
                          "Internal Error: Coord System or Geoid not set before calling RemoveEmbeddedGeoidGrid()"))
        return false;
    IEmbeddedContainer* container = geoid->asEmbeddedContainer();
    if (!container)
        return fail("Internal Error: QI() failed to return IEmbeddedContainer");
    if (HResult r = container->removeEmbeddedData(kGeoidGridDataName); failed(r))
        return fail(r == kNoSuchRecord ? std::string("Could not find embedded geoid grid to remove.")
                                       : withCode("Call to RemoveEmbeddedData() failed with value ", r));
    if (HResult r = system_->setGeoid(nullptr); failed(r))
        return fail(withCode("Call to put_Geoid with NULL replacement failed with value ", r));
    geoid_.reset();
    embeddedGeoid_.reset();
    geoidKind_ = 0;
    geoidKindRead_ = false;
    // Needs resetting, because hasEmbeddedGeoidGrid() trusts a true value without looking at the
    // record.
    embeddedGridSeen_ = false;
    return true;
}

bool CoordSys::geoidGridExtents(std::array<double, 4>& extents)
{
    Bytes grid;
    // A block shorter than the header was made elsewhere; it names no area.
    if (!hasEmbeddedGeoidGrid() || !ReturnEmbeddedGeoidGridData(grid) || grid.size() < 80)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint64_t bits = 0;
        // Puts the eight bytes together from the last to the first, as they are stored least
        // significant byte first, whatever the machine's own order. The second value (i = 1) uses
        // bytes 56 to 63, starting with 63; the bytes 00 00 00 00 00 00 F0 3F give 1.0.
        for (std::size_t b = 8; b-- > 0;)
            bits = bits << 8 | grid[48 + 8 * i + b];
        extents[i] = std::bit_cast<double>(bits);
    }
    return true;
}

// --- Ground scale factor adjustment -----------------------------------------------------------

bool CoordSys::adjustGroundScale()
{
    // Reads the zone's parameters, turns a two-parallel Lambert zone into a one-parallel one if
    // need be, converts the adjustment's origin to grid coordinates, folds the adjustment in and
    // stores the new zone. The steps change the held record as they go, so after a false result
    // the object should be discarded.
    if (!zoneFound_ || !parameters_ || !site_)
        return false;
    HorizontalAdjustment adjustment = site_->horizontalAdjustment();
    if (!adjustment.present)
        return false;

    // An optional parameter that cannot be read takes its fallback, for example a scale factor of
    // 1.0. The false northing and easting are required, so failing to read either ends the
    // operation.
    auto read = [this](const char* name, double fallback, bool required, double& out) {
        auto value = parameters_->parameter(name);
        if (value.ok())
            out = value.value;
        else if (required)
            return false;
        else
            out = fallback;
        return true;
    };
    AdjustableZone zone;
    zone.projectionKind = projectionKind_;
    if (!read(kScaleFactor, 1.0, false, zone.scaleFactor) || !read(kFalseNorthing, 0.0, true, zone.falseNorthing) ||
        !read(kFalseEasting, 0.0, true, zone.falseEasting) || !read(kCentralLatitude, 0.0, false, zone.centralLatitude) ||
        !read(kCentralLongitude, 0.0, false, zone.centralLongitude) ||
        !read(kNorthernParallel, 0.0, false, zone.northernParallel) ||
        !read(kSouthernParallel, 0.0, false, zone.southernParallel))
        return false;
    // All zero, which means neither axis is reversed, unless the zone states an orientation.
    IOrientation::Values orientation{};
    if (const IOrientation* o = zoneRecord_->asOrientation())
        orientation = o->orientation();
    const bool northReversed = orientation[IOrientation::kNorthReversed] != 0;
    const bool eastReversed = orientation[IOrientation::kEastReversed] != 0;
    double a = 6378137.0;
    double b = 6356752.314245179;
    if (const IDatum* d = datum_ ? datum_->asDatum() : nullptr) {
        a = d->semiMajorAxis();
        b = d->semiMinorAxis();
    }

    // Writes the parameters the zone takes; a scale that changes needs a zone with a scale factor.
    auto write = [](IRecord& target, const AdjustableZone& values) {
        IAZIParameters* p = target.asZoneParameters();
        if (!p)
            return false;
        const auto names = p->parameterNames();
        auto takes = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
        // A zone without a scale factor can be written only while the scale is exactly 1.0;
        // skipping any other value silently would lose part of the adjustment.
        if (!takes(kScaleFactor) && values.scaleFactor != 1.0)
            return false;
        const std::pair<const char*, double> all[] = {
            {kFalseNorthing, values.falseNorthing},       {kFalseEasting, values.falseEasting},
            {kScaleFactor, values.scaleFactor},           {kCentralLatitude, values.centralLatitude},
            {kCentralLongitude, values.centralLongitude}, {kNorthernParallel, values.northernParallel},
            {kSouthernParallel, values.southernParallel}};
        for (const auto& [name, value] : all)
            if (takes(name) && failed(p->setParameter(name, value)))
                return false;
        return true;
    };

    if (projectionKind_ == kLambertTwoParallels) {
        // The two-parallel form is defined by its parallels instead of a scale factor, so it is
        // converted before the adjustment is folded in.
        auto converted = lambertTwoToOneParallel(zone, a, b);
        std::shared_ptr<IRecord> replacement;
        bool ok = converted && succeeded(factory_.createAs(kProgIdLambertOneParallelZone, replacement)) &&
                  replacement->asZone() && replacement->asCoordinateSystem() && write(*replacement, *converted);
        if (ok) {
            IZone& z = *replacement->asZone();
            ICoordinateSystem& system = *replacement->asCoordinateSystem();
            const ICoordinateSystem* old = zoneRecord_->asCoordinateSystem();
            auto oldDatum = old ? old->datum().value : nullptr;
            auto oldGeoid = old ? old->geoid().value : nullptr;
            // The replacement starts without the old zone's identity, so group, names, area of
            // use, code, datum, geoid and valid region are carried over one by one. Datum and
            // geoid are cloned to keep the two zones from sharing them.
            ok = succeeded(z.setGroupName(zone_->groupName())) && succeeded(replacement->setName(zoneRecord_->name())) &&
                 succeeded(replacement->setShortName(zoneRecord_->shortName())) &&
                 succeeded(z.setAreaOfUse(zone_->areaOfUse())) && succeeded(z.setCode(zone_->code())) &&
                 succeeded(system.setDatum(oldDatum ? oldDatum->clone() : nullptr)) &&
                 succeeded(system.setGeoid(oldGeoid ? oldGeoid->clone() : nullptr)) &&
                 (!old || succeeded(system.setValidRegion(old->validRegion())));
            if (ok && replacement->asOrientation())
                ok = succeeded(replacement->asOrientation()->setOrientation(orientation));
            // Comes last, so the site keeps its old zone if any step before it failed.
            ok = ok && succeeded(site_->setZone(replacement));
        }
        if (!ok)
            return fail("Internal error: Lambert2/1 mesh failure - unable to interpret Coordinate System");
        zone = *converted;
        // zoneRecord_, zone_ and parameters_ still describe the old zone; without a new analysis
        // the clone made further down would be of the two-parallel zone.
        analyse();
        if (!zoneFound_ || !site_)
            return false;
    }

    std::shared_ptr<ICoordinateTransformer> transformer;
    std::array<double, 3> origin = adjustment.origin;
    // Starts as non-zero, so a conversion that never sets it is not taken for a success. The
    // origin is converted in place, in a copy, which leaves the adjustment's own geodetic origin
    // intact for the folding.
    std::int32_t status = -1;
    if (failed(factory_.createAs(kProgIdCoordinateTransformer, transformer)) || failed(transformer->bind(*record_)) ||
        failed(transformer->convert(kGeodeticCoordinates, kGridCoordinates, origin, status)) || status != 0)
        return false;
    if (!foldHorizontalAdjustment(zone, adjustment, {origin[0], origin[1]}, northReversed, eastReversed))
        return false;

    // The parameters are written to a clone, so the site's zone stays whole if a write fails. The
    // adjustment is reset together with the swap because the new zone already contains its effect;
    // keeping it would apply it twice.
    auto newZone = zoneRecord_->clone();
    if (!newZone || !write(*newZone, zone) || failed(site_->setHorizontalAdjustment(HorizontalAdjustment{})) ||
        failed(site_->setZone(newZone)))
        return false;
    analyse();
    return zoneFound_;
}

}  // namespace rigwell
