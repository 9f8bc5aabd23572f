/*
 * Turns the text of a data collector's coordinate system file into a site record. The file's
 * bytes, read up to a size limit, are split after a signature line into named sections of key and
 * value strings. One reader per section then converts these strings to numbers, checks them and
 * fills a zone, datum, geoid or horizontal adjustment. The datum and geoid are hung on the zone,
 * and the zone and adjustment on the site. The first problem found ends the import with its own
 * result code, and the caller's record stays null unless everything succeeds.
 */
#include "cscomponents/proj/DcToIRecord.h"

#include "base/RegularFile.h"
#include "base/TextHelpers.h"
#include "cscomponents/CsResultCodes.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/DatumRecord.h"
#include "cscomponents/proj/GeoidRecord.h"
#include "cscomponents/proj/ProjectionCatalog.h"
#include "cscomponents/proj/SiteRecord.h"
#include "cscomponents/proj/ZoneRecord.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string_view>

namespace rigwell::cs {

namespace {

using Section = std::map<std::string, std::string>;

// Projection type keywords of the DC format.
const std::map<std::string, std::int32_t> kProjectionTypes = {
    {"TransverseMercator", kTransverseMercator},
    {"Mercator", kMercatorVariantA},
    {"ObliqueStereographic", kObliqueStereographic},
    {"LambertOneParallel", kLambertOneParallel},
    {"PolarStereographic", kPolarStereographicVariantA},
    {"CassiniSoldner", kCassiniSoldner},
    {"AlbersEqualArea", kAlbersEqualArea},
    {"ObliqueMercatorCentre", kHotineObliqueMercatorVariantB},
    {"LambertAzimuthalEqualArea", kLambertAzimuthalEqualArea},
    {"EquidistantCylindrical", kEquidistantCylindrical},
    {"TransverseMercatorSouthOriented", kTransverseMercatorSouthOriented},
    {"Polyconic", kAmericanPolyconic},
    {"PolarStereographicStandardParallel", kPolarStereographicVariantB},
    {"NewZealandMapGrid", kNewZealandMapGrid},
    {"MercatorStandardParallel", kMercatorVariantB},
    {"ObliqueMercatorNatural", kHotineObliqueMercatorVariantA},
    {"LambertTwoParallels", kLambertTwoParallels},
    {"LambertCylindricalEqualArea", kLambertCylindricalEqualArea},
    {"EqualEarth", kEqualEarth},
};

// Names are matched exactly, case included. A bracketed name outside this set ends the import with
// kDcUnknownSystemType.
const std::set<std::string> kSections = {"Site", "Projection", "Datum", "Geoid", "Horizontal Adjustment"};

// Stripping the carriage return lets files with Windows line ends read like those with plain
// newlines.
std::string trim(const std::string& s)
{
    auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// The whole text must be one finite number: "12.5" passes, while "12.5m", an empty value, "+3",
// "inf" and "nan" fail. from_chars ignores the locale, so the decimal sign is a point everywhere.
// After a failure `value` may already hold the leading digits, so callers must give up rather than
// go on with it.
bool number(const std::string& text, double& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Reads a key as a number; absent keys keep `value`. False for a malformed number.
bool optionalNumber(const Section& s, const std::string& key, double& value)
{
    auto it = s.find(key);
    return it == s.end() || number(it->second, value);
}

// The fallback stands in for an absent key only; a key written with nothing after the equals sign
// yields an empty string.
std::string text(const Section& s, const std::string& key, const std::string& fallback = {})
{
    auto it = s.find(key);
    return it == s.end() ? fallback : it->second;
}

// Refusing unknown keys keeps a misspelled one from passing unnoticed as an absent key, which
// would silently take its default.
bool allowedKeys(const Section& s, std::initializer_list<const char*> keys)
{
    for (const auto& [key, value] : s) {
        bool known = false;
        for (const char* k : keys)
            known = known || key == k;
        if (!known)
            return false;
    }
    return true;
}

// The type chosen here decides which other keys are legal, so this section's keys are checked
// against the catalog instead of by allowedKeys. Angles arrive in degrees and are stored in
// radians.
HResult readProjection(const Section& s, std::shared_ptr<ZoneRecord>& zone)
{
    // A missing Type reads as an empty string, which is not in the table, so it is refused like an
    // unknown one.
    auto type = kProjectionTypes.find(text(s, "Type"));
    if (type == kProjectionTypes.end())
        return kDcUnknownProjection;
    if (!text(s, "Shift Grid").empty())
        return kDcProjectionShiftGrid;
    zone = ZoneRecord::create(type->second);
    zone->setGroupName(kDataCollectorGroup);
    zone->setName(text(s, "Zone", "Zone from Data Collector"));
    for (const auto& [key, value] : s) {
        // These four keys hold text and are handled by themselves; any other key must be a
        // parameter name of this projection kind.
        if (key == "Type" || key == "Zone" || key == "Shift Grid" || key == "Axes")
            continue;
        const auto* parameter = ProjectionCatalog::parameter(*ProjectionCatalog::byKind(type->second), key);
        double v = 0.0;
        if (!parameter || !number(value, v))
            return kDcNoCoordinateSystem;
        // 45 degrees, for example, is stored as 0.785398 radians. The range checks further down
        // therefore see radians.
        if (parameter->unit == ProjectionCatalog::Unit::Angle)
            v *= std::numbers::pi / 180.0;
        if (parameter->unit == ProjectionCatalog::Unit::Scale && !(v > 0.0))
            return kDcInfiniteSlope;
        zone->setParameter(key, v);
    }
    // Every parameter but an optional scale factor must be given: a data collector states them all.
    for (const auto& name : zone->parameterNames())
        if (!s.count(name) && name != kScaleFactor)
            return kDcIncomplete;
    // Values no zone of the kind can have (a latitude beyond a pole, parallels that give no cone)
    // are refused as a CSIB holding them would be.
    if (!ProjectionCatalog::parameterProblem(type->second, [&](const char* name) { return zone->parameter(name).value; })
             .empty())
        return kDcIncomplete;

    // Axes name the grid's directions as EPSG does; the flags say where they differ from the
    // directions the method itself gives (south and west for the south-oriented form).
    const bool southOriented = type->second == kTransverseMercatorSouthOriented;
    std::string axes = text(s, "Axes", southOriented ? "South West" : "North East");
    bool south = false;
    bool west = false;
    if (axes == "South East")
        south = true;
    else if (axes == "North West")
        west = true;
    else if (axes == "South West")
        south = west = true;
    else if (axes != "North East")
        return kDcUnsupportedOrientation;
    // Each flag is set when the file's direction differs from the method's own. A south-oriented
    // zone with "South West" gets 0 and 0, and with "North East" gets 1 and 1; any other kind with
    // "South East" gets 1 for north and 0 for east.
    IOrientation::Values orientation{};
    orientation[IOrientation::kNorthReversed] = south != southOriented ? 1 : 0;
    orientation[IOrientation::kEastReversed] = west != southOriented ? 1 : 0;
    zone->setOrientation(orientation);
    return kOk;
}

// An absent or empty Datum section is read as WGS84 with no shift, since each key has a default.
HResult readDatum(const Section& s, RecordPtr& out)
{
    auto datum = std::make_shared<DatumRecord>();
    std::string type = text(s, "Type", "WGS84");
    if (type == "Grid")
        return kDcDatumGrid;
    // 0 marks a type that is not in this list; "Grid" has already been refused with a code of its
    // own.
    std::int32_t kind = type == "WGS84"            ? kDatumWgs84Compatible
                        : type == "ThreeParameter" ? kDatumThreeParameter
                        : type == "SevenParameter" ? kDatumSevenParameter
                                                   : 0;
    if (kind == 0)
        return kDcUnsupportedDatum;
    datum->setDatumKind(kind);
    std::string name = text(s, "Name", type == "WGS84" ? "WGS 84" : "Datum from Data Collector");
    datum->setName(name);
    // Its own short name: the record's default ("WGS84") would present any datum as WGS 84.
    datum->setShortName(type == "WGS84" && !s.count("Name") ? "WGS84" : name);

    double a = 6378137.0;
    double inverseFlattening = 298.257223563;
    double b = 0.0;
    if (!optionalNumber(s, "Semi-major Axis", a) || !optionalNumber(s, "Inverse Flattening", inverseFlattening) ||
        !optionalNumber(s, "Semi-minor Axis", b))
        return kDcNoCoordinateSystem;
    // An inverse flattening of 0 stands for a sphere, which also avoids dividing by zero. With the
    // defaults, 6378137 - 6378137 / 298.257223563 gives a semi-minor axis of about 6356752.314. It
    // is used when the file states none; if the file states both forms, they must agree within
    // 0.001.
    const double flattened = inverseFlattening == 0.0 ? a : a - a / inverseFlattening;
    if (!s.count("Semi-minor Axis"))
        b = flattened;
    else if (s.count("Inverse Flattening") && !(std::abs(b - flattened) <= 0.001))
        return kDcInvalidEllipsoid;  // two ellipsoids: which one the file means cannot be told
    // A negative inverse flattening is caught too, because it makes the semi-minor axis the longer
    // one.
    if (!(a > 6.0e6 && a < 7.0e6) || !(b > 6.0e6) || b > a || (inverseFlattening != 0.0 && inverseFlattening < 1.0))
        return kDcInvalidEllipsoid;
    if (failed(datum->setEllipsoid(text(s, "Ellipsoid", "WGS 84"), a, b)))
        return kDcInvalidEllipsoid;

    // The order of the keys is the order of the transformation's elements. Absent ones stay 0, and
    // the numbers are passed on in the file's units.
    IDatum::Transformation t{};
    const char* keys[] = {"DX", "DY", "DZ", "RX", "RY", "RZ", "DS"};
    for (std::size_t i = 0; i < 7; ++i)
        if (!optionalNumber(s, keys[i], t[i]))
            return kDcNoCoordinateSystem;
    // The scale difference DS, t[6], counts with the rotations, so a ThreeParameter datum with a
    // nonzero DS is refused even if RX, RY and RZ are 0.
    bool rotations = t[3] != 0 || t[4] != 0 || t[5] != 0 || t[6] != 0;
    bool translations = t[0] != 0 || t[1] != 0 || t[2] != 0;
    // A datum whose parameters do not fit its type is not what the file means; refuse it.
    if ((kind == kDatumWgs84Compatible && (translations || rotations)) || (kind == kDatumThreeParameter && rotations))
        return kDcUnsupportedDatum;
    datum->setTransformation(t);
    out = datum;
    return kOk;
}

// For type "None", also the default, `out` is left untouched, so the caller's null geoid stays
// null.
HResult readGeoid(const Section& s, const std::string& geoidFolder, RecordPtr& out)
{
    std::string type = text(s, "Type", "None");
    if (type == "None")
        return kOk;
    if (type == "ConstantSeparation") {
        auto geoid = std::make_shared<GeoidRecord>(kGeoidConstantSeparation);
        double separation = 0.0;
        // Presence is tested separately because optionalNumber accepts an absent key. A separation
        // stated as 0 is valid.
        if (!s.count("Separation") || !optionalNumber(s, "Separation", separation))
            return kDcIncomplete;
        geoid->setName(text(s, "Name", "Constant Separation"));
        geoid->setSeparation(separation);
        out = geoid;
        return kOk;
    }
    if (type != "Grid")
        return kDcUnsupportedGeoid;
    std::string file = text(s, "File");
    auto geoid = std::make_shared<GeoidRecord>(kGeoidGrid);
    if (file.empty() || failed(geoid->setGridFileName(file)))
        return kDcUnsupportedGeoid;
    std::error_code error;
    // Only the grid file's presence in the geoid folder is checked here; its contents are not
    // read.
    if (!std::filesystem::is_regular_file(std::filesystem::path(geoidFolder) / file, error))
        return kDcUnknownGeoidModel;
    // Only the last extension is dropped: "a.b.gtx" becomes "a.b". Without a dot, rfind returns
    // npos and the full file name is kept.
    std::string name = text(s, "Name", file.substr(0, file.rfind('.')));
    geoid->setName(name);
    geoid->setShortName(name);
    out = geoid;
    return kOk;
}

// Absent keys keep the values `a` came with, except the origin's latitude and longitude, which
// become 0.
HResult readAdjustment(const Section& s, HorizontalAdjustment& a)
{
    double latitude = 0.0;
    double longitude = 0.0;
    if (!optionalNumber(s, "Scale", a.scale) || !optionalNumber(s, "Translation North", a.northTranslation) ||
        !optionalNumber(s, "Translation East", a.eastTranslation) || !optionalNumber(s, "Origin Latitude", latitude) ||
        !optionalNumber(s, "Origin Longitude", longitude) || !optionalNumber(s, "Origin Height", a.origin[2]))
        return kDcNoCoordinateSystem;
    if (!(a.scale > 0.0) || a.scale > 1.0e6)
        return kDcInfiniteSlope;
    // The limits are in degrees, so this test must come before the conversion to radians.
    if (std::abs(latitude) > 90.0 || std::abs(longitude) > 180.0)
        return kDcIncomplete;
    a.origin[0] = latitude * std::numbers::pi / 180.0;
    a.origin[1] = longitude * std::numbers::pi / 180.0;
    a.present = true;
    return kOk;
}

}  // namespace

HResult DcToIRecord::import(const std::string& path, RecordPtr& record)
{
    record.reset();
    if (!nonRegularFileKind(path).empty())
        return kDcCannotOpen;  // a named pipe or device: never waited on
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return kDcCannotOpen;
    // Read one byte past the limit only, so that a huge file (or a device) is refused, not loaded.
    std::string text(kMaxFileSize + 1, '\0');
    // A shorter file ends the read early, and gcount then gives the true length. A file of exactly
    // kMaxFileSize bytes passes; one byte more is refused.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileSize)
        return kDcNoCoordinateSystem;
    return importText(text, record);
}

HResult DcToIRecord::importText(const std::string& content, RecordPtr& record) const
{
    record.reset();
    // A byte-order mark, as some editors write at the start of a UTF-8 file, is not content.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (!isValidUtf8(content))
        return kDcNoCoordinateSystem;  // names would reach the CSIB as bytes no reader takes
    std::istringstream in(content.starts_with(kByteOrderMark) ? content.substr(kByteOrderMark.size()) : content);
    std::string line;
    std::map<std::string, Section> sections;
    std::string current;
    bool signature = false;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        // Blank lines and # comments may come before the signature, but nothing else may.
        if (!signature) {
            if (line != kSignature)
                return kDcNoCoordinateSystem;
            signature = true;
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']')
                return kDcNoCoordinateSystem;
            current = trim(line.substr(1, line.size() - 2));
            if (!kSections.count(current))
                return kDcUnknownSystemType;
            if (sections.count(current))
                return kDcNoCoordinateSystem;
            // Creates the entry even if no keys follow, so that an empty section still counts as
            // present and its repetition is noticed.
            sections[current];
            continue;
        }
        // The first equals sign splits the line, so a value may contain further ones.
        auto equals = line.find('=');
        if (current.empty() || equals == std::string::npos)
            return kDcNoCoordinateSystem;
        std::string key = trim(line.substr(0, equals));
        // emplace does not overwrite, so a repeated key is reported instead of the first or last
        // value silently winning.
        if (!sections[current].emplace(key, trim(line.substr(equals + 1))).second)
            return kDcNoCoordinateSystem;
    }
    if (!signature)
        return kDcNoCoordinateSystem;
    if (!sections.count("Projection"))
        return sections.count("Horizontal Adjustment") ? kDcScaleOnly : kDcIncomplete;

    // The lambda returns references, and `none` has to outlive them; it stands for any section the
    // file leaves out.
    const Section none;
    auto section = [&](const char* name) -> const Section& {
        auto it = sections.find(name);
        return it == sections.end() ? none : it->second;
    };
    if (!allowedKeys(section("Site"), {"Name"}) ||
        !allowedKeys(section("Datum"), {"Type", "Name", "Ellipsoid", "Semi-major Axis", "Semi-minor Axis",
                                        "Inverse Flattening", "DX", "DY", "DZ", "RX", "RY", "RZ", "DS"}) ||
        !allowedKeys(section("Geoid"), {"Type", "Name", "File", "Separation"}) ||
        !allowedKeys(section("Horizontal Adjustment"), {"Scale", "Translation North", "Translation East",
                                                        "Origin Latitude", "Origin Longitude", "Origin Height"}))
        return kDcNoCoordinateSystem;

    std::shared_ptr<ZoneRecord> zone;
    if (HResult r = readProjection(section("Projection"), zone); failed(r))
        return r;
    RecordPtr datum;
    if (HResult r = readDatum(section("Datum"), datum); failed(r))
        return r;
    RecordPtr geoid;
    if (HResult r = readGeoid(section("Geoid"), geoidFolder_, geoid); failed(r))
        return r;
    HorizontalAdjustment adjustment;
    // Absence must be tested here: given an empty section, readAdjustment would still mark the
    // adjustment as present.
    if (sections.count("Horizontal Adjustment"))
        if (HResult r = readAdjustment(section("Horizontal Adjustment"), adjustment); failed(r))
            return r;
    zone->setDatum(datum);
    zone->setGeoid(geoid);

    auto site = std::make_shared<SiteRecord>();
    std::string name = text(section("Site"), "Name", "DC Site");
    if (failed(site->setName(name.substr(0, SiteRecord::kMaxNameLength))))
        return kDcIncomplete;
    site->setShortName(name.substr(0, SiteRecord::kMaxNameLength));
    site->setZone(zone);
    site->setHorizontalAdjustment(adjustment);
    // Assigned last, so a caller never receives a partly built site.
    record = site;
    return kOk;
}

}  // namespace rigwell::cs
