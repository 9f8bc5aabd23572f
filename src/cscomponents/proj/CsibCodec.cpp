/*
 * Turns a zone or a zone-based site into a compact big-endian block and back. Writing fills one
 * Writer per section, gathers refusals and notices in a Verdict, and puts the 16-byte header in
 * front once the total size is known. Reading checks the header, walks the tagged sections through
 * bounded sub-readers and joins the records after the last one, so sections may come in any order.
 * Fields inside a section have no tags, so writer and reader must keep the same field order and
 * the same version conditions.
 */
#include "cscomponents/proj/CsibCodec.h"

#include "base/TextHelpers.h"
#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IAZIParameters.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/IDatum.h"
#include "cscomponents/IGeoidRecord.h"
#include "cscomponents/IOrientation.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/DatumRecord.h"
#include "cscomponents/proj/GeoidRecord.h"
#include "cscomponents/proj/ProjectionCatalog.h"
#include "cscomponents/proj/SiteRecord.h"
#include "cscomponents/proj/ZoneRecord.h"

#include <bit>
#include <cstdio>
#include <numbers>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>

namespace rigwell::cs {

namespace {

// Four characters with no terminating zero, so it must be compared by size and not as a C string.
constexpr char kMagic[4] = {'R', 'C', 'S', 'B'};
constexpr std::uint8_t kMode = 2;
constexpr std::uint8_t kLayoutRevision = 1;
// 4 bytes of magic, 2 of total size, 1 of mode, 1 of layout revision and 8 of version.
constexpr std::size_t kHeaderSize = 16;

// The values are stored in blocks and also index the seen array in readBlock; a new tag needs room
// there and in the range check before it.
enum Tag : std::uint8_t { kTagSite = 1, kTagZone = 2, kTagDatum = 3, kTagGeoid = 4, kTagGridUnit = 5 };

// What each version holds, beyond zones and datums of kinds 513, 515 and 517.
struct VersionFeatures {
    // Matched exactly against the double in the header, so 1.2 selects no row.
    double version;
    bool orientationAndRegions;  // the orientation facet and valid regions
    bool gridGeoid;              // a grid geoid by name
    bool adjustment;             // a site's horizontal adjustment
    bool constantSeparation;
    bool embeddedData;           // embedded subgrids
    bool shiftGrid;
    bool restrictedProjections;  // kinds 2061, 2063 and those beyond 2068
    bool gridUnit;               // a grid unit other than the metre
};

// Rows are filled by position, so the columns must follow the field order of VersionFeatures. For
// example, 1.1 holds a grid geoid but no constant separation, which starts with 1.4.
constexpr VersionFeatures kVersions[] = {
    {1.0, false, false, false, false, false, false, false, false},
    {1.1, true, true, false, false, false, false, false, false},
    {1.4, true, true, true, true, false, false, false, false},
    {10.5, true, true, true, true, true, true, true, true},
};

// Exact comparison is sound here because f64 stores a double bit for bit, so 1.1 comes back as the
// same 1.1. A NaN or an unlisted version gives null.
const VersionFeatures* featuresOf(double version)
{
    for (const auto& v : kVersions)
        if (v.version == version)
            return &v;
    return nullptr;
}

// Writes big-endian fields. A text, data or section longer than its 16-bit length field can say
// marks the writer as overflowed, so that the block is refused rather than cut.
class Writer {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v)
    {
        // High byte first: 0x1234 becomes 12 34.
        u8(static_cast<std::uint8_t>(v >> 8));
        u8(static_cast<std::uint8_t>(v));
    }
    void i32(std::int32_t v)
    {
        // Shifting the unsigned form gives the two's complement bytes for negative values too: -2
        // becomes FF FF FF FE.
        auto u = static_cast<std::uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8)
            u8(static_cast<std::uint8_t>(u >> shift));
    }
    void f64(double v)
    {
        // The bit pattern is copied and not rounded, so a value reads back identical: 1.0 becomes
        // 3F F0 followed by six zero bytes.
        auto u = std::bit_cast<std::uint64_t>(v);
        for (int shift = 56; shift >= 0; shift -= 8)
            u8(static_cast<std::uint8_t>(u >> shift));
    }
    void text(const std::string& s)
    {
        // Bad text is still appended and only marked; CsibCodec::write looks at the mark at the
        // end and gives up the block. The length that data writes counts bytes, not characters.
        if (!isValidUtf8(s))
            badText = true;
        data(Bytes(s.begin(), s.end()));
    }
    void data(const Bytes& d)
    {
        length(d.size());
        bytes.insert(bytes.end(), d.begin(), d.end());
    }
    // A section: tag, 16-bit length, payload.
    void section(std::uint8_t tag, const Writer& payload)
    {
        // The payload's marks are taken over along with its bytes, since write tests only the
        // body. Without this, an overlong name inside a section would go unnoticed.
        u8(tag);
        length(payload.bytes.size());
        overflow = overflow || payload.overflow;
        badText = badText || payload.badText;
        bytes.insert(bytes.end(), payload.bytes.begin(), payload.bytes.end());
    }

    Bytes bytes;
    bool overflow = false;
    bool badText = false;

private:
    void length(std::size_t n)
    {
        // For 70000 bytes the field says 65535 while all 70000 follow, so an overflowed writer
        // holds an unusable layout and its bytes must be dropped.
        if (n > 0xFFFF)
            overflow = true;
        u16(static_cast<std::uint16_t>(std::min<std::size_t>(n, 0xFFFF)));
    }
};

// Reads big-endian fields from bytes it does not own, which must outlive it. A failure sticks:
// later reads return zero or empty values, so a caller can read a run of fields and test ok() once
// afterwards. Those zeros must not be taken as data before that test.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == size_; }

    std::uint8_t u8() { return need(1) ? data_[pos_++] : 0; }
    std::uint16_t u16()
    {
        if (!need(2))
            return 0;
        auto v = static_cast<std::uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    std::int32_t i32()
    {
        if (!need(4))
            return 0;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u = u << 8 | data_[pos_++];
        return static_cast<std::int32_t>(u);
    }
    double f64()
    {
        if (!need(8))
            return 0.0;
        std::uint64_t u = 0;
        for (int i = 0; i < 8; ++i)
            u = u << 8 | data_[pos_++];
        return std::bit_cast<double>(u);
    }
    std::string text()
    {
        // If the length itself is cut off, u16 returns 0 and need(0) still refuses, because the
        // reader has already failed.
        std::size_t n = u16();
        if (!need(n))
            return {};
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        // Text that is not UTF-8 fails the reader just as a short block does, although the string
        // is still returned.
        if (!isValidUtf8(s))
            ok_ = false;
        return s;
    }
    Bytes data()
    {
        std::size_t n = u16();
        if (!need(n))
            return {};
        Bytes d(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return d;
    }
    // Gives a reader limited to the next n bytes and steps past them here. A failure in the
    // sub-reader does not reach this one. When n is too large, the returned reader is empty but
    // reports ok, so the caller must test the parent.
    Reader sub(std::size_t n)
    {
        if (!need(n))
            return Reader(data_, 0);
        Reader r(data_ + pos_, n);
        pos_ += n;
        return r;
    }
    void fail() { ok_ = false; }

private:
    bool need(std::size_t n)
    {
        // Comparing with what remains avoids adding n to pos_, which could overflow. pos_ moves
        // only after a successful need, so it cannot pass size_ and the subtraction cannot wrap.
        if (!ok_ || size_ - pos_ < n) {
            ok_ = false;
            return false;
        }
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Collects the outcome of a write: the first refusal wins; notices are kept when nothing refuses.
struct Verdict {
    bool refused = false;
    HResult code = 0;

    // Replaces an earlier notice but not an earlier refusal. Writing goes on after it, so the code
    // reported is that of the first obstacle in field order.
    void refuse(HResult why)
    {
        if (!refused) {
            refused = true;
            code = why;
        }
    }
    // The first notice is the one kept; a second has nowhere to go.
    void notice(HResult what)
    {
        if (!refused && code == 0)
            code = what;
    }
};

void writeRegion(Writer& w, const ValidRegion& region)
{
    // The extents are written even when the flag is 0, so the layout does not depend on it.
    w.u8(region.set ? 1 : 0);
    for (double e : region.extents)
        w.f64(e);
}

// What a read refused, naming the value; the code is always kCsibInvalidFormat.
struct Problem {
    std::string text;

    // Returning the code lets a check record its text and leave in a single return statement.
    HResult operator()(std::string why)
    {
        text = std::move(why);
        return kCsibInvalidFormat;
    }
};

std::string numberText(double v)
{
    // Nine significant digits at most, without trailing zeros: 6378137.0 prints as 6378137.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// A flag byte: 0 or 1, nothing else.
bool flag(Reader& r, const char* what, Problem& problem)
{
    std::uint8_t v = r.u8();
    // Besides recording the text, this fails the reader, so a caller that looks only at r.ok()
    // stops as well.
    if (r.ok() && v > 1) {
        problem(std::string(what) + " is " + std::to_string(v) + ", not 0 or 1");
        r.fail();
    }
    return v != 0;
}

// Older versions of this program stored some regions with both longitudes shifted by the same whole
// turns (269.99 to 449.99 for -90.01 to 89.99). Such a region is taken back with its minimum
// longitude within -180 to 180. A pair that no one shift brings within -360 to 360 and at most a
// turn apart, or one beyond ten turns, is not of that form and is left as it is, to be refused.
void unshiftLongitudes(double& west, double& east)
{
    constexpr double kTurn = 360.0;
    constexpr double kFarthest = 10 * kTurn;
    const auto within = [](double v, double limit) { return std::isfinite(v) && std::abs(v) <= limit; };
    // A pair already within a turn is kept as it stands, including 170 to -170 across the
    // antimeridian. NaN and infinity fail both tests and are left for readRegion to refuse.
    if ((within(west, kTurn) && within(east, kTurn)) || !within(west, kFarthest) || !within(east, kFarthest))
        return;
    // For 630 to 700, (630 + 180) / 360 is 2.25, so two turns come off and the region becomes -90
    // to -20.
    const double turns = std::floor((west + kTurn / 2) / kTurn);
    const double shiftedWest = west - turns * kTurn;
    const double shiftedEast = east - turns * kTurn;
    // For 0 to 400, no turn comes off the west side and the east side stays at 400, so the pair is
    // left unchanged and readRegion refuses it.
    if (std::abs(shiftedEast) > kTurn || std::abs(shiftedEast - shiftedWest) > kTurn)
        return;
    west = shiftedWest;
    east = shiftedEast;
}

// Latitudes within -90 to 90 and the minimum not above the maximum; longitudes within -360 to 360
// (a region across the antimeridian has its minimum longitude east of its maximum).
ValidRegion readRegion(Reader& r, const char* owner, Problem& problem)
{
    ValidRegion region;
    // The temporary string lives until the call to flag has returned, which is as long as its
    // c_str() is needed.
    region.set = flag(r, (std::string(owner) + " valid region flag").c_str(), problem);
    for (double& e : region.extents)
        e = r.f64();
    // Leaves before the range checks, because a short read fills the extents with zeros that would
    // pass them.
    if (!r.ok())
        return region;
    // Must come before the limits below, or a shifted region such as 269.99 to 449.99 would be
    // refused for its 449.99.
    unshiftLongitudes(region.extents[2], region.extents[3]);
    static const char* const names[] = {"minimum latitude", "maximum latitude", "minimum longitude",
                                        "maximum longitude"};
    // The extents must be in range even when the flag says the region is not set.
    for (std::size_t i = 0; i < 4; ++i) {
        const double limit = i < 2 ? 90.0 : 360.0;
        if (!std::isfinite(region.extents[i]) || std::abs(region.extents[i]) > limit) {
            problem(std::string(owner) + " valid region " + names[i] + " is " + numberText(region.extents[i]) +
                    ", outside " + numberText(-limit) + " to " + numberText(limit));
            r.fail();
            return region;
        }
    }
    if (region.extents[0] > region.extents[1]) {
        problem(std::string(owner) + " valid region minimum latitude " + numberText(region.extents[0]) +
                " is above its maximum " + numberText(region.extents[1]));
        r.fail();
    }
    return region;
}

// Writes the zone's fields in the order readZone expects. Apart from an unknown projection or
// absent parameters, a refusal does not stop it; write discards the bytes later. The caller must
// have checked that the record has a zone.
void writeZone(Writer& w, const IRecord& zoneRecord, const VersionFeatures& f, Verdict& verdict)
{
    const IZone& zone = *zoneRecord.asZone();
    const IAZIParameters* parameters = zoneRecord.asZoneParameters();
    const IOrientation* orientation = zoneRecord.asOrientation();
    const auto* projection = ProjectionCatalog::byKind(zone.projectionKind());
    if (!projection || !parameters) {
        verdict.refuse(kCsibProjection);
        return;
    }
    // Kinds receivers do not take: 2061, 2063 and those beyond 2068.
    if ((zone.projectionKind() == kProjectionGrid || zone.projectionKind() == kNewZealandMapGrid ||
         zone.projectionKind() > kEqualEarth) &&
        !f.restrictedProjections)
        verdict.refuse(kCsibProjection);

    w.i32(zone.projectionKind());
    w.text(zoneRecord.name());
    w.text(zoneRecord.shortName());
    w.text(zone.groupName());
    w.text(zone.areaOfUse());
    w.i32(zone.code());
    auto names = parameters->parameterNames();
    // The count takes one byte, which limits a kind to 255 parameters.
    w.u8(static_cast<std::uint8_t>(names.size()));
    for (const auto& name : names) {
        auto value = parameters->parameter(name);
        // The value is written regardless, to keep the loop simple; the refusal ensures that the
        // block is not handed out.
        if (!value.ok())
            verdict.refuse(kCsibIncomplete);
        w.text(name);
        w.f64(value.value);
    }

    // A record without an orientation is written as all zeros, that is, with no axis reversed.
    IOrientation::Values values{};
    if (orientation)
        values = orientation->orientation();
    if (f.orientationAndRegions) {
        for (auto v : values)
            w.i32(v);
    } else {
        // In a version without the orientation facet, a reversed axis refuses the block. A south
        // azimuth or a display setting is only dropped with a notice, and the block is still
        // produced.
        if (values[IOrientation::kNorthReversed] || values[IOrientation::kEastReversed])
            verdict.refuse(kCsibAziParameters);
        if (values[IOrientation::kSouthAzimuth])
            verdict.notice(kCsibDropsAzimuthDirection);
        for (std::size_t i = IOrientation::kEastingFirst; i < values.size(); ++i)
            if (values[i])
                verdict.notice(kCsibDropsDisplayFeatures);
    }

    // An empty name stands for no shift grid: 10.5 writes it as a zero-length text, and older
    // versions accept the zone because nothing is lost.
    auto shiftGrid = parameters->shiftGridName();
    if (f.shiftGrid)
        w.text(shiftGrid.value);
    else if (!shiftGrid.value.empty())
        verdict.refuse(kCsibNotCompatible);

    const ICoordinateSystem* cs = zoneRecord.asCoordinateSystem();
    ValidRegion region = cs ? cs->validRegion() : ValidRegion{};
    if (f.orientationAndRegions)
        writeRegion(w, region);
    else if (region.set)
        verdict.notice(kCsibDropsValidRegion);
}

void writeDatum(Writer& w, const IRecord& datumRecord, Verdict& verdict)
{
    // The caller has checked asDatum. The three kinds let through below are the same three that
    // readDatum accepts, so the two lists must change together.
    const IDatum& datum = *datumRecord.asDatum();
    switch (datum.datumKind()) {
    case kDatumWgs84Compatible:
    case kDatumThreeParameter:
    case kDatumSevenParameter:
        break;
    case kDatumGrid:
        verdict.refuse(kCsibGridDatum);
        break;
    case kDatumMultipleRegression:
        verdict.refuse(kCsibMultipleRegressionDatum);
        break;
    default:
        verdict.refuse(kCsibNotCompatible);
    }
    w.i32(datum.datumKind());
    w.text(datumRecord.name());
    w.text(datumRecord.shortName());
    w.text(datum.ellipsoidName());
    w.f64(datum.semiMajorAxis());
    w.f64(datum.semiMinorAxis());
    for (double v : datum.transformation())
        w.f64(v);
}

void writeGeoid(Writer& w, const IRecord& geoidRecord, const VersionFeatures& f, Verdict& verdict)
{
    const IGeoidRecord& geoid = *geoidRecord.asGeoid();
    const IEmbeddedContainer* container = geoidRecord.asEmbeddedContainer();
    // A record without the container facet counts as having no embedded data, so container is
    // dereferenced below only when it exists.
    std::vector<std::string> embedded = container ? container->embeddedNames() : std::vector<std::string>{};
    if (geoid.geoidKind() == kGeoidConstantSeparation) {
        if (!f.constantSeparation)
            verdict.refuse(kCsibNotCompatible);
    } else if (geoid.geoidKind() == kGeoidGrid) {
        if (!f.gridGeoid)
            verdict.refuse(kCsibNotCompatible);
        // A grid geoid needs a file name or embedded data, as a receiver would otherwise have
        // nothing to find the grid by.
        if (geoid.gridFileName().empty() && embedded.empty())
            verdict.refuse(kCsibMissingEmbeddedData);
    } else {
        verdict.refuse(kCsibNotCompatible);
    }
    if (!embedded.empty() && !f.embeddedData)
        verdict.refuse(kCsibNotCompatible);

    w.i32(geoid.geoidKind());
    w.text(geoidRecord.name());
    w.text(geoidRecord.shortName());
    w.text(geoid.gridFileName());
    w.f64(geoid.separation());
    // Versions without embedded data end the section at the separation. Even a zero count would be
    // a trailing byte that readGeoid refuses.
    if (!f.embeddedData)
        return;
    w.u8(static_cast<std::uint8_t>(embedded.size()));
    for (const auto& name : embedded) {
        auto data = container->embeddedData(name);
        // One entry can be at most 65535 bytes, the most its 16-bit length can say.
        if (!data.ok() || data.value.size() > 0xFFFF)
            verdict.refuse(kCsibMissingEmbeddedData);
        w.text(name);
        w.data(data.value);
    }
}

// Field order and widths must match readAdjustment. The values are written even when the
// adjustment is not present.
void writeAdjustment(Writer& w, const HorizontalAdjustment& a)
{
    w.u8(a.present ? 1 : 0);
    w.f64(a.scale);
    w.f64(a.eastTranslation);
    w.f64(a.northTranslation);
    for (double v : a.origin)
        w.f64(v);
    w.u8(a.secondFlag ? 1 : 0);
}

HorizontalAdjustment readAdjustment(Reader& r, Problem& problem)
{
    HorizontalAdjustment a;
    a.present = flag(r, "horizontal adjustment present flag", problem);
    a.scale = r.f64();
    a.eastTranslation = r.f64();
    a.northTranslation = r.f64();
    for (double& v : a.origin)
        v = r.f64();
    a.secondFlag = flag(r, "horizontal adjustment second flag", problem);
    if (!r.ok())
        return a;
    // The origin is held as latitude and longitude in radians, then height; the limits and
    // messages are in degrees. A latitude of 1.5 is 85.9 degrees and passes, while 1.6 is 91.7 and
    // is refused.
    constexpr double kDegree = std::numbers::pi / 180.0;
    // The tests are written as negated conditions or with isfinite so that NaN is refused; a plain
    // "scale <= 0" would let it through.
    if (!std::isfinite(a.scale) || !(a.scale > 0.0))
        problem("horizontal adjustment scale is " + numberText(a.scale) + ", not above 0");
    else if (!std::isfinite(a.eastTranslation) || !std::isfinite(a.northTranslation) || !std::isfinite(a.origin[2]))
        problem("horizontal adjustment translation or origin height is not a number");
    else if (!(std::abs(a.origin[0]) <= 90.0 * kDegree))
        problem("horizontal adjustment origin latitude is " + numberText(a.origin[0] / kDegree) +
                " degrees, outside -90 to 90");
    else if (!(std::abs(a.origin[1]) <= 360.0 * kDegree))
        problem("horizontal adjustment origin longitude is " + numberText(a.origin[1] / kDegree) +
                " degrees, outside -360 to 360");
    else
        return a;
    // Reached from each branch that recorded a problem; the accepted case has already returned.
    r.fail();
    return a;
}

// Reads what writeZone wrote, from a reader limited to the section, and sets out only when the
// whole payload has been accepted. The version must be the one in the header, since it decides
// which fields are expected.
HResult readZone(Reader& r, const VersionFeatures& f, std::shared_ptr<ZoneRecord>& out, Problem& problem)
{
    std::int32_t kind = r.i32();
    auto zone = ZoneRecord::create(kind);
    // Tested before the null check, so that a cut-off kind, read as 0, is reported as a bad format
    // and not as an unknown projection.
    if (!r.ok())
        return kCsibInvalidFormat;
    if (!zone)
        return kCsibUnknownProjection;
    // Kinds receivers do not take (2061, 2063 and those beyond 2068) only 10.5 carries.
    if ((kind == kProjectionGrid || kind == kNewZealandMapGrid || kind > kEqualEarth) && !f.restrictedProjections)
        return problem("projection kind " + std::to_string(kind) + " needs CSIB 10.5, not " + numberText(f.version));
    std::string name = r.text();
    zone->setName(name.empty() ? "Zone" : name);
    zone->setShortName(r.text());
    std::string group = r.text();
    // An empty group leaves the group that the new zone record already has.
    if (!group.empty())
        zone->setGroupName(group);
    zone->setAreaOfUse(r.text());
    zone->setCode(r.i32());
    // Every parameter of the kind exactly once: a missing one would silently read as its default.
    int count = r.u8();
    // Holds the names accepted so far. Since repeats are refused, its size can be compared with
    // the number of parameters the kind has.
    std::set<std::string> given;
    for (int i = 0; i < count && r.ok(); ++i) {
        std::string pname = r.text();
        double value = r.f64();
        // The insertion comes first, so a repeated name is refused even if it carries the same
        // value.
        if (r.ok() && (!given.insert(pname).second || !std::isfinite(value) || failed(zone->setParameter(pname, value))))
            return kCsibInvalidFormat;
    }
    // With five parameters expected and four distinct ones given, the zone is incomplete even
    // though each value was fine.
    if (r.ok() && given.size() != zone->parameterNames().size())
        return kCsibIncomplete;
    if (r.ok()) {
        // Runs after the loop because the catalog's check may ask for any of the kind's
        // parameters, and these must already hold the block's values.
        std::string why = ProjectionCatalog::parameterProblem(
            kind, [&](const char* parameterName) { return zone->parameter(parameterName).value; });
        if (!why.empty())
            return problem(why);
    }
    if (f.orientationAndRegions) {
        IOrientation::Values values{};
        for (auto& v : values)
            v = r.i32();
        // Reversed axes, south azimuths and display order are flags; the rest is carried as it is.
        static const char* const flags[] = {"northing reversed flag", "easting reversed flag", "south azimuth flag",
                                            "easting first flag"};
        // Only the first four values are limited to 0 or 1, in the order of the names above.
        for (std::size_t i = 0; i < 4 && r.ok(); ++i)
            if (values[i] != 0 && values[i] != 1)
                return problem(std::string("zone orientation ") + flags[i] + " is " + std::to_string(values[i]) +
                               ", not 0 or 1");
        if (r.ok() && failed(zone->setOrientation(values)))
            return kCsibInvalidFormat;
    }
    if (f.shiftGrid)
        zone->setShiftGridName(r.text());
    if (f.orientationAndRegions)
        zone->setValidRegion(readRegion(r, "zone", problem));
    // readRegion returns a region and not a result, so its refusal shows up in the problem text
    // and in the reader's state.
    if (!problem.text.empty())
        return kCsibInvalidFormat;
    // Bytes left over in the section are refused like missing ones, which catches a payload
    // written with a different set of fields.
    if (!r.ok() || !r.atEnd())
        return kCsibInvalidFormat;
    out = zone;
    return kOk;
}

// Reads the whole section first and judges the values afterwards, so a truncated section is
// reported as a format error whatever its kind field says. The record is handed out only after the
// last check.
HResult readDatum(Reader& r, RecordPtr& out, Problem& problem)
{
    auto datum = std::make_shared<DatumRecord>();
    std::int32_t kind = r.i32();
    std::string name = r.text();
    std::string shortName = r.text();
    std::string ellipsoid = r.text();
    double a = r.f64();
    double b = r.f64();
    IDatum::Transformation t{};
    for (double& v : t)
        v = r.f64();
    if (!r.ok() || !r.atEnd())
        return kCsibInvalidFormat;
    if (kind != kDatumWgs84Compatible && kind != kDatumThreeParameter && kind != kDatumSevenParameter)
        return kCsibUnknownDatum;
    // Negated ranges also refuse NaN. WGS 84 with 6378137 m and 6356752.314 m passes, and so does
    // a sphere, as b may equal a.
    if (!(a >= 6.0e6 && a <= 7.0e6))
        return problem("semi-major axis is " + numberText(a) + " m, outside 6000 to 7000 km");
    if (!(b > 6.0e6 && b <= a))
        return problem("semi-minor axis is " + numberText(b) + " m, not above 6000 km and up to the semi-major axis");
    static const char* const names[] = {"dX", "dY", "dZ", "rX", "rY", "rZ", "dS"};
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!std::isfinite(t[i]))
            return problem(std::string("datum ") + names[i] + " is not a number");
        // A WGS 84 compatible datum has no transformation, a three-parameter one only translations.
        if (t[i] != 0.0 && (kind == kDatumWgs84Compatible || (kind == kDatumThreeParameter && i >= 3)))
            return problem(std::string("datum ") + names[i] + " is " + numberText(t[i]) + ", which a datum of kind " +
                           std::to_string(kind) + " does not hold");
    }
    if (failed(datum->setName(name.empty() ? "Datum" : name)) || failed(datum->setEllipsoid(ellipsoid, a, b)) ||
        failed(datum->setTransformation(t)))
        return kCsibInvalidFormat;
    datum->setDatumKind(kind);
    datum->setShortName(shortName);
    out = datum;
    return kOk;
}

// Mirrors writeGeoid. Reads that run short yield zeros or empty values, which the last ok() test
// catches before out is set.
HResult readGeoid(Reader& r, const VersionFeatures& f, RecordPtr& out, Problem& problem)
{
    std::int32_t kind = r.i32();
    if (kind != kGeoidGrid && kind != kGeoidConstantSeparation)
        return r.ok() ? kCsibUnknownGeoid : kCsibInvalidFormat;
    // A known kind can still be wrong for the version: a constant separation in a 1.1 block is
    // refused, as that version holds grid geoids only.
    if ((kind == kGeoidGrid && !f.gridGeoid) || (kind == kGeoidConstantSeparation && !f.constantSeparation))
        return problem("geoid kind " + std::to_string(kind) + " is not held by CSIB " + numberText(f.version));
    auto geoid = std::make_shared<GeoidRecord>(kind);
    std::string name = r.text();
    if (!name.empty())
        geoid->setName(name);
    geoid->setShortName(r.text());
    if (failed(geoid->setGridFileName(r.text())))
        return kCsibInvalidFormat;
    const double separation = r.f64();
    if (!std::isfinite(separation))
        return problem("geoid separation is not a number");
    if (failed(geoid->setSeparation(separation)))
        return kCsibInvalidFormat;
    // Must follow the same version condition as the writer, or the count byte would be missed or
    // read from nowhere.
    if (f.embeddedData) {
        int count = r.u8();
        for (int i = 0; i < count && r.ok(); ++i) {
            std::string dataName = r.text();
            Bytes data = r.data();
            if (r.ok() && failed(geoid->addEmbeddedData(dataName, data)))
                return kCsibInvalidFormat;
        }
    }
    if (!r.ok() || !r.atEnd())
        return kCsibInvalidFormat;
    out = geoid;
    return kOk;
}

}  // namespace

bool CsibCodec::isKnownVersion(double version) { return featuresOf(version) != nullptr; }

// Refusals leave written false and bytes empty. On success the code may still be a notice about
// something dropped, so callers should look at written as well as the code.
CsibCodec::Written CsibCodec::write(const IRecord& record, double version)
{
    Written result;
    const VersionFeatures* f = featuresOf(version);
    if (!f) {
        result.code = kInvalidArgument;
        return result;
    }

    const ICoordinateSystem* cs = record.asCoordinateSystem();
    const IRecord* zoneRecord = nullptr;
    RecordPtr siteZone;
    if (!cs) {
        result.code = kWrongType;
        return result;
    }
    Verdict verdict;
    Writer body;
    // The exact match comes first; any other record with the site flag is turned away next, and
    // only then is the record tried as a plain zone.
    if (record.kindFlags() == kZoneBasedSite && record.asSite()) {
        const ISite& site = *record.asSite();
        // siteZone keeps a share in the zone, so the raw zoneRecord pointer stays valid for the
        // rest of the function.
        siteZone = site.zone().value;
        zoneRecord = siteZone.get();
        Writer s;
        s.text(record.name());
        s.text(record.shortName());
        HorizontalAdjustment adjustment = site.horizontalAdjustment();
        if (f->adjustment)
            writeAdjustment(s, adjustment);
        else if (adjustment.present || !adjustment.isIdentity())
            verdict.refuse(kCsibNotCompatible);
        if (f->orientationAndRegions)
            writeRegion(s, cs->validRegion());
        else if (cs->validRegion().set)
            verdict.notice(kCsibDropsValidRegion);
        body.section(kTagSite, s);
    } else if (record.kindFlags() & kSiteFlag) {
        result.code = kCsibDcSite;  // a site that is not zone-based has no CSIB form
        return result;
    } else if (record.asZone()) {
        zoneRecord = &record;
    }
    // Also catches a zone-based site that has no zone set.
    if (!zoneRecord || !zoneRecord->asZone()) {
        result.code = kNoZone;
        return result;
    }

    Writer z;
    writeZone(z, *zoneRecord, *f, verdict);
    body.section(kTagZone, z);

    const ICoordinateSystem* zoneCs = zoneRecord->asCoordinateSystem();
    // A zone without a datum simply gets no datum section, and readBlock then sets a null datum;
    // the geoid below works the same way.
    if (auto datum = zoneCs->datum(); datum.ok() && datum.value && datum.value->asDatum()) {
        Writer d;
        writeDatum(d, *datum.value, verdict);
        body.section(kTagDatum, d);
    }
    if (auto geoid = zoneCs->geoid(); geoid.ok() && geoid.value && geoid.value->asGeoid()) {
        Writer g;
        writeGeoid(g, *geoid.value, *f, verdict);
        // An embedded entry of 65535 bytes passes its own limit, but together with the names and
        // other fields the section becomes too long for its 16-bit length.
        if (g.bytes.size() > 0xFFFF)
            verdict.refuse(kOutOfMemory);
        body.section(kTagGeoid, g);
    }
    // A grid unit other than the metre goes in a section of its own, so that every other block
    // keeps its bytes.
    const IZone& zone = *zoneRecord->asZone();
    if (zone.gridUnitName() != "metre" || zone.gridUnitFactor() != 1.0) {
        if (!f->gridUnit)
            verdict.refuse(kCsibGridUnit);
        Writer u;
        u.text(zone.gridUnitName());
        u.f64(zone.gridUnitFactor());
        body.section(kTagGridUnit, u);
    }

    // Refusals are reported ahead of bad text, and bad text ahead of size, so a block with several
    // obstacles gives the most specific code.
    if (verdict.refused) {
        result.code = verdict.code;
        return result;
    }
    if (body.badText) {
        result.code = kInvalidName;
        return result;
    }
    // The size limit covers the header too, and the same total goes into the header for the reader
    // to compare.
    std::size_t total = kHeaderSize + body.bytes.size();
    if (body.overflow || total > kMaxBlockSize) {
        result.code = kOutOfMemory;
        return result;
    }
    Writer block;
    for (char c : kMagic)
        block.u8(static_cast<std::uint8_t>(c));
    // A body of 300 bytes gives a total of 316, stored as 01 3C at offset 4.
    block.u16(static_cast<std::uint16_t>(total));
    block.u8(kMode);
    block.u8(kLayoutRevision);
    block.f64(version);
    block.bytes.insert(block.bytes.end(), body.bytes.begin(), body.bytes.end());
    result.written = true;
    // Zero, or the first notice, since refusals have left above.
    result.code = verdict.code;
    result.bytes = std::move(block.bytes);
    return result;
}

namespace {

// Works in three stages: header checks, the section loop, then joining the parts. The caller's
// record is filled only at the very end.
HResult readBlock(const Bytes& csib, RecordPtr& record, Problem& problem)
{
    record.reset();
    // The size test comes first, so neither the comparison nor the header reader can run past a
    // short input.
    if (csib.size() < kHeaderSize || std::memcmp(csib.data(), kMagic, sizeof kMagic) != 0)
        return kCsibInvalidHeader;
    Reader header(csib.data(), kHeaderSize);
    // Steps over the magic, which has just been compared.
    header.sub(4);
    std::uint16_t total = header.u16();
    std::uint8_t mode = header.u8();
    std::uint8_t revision = header.u8();
    double version = header.f64();
    if (csib.size() > CsibCodec::kMaxBlockSize)
        return kOutOfMemory;  // too large for any CSIB, whatever its fields say
    // A truncated block and one with bytes appended are both refused, so the section loop covers
    // exactly the declared size.
    if (total != csib.size())
        return kCsibInvalidFormat;
    const VersionFeatures* f = featuresOf(version);
    if (!f || mode != kMode || revision != kLayoutRevision)
        return kCsibUnsupported;

    Reader r(csib.data() + kHeaderSize, csib.size() - kHeaderSize);
    // The site is kept aside until the loop ends, because its zone may come in a later section.
    // The reader points into csib, which outlives it.
    std::optional<Reader> siteSection;
    std::shared_ptr<ZoneRecord> zone;
    RecordPtr datum;
    RecordPtr geoid;
    std::optional<std::pair<std::string, double>> unit;
    // Indexed directly by tag, 1 to 5; slot 0 goes unused.
    bool seen[6] = {};
    while (!r.atEnd()) {
        std::uint8_t tag = r.u8();
        std::uint16_t length = r.u16();
        // The section can be read only up to its own length, so a faulty payload cannot run into
        // the next section.
        Reader s = r.sub(length);
        if (!r.ok())
            return kCsibInvalidFormat;
        // Must come before seen is indexed, since a tag byte can be as high as 255.
        if (tag < kTagSite || tag > kTagGridUnit || (tag == kTagGridUnit && !f->gridUnit))
            return kCsibInvalidFormat;
        // A second zone has a result code of its own; other repeated sections count as a format
        // error.
        if (seen[tag])
            return tag == kTagZone ? code(0x81150002) : kCsibInvalidFormat;
        seen[tag] = true;
        HResult result = kOk;
        switch (tag) {
        case kTagSite:
            siteSection = s;
            break;
        case kTagZone:
            result = readZone(s, *f, zone, problem);
            break;
        case kTagDatum:
            result = readDatum(s, datum, problem);
            break;
        case kTagGeoid:
            result = readGeoid(s, *f, geoid, problem);
            break;
        case kTagGridUnit: {
            std::string name = s.text();
            double factor = s.f64();
            // A metre unit is refused because the section exists only for other units. The factor
            // must be finite and above 0, such as 0.3048 for a foot.
            if (!s.ok() || !s.atEnd() || name.empty() || name == "metre" || !std::isfinite(factor) || !(factor > 0.0))
                return kCsibInvalidFormat;
            unit.emplace(name, factor);
            break;
        }
        }
        if (failed(result))
            return result;
    }
    if (!zone)
        return kCsibNoZone;
    // Applied after the loop, since the unit section may precede the zone section.
    if (unit)
        zone->setGridUnit(unit->first, unit->second);
    zone->setDatum(datum);
    zone->setGeoid(geoid);
    // Without a site section the zone itself is the result.
    if (!siteSection) {
        record = zone;
        return kOk;
    }

    auto site = std::make_shared<SiteRecord>();
    Reader& s = *siteSection;
    std::string name = s.text();
    std::string shortName = s.text();
    HorizontalAdjustment adjustment;
    // In a version without adjustments the default one is kept, and it goes through the same
    // setter below.
    if (f->adjustment)
        adjustment = readAdjustment(s, problem);
    ValidRegion region;
    if (f->orientationAndRegions)
        region = readRegion(s, "site", problem);
    // Tested ahead of the setters, so values that were refused while reading do not get into the
    // site.
    if (!problem.text.empty())
        return kCsibInvalidFormat;
    if (!s.ok() || !s.atEnd() || failed(site->setName(name)) || failed(site->setShortName(shortName)) ||
        failed(site->setHorizontalAdjustment(adjustment)) || failed(site->setValidRegion(region)))
        return kCsibInvalidFormat;
    site->setZone(zone);
    record = site;
    return kOk;
}

}  // namespace

// The explanation is optional. On success it is cleared, and on a failure that names no value,
// such as a bad header, it is empty too, so callers must go by the result code.
HResult CsibCodec::read(const Bytes& csib, RecordPtr& record, std::string* why)
{
    Problem problem;
    HResult result = readBlock(csib, record, problem);
    if (why)
        *why = failed(result) ? problem.text : std::string();
    return result;
}

}  // namespace rigwell::cs
