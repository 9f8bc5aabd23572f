#include "base/RegularFile.h"
#include "coordsys/CoordSys.h"
#include "coordsys/CsibVersionField.h"
#include "coordsys/GeoidSubgridMaker.h"
#include "coordsys/LoadedCoordinateSystem.h"
#include "cscomponents/CsResultCodes.h"
#include "cscomponents/ICoordinateSystemReport.h"
#include "cscomponents/ICoordinateTransformer.h"
#include "cscomponents/ICsdRegistry.h"
#include "cscomponents/ICsib.h"
#include "cscomponents/IDcToIRecord.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IWorkAreaDatabase.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/ProgIds.h"
#include "platform/LazyComponentFactory.h"
#include "platform/PosixFileSystem.h"
#include "platform/QtSettingsStore.h"
#include "shell/TerminalText.h"
#include "shell/cli/CliCommand.h"
#include "shell/cli/TerminalDialogs.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <optional>
#include <sstream>

namespace rigwell::cli {

namespace {

using namespace rigwell::cs;

std::string hex(HResult code)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(code));
    return buffer;
}

// The components with the program's settings ("Coordinate Systems"/"Database" and "Geoid Folder"),
// so that scripts see the database and geoid grids the desktop program uses; paths default to the
// user's data folder. The component library is loaded on the first component; why it cannot be
// goes to err.
struct Components {
    explicit Components(std::ostream& err) : factory(settings, err) {}

    const QtSettingsStore settings;
    LazyComponentFactory factory;

    std::shared_ptr<IWorkAreaDatabase> openDatabase(std::ostream& err)
    {
        std::shared_ptr<ICsdRegistry> registry;
        std::shared_ptr<IWorkAreaDatabase> db;
        if (failed(factory.createAs(kProgIdCsdRegistry, registry)) || failed(factory.createAs(kProgIdWorkAreaDatabase, db))) {
            err << "rigwell-cli cs: the coordinate system components are not available\n";
            return nullptr;
        }
        auto path = registry->currentDatabasePath();
        if (!path.ok()) {
            err << "rigwell-cli cs: cannot create the coordinate system database " << path.value << '\n';
            return nullptr;
        }
        if (HResult r = db->open(path.value); failed(r)) {
            err << "rigwell-cli cs: cannot open the coordinate system database " << path.value << " (" << hex(r) << ")\n";
            return nullptr;
        }
        return db;
    }
};

std::optional<double> number(const std::string& text)
{
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// " (it is a named pipe, not a regular file)" for what is no regular file; empty otherwise.
std::string kindNote(const std::string& path)
{
    return nonRegularFileNote(nonRegularFileKind(path));
}

constexpr std::size_t kMaxCsibSize = 32767;

// The file's bytes, up to one past the CSIB limit, so that a huge file or a device is not loaded.
std::optional<Bytes> readFile(const std::string& path)
{
    if (!nonRegularFileKind(path).empty())
        return std::nullopt;  // a named pipe would wait for a writer
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes bytes(kMaxCsibSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

RecordPtr readCsib(Components& c, const std::string& path, CliStreams& io)
{
    auto bytes = readFile(path);
    if (!bytes) {
        io.err << "rigwell-cli cs: cannot read " << path << kindNote(path) << '\n';
        return nullptr;
    }
    if (bytes->size() > kMaxCsibSize) {
        io.err << "rigwell-cli cs: " << path << " is larger than a CSIB can be (" << kMaxCsibSize << " bytes)\n";
        return nullptr;
    }
    std::shared_ptr<ICsib> csib;
    RecordPtr record;
    HResult r = c.factory.createAs(kProgIdCsib, csib);
    if (succeeded(r))
        r = csib->setMode(ICsib::kModeReceiver);
    if (succeeded(r))
        r = csib->read(*bytes, record);
    if (failed(r) || !record) {
        io.err << "rigwell-cli cs: " << path << " is not a CSIB this program reads (" << hex(r) << ")\n";
        return nullptr;
    }
    return record;
}

int groups(const ParsedArguments&, CliStreams& io)
{
    Components c(io.err);
    auto db = c.openDatabase(io.err);
    if (!db)
        return 1;
    for (const auto& g : db->zoneGroups())
        io.out << g << '\n';
    return 0;
}

int zones(const ParsedArguments& args, CliStreams& io)
{
    Components c(io.err);
    const std::string& group = args.operands[0];
    auto db = c.openDatabase(io.err);
    if (!db)
        return 1;
    auto list = db->zones(group);
    if (list.empty()) {
        io.err << "rigwell-cli cs: no zone group \"" << group << "\"\n";
        return 1;
    }
    for (const auto& z : list)
        io.out << z.name << '\t' << (z.code ? "EPSG:" + std::to_string(z.code) : std::string("-")) << '\n';
    return 0;
}

int search(const ParsedArguments& args, CliStreams& io)
{
    Components c(io.err);
    const std::string& text = args.operands[0];
    auto db = c.openDatabase(io.err);
    if (!db)
        return 1;
    auto list = db->searchZones(text, 200);
    if (list.empty()) {
        io.err << "rigwell-cli cs: no zone matches \"" << text << "\"\n";
        return 1;
    }
    for (const auto& z : list)
        io.out << z.group << '\t' << z.name << '\t' << (z.code ? "EPSG:" + std::to_string(z.code) : std::string("-"))
               << '\n';
    return 0;
}

int seed(const ParsedArguments& args, CliStreams& io)
{
    const std::string& out = args.operands[0];
    Components c(io.err);
    cs::IComponentLibrary* library = c.factory.library();
    if (library == nullptr) {
        io.err << "rigwell-cli cs seed: the coordinate system components are not available\n";
        return 1;
    }
    const auto outcome = library->createSeededDatabase(out);
    if (!outcome.ok) {
        io.err << "rigwell-cli cs seed: " << outcome.error << '\n';
        return 1;
    }
    io.out << outcome.summary;
    if (!outcome.logPath.empty())
        io.out << "log: " << outcome.logPath << '\n';
    return 0;
}

// The record with a subgrid file embedded in its geoid, as "Apply Geoid Grid" embeds it.
RecordPtr withSubgrid(Components& c, std::shared_ptr<IWorkAreaDatabase> database, const RecordPtr& record,
                      const std::string& path, CliStreams& io)
{
    PosixFileSystem files;
    auto grid = files.readPrefix(path, kMaxGeoidGridFileSize + 1);
    if (!grid) {
        io.err << "rigwell-cli cs csib: cannot read " << path << '\n';
        return nullptr;
    }
    if (grid->size() > kMaxGeoidGridFileSize || !hasGeoidGridSignature(*grid)) {
        io.err << "rigwell-cli cs csib: " << path << " is not a geoid grid file of at most 1026 bytes\n";
        return nullptr;
    }
    // Embedding needs no database; an unopened one stands in when the record came from a DC file.
    if (!database && failed(c.factory.createAs(kProgIdWorkAreaDatabase, database)))
        return nullptr;
    TerminalDialogs dialogs(io, false);
    CoordSys system(c.factory, dialogs);
    if (!system.attachRecord(database, record) || !system.EmbedGeoidGridData(*grid, geoidGridName(*grid))) {
        io.err << "rigwell-cli cs csib: " << system.errorText() << '\n';
        return nullptr;
    }
    return system.record();
}

int csib(const ParsedArguments& args, CliStreams& io)
{
    Components c(io.err);
    double version = 1.0;
    if (const auto text = args.value("version")) {
        auto v = number(*text);
        if (!v || (*v != 1.0 && *v != 1.1 && *v != 1.4 && *v != 10.5)) {
            io.err << "rigwell-cli cs csib: the version is 1.0, 1.1, 1.4 or 10.5\n";
            return 1;
        }
        version = *v;
    }
    const std::string subgrid = args.value("subgrid").value_or("");
    if (args.has("subgrid") && version != 10.5) {
        io.err << "rigwell-cli cs csib: --subgrid FILE.sgd needs --version 10.5\n";
        return 1;
    }
    const int sources = int(args.has("zone")) + int(args.has("epsg")) + int(args.has("dc"));
    if (sources != 1) {
        return usageError("cs csib", "name the coordinate system with one of --zone, --epsg and --dc", io);
    }
    RecordPtr record;
    const std::string& out = args.operands[0];
    std::shared_ptr<IWorkAreaDatabase> database;
    if (args.has("zone")) {
        const auto names = args.valuesOfLast("zone");
        auto db = c.openDatabase(io.err);
        if (!db)
            return 1;
        auto zone = db->findZone(names[0], names[1]);
        if (!zone.ok()) {
            io.err << "rigwell-cli cs: no zone \"" << names[1] << "\" in the group \"" << names[0] << "\"\n";
            return 1;
        }
        record = zone.value;
        database = db;
    } else if (const auto epsg = args.value("epsg")) {
        auto db = c.openDatabase(io.err);
        if (!db)
            return 1;
        auto code = number(*epsg);
        std::optional<ZoneEntry> entry;
        if (code && *code > 0 && *code == std::floor(*code))
            for (const auto& z : db->searchZones(*epsg, 1))
                if (z.code == static_cast<std::int32_t>(*code))
                    entry = z;
        auto zone = entry ? db->findZone(entry->group, entry->name) : CsResult<RecordPtr>{kNoSuchRecord, nullptr};
        if (!zone.ok()) {
            io.err << "rigwell-cli cs: no zone of code EPSG:" << *epsg << " in the database\n";
            return 1;
        }
        record = zone.value;
        database = db;
    } else {
        const std::string dc = *args.value("dc");
        std::shared_ptr<IDcToIRecord> importer;
        HResult r = c.factory.createAs(kProgIdDcToIRecord, importer);
        if (succeeded(r))
            r = importer->import(dc, record);
        if (const std::string note = kindNote(dc); !note.empty()) {
            io.err << "rigwell-cli cs: cannot read " << dc << note << '\n';
            return 1;
        }
        if (failed(r) || !record) {
            io.err << "rigwell-cli cs: " << dc << ": no coordinate system could be taken from the DC file ("
                   << hex(r) << ")\n";
            return 1;
        }
    }

    if (!subgrid.empty()) {
        record = withSubgrid(c, database, record, subgrid, io);
        if (!record)
            return 1;
    }

    std::shared_ptr<ICsib> writer;
    bool written = false;
    HResult r = c.factory.createAs(kProgIdCsib, writer);
    if (succeeded(r))
        r = writer->setMode(ICsib::kModeReceiver);
    if (succeeded(r))
        r = writer->setVersion(version);
    if (succeeded(r))
        r = writer->write(*record, written);
    if (failed(r) || !written) {
        char text[96];
        std::snprintf(text, sizeof text, "Coordinate System is not version (CSIB) %.2f compatible", version);
        io.err << text << " (" << hex(failed(r) ? r : kCsibNotCompatible) << ")\n";
        if (r == kCsibGridUnit)
            io.err << "The zone's grid is not in metres; only CSIB 10.5 carries its unit.\n";
        else if (r == kCsibProjection)
            io.err << "The zone's projection is one only CSIB 10.5 carries.\n";
        return 1;
    }
    auto bytes = writer->bytes();
    // In one step, as a saved application file: an interrupted write leaves the old file and no
    // temporary behind.
    PosixFileSystem files;
    if (!bytes.ok() || !files.replaceFile(out, bytes.value)) {
        io.err << "rigwell-cli cs: cannot write " << out << '\n';
        return 1;
    }
    return 0;
}

int show(const ParsedArguments& args, CliStreams& io)
{
    Components c(io.err);
    const std::string& path = args.operands[0];
    RecordPtr record = readCsib(c, path, io);
    if (!record)
        return 1;
    auto formatter = [&](const char* progId) {
        std::shared_ptr<IValueFormatter> f;
        c.factory.createAs(progId, f);
        return f;
    };
    auto angle = formatter(kProgIdAngleFormatter);
    auto latitude = formatter(kProgIdLatitudeFormatter);
    auto longitude = formatter(kProgIdLongitudeFormatter);
    auto integer = formatter(kProgIdIntegerFormatter);
    auto length = formatter(kProgIdLengthFormatter);
    auto real = formatter(kProgIdRealFormatter);
    std::shared_ptr<ICoordinateSystemReport> report;
    if (!angle || !latitude || !longitude || !integer || !length || !real ||
        failed(c.factory.createAs(kProgIdReport, report))) {
        io.err << "rigwell-cli cs: the report component is not available\n";
        return 1;
    }
    std::string warning;
    if (failed(angle->setLocale(IValueFormatter::kUserDefaultLocale)))
        warning = "Warning: Data in this report was formatted without regard for regional settings.\n";
    else
        for (const auto& f : {latitude, longitude, integer, length, real})
            f->setLocale(IValueFormatter::kUserDefaultLocale);
    bool ok = succeeded(angle->setOptions({1, -1, 2})) && succeeded(angle->setPrecision(6, 6)) &&
              succeeded(latitude->setOptions({-1})) && succeeded(latitude->setHemisphereWords("North", "South")) &&
              succeeded(latitude->setPrecision(5, 5)) && succeeded(longitude->setOptions({-1})) &&
              succeeded(longitude->setHemisphereWords("East", "West")) && succeeded(longitude->setPrecision(5, 5)) &&
              succeeded(length->setPrecision(3, 3)) && succeeded(real->setPrecision(10, 10));
    ok = ok && succeeded(report->setFormatters({angle, latitude, longitude, length, integer, length, real, length, length,
                                               length})) &&
         succeeded(report->setRecord(record));
    auto text = ok ? report->text(3, 0, "\n") : CsResult<std::string>{kFail, {}};
    if (!text.ok() || text.value.empty()) {
        io.err << "Error occurred, unable to load report!\n";
        return 1;
    }
    // Read again for the version field: the file may have gone or grown past the limit since.
    const auto bytes = readFile(path);
    const auto [version, littleEndian] =
        bytes && bytes->size() <= kMaxCsibSize ? readCsibVersionField(*bytes) : CsibVersionField{};
    io.out << terminalSafe(text.value, true) << warning << '\n';  // names the CSIB brought
    if (version == 0.0) {
        io.out << "CSIB Version INVALID. All CSIB information above is suspect. GPS receiver may not use this CSIB.\n";
    } else {
        char line[64];
        std::snprintf(line, sizeof line, "CSIB Version: %2.2f\n", version);
        io.out << line;
    }
    io.out << (littleEndian ? "CSIB Format: Little Endian\n" : "CSIB Format: Big Endian\n");
    return 0;
}

int transform(const ParsedArguments& args, CliStreams& io)
{
    Components c(io.err);
    // --wgs84: the position is on WGS 84 (as a receiver measures it), so the datum's shift applies.
    const std::int32_t fromKind = args.has("wgs84") ? kWgs84GeodeticCoordinates : kGeodeticCoordinates;
    auto lat = number(args.operands[1]);
    auto lon = number(args.operands[2]);
    auto height = number(args.operands[3]);
    if (!lat || !lon || !height || std::abs(*lat) > 90.0 || std::abs(*lon) > 360.0) {
        io.err << "rigwell-cli cs transform: LAT and LON are degrees (-90 to 90, -360 to 360), HEIGHT metres\n";
        return 1;
    }
    RecordPtr record = readCsib(c, args.operands[0], io);
    if (!record)
        return 1;
    std::shared_ptr<ICoordinateTransformer> transformer;
    HResult r = c.factory.createAs(kProgIdCoordinateTransformer, transformer);
    if (succeeded(r))
        r = transformer->bind(*record);
    std::array<double, 3> point{*lat * std::numbers::pi / 180.0, *lon * std::numbers::pi / 180.0, *height};
    std::int32_t status = -1;
    if (succeeded(r))
        r = transformer->convert(fromKind, kGridCoordinates, point, status);
    if (failed(r) || status == ICoordinateTransformer::kStatusOutsideProjection) {
        io.err << "rigwell-cli cs transform: the point cannot be projected (" << hex(r) << ", status " << status << ")\n";
        return 1;
    }
    // Grid coordinates in the zone's own unit; the height stays in metres.
    std::string unit = "metre";
    double perUnit = 1.0;
    RecordPtr zone = record->asSite() ? record->asSite()->zone().value : record;
    if (zone && zone->asZone()) {
        unit = zone->asZone()->gridUnitName();
        perUnit = zone->asZone()->gridUnitFactor();
    }
    char text[200];
    std::snprintf(text, sizeof text, "Northing: %.3f\nEasting: %.3f\nHeight: %.3f\n", point[0] / perUnit,
                  point[1] / perUnit, point[2]);
    io.out << text;
    if (unit != "metre")
        io.out << "Grid Unit: " << unit << '\n';
    if (status == ICoordinateTransformer::kStatusNoGeoidHeight)
        io.err << "rigwell-cli cs transform: the geoid grid is not available; the height is ellipsoidal\n";
    return 0;
}

int subgrid(const ParsedArguments& args, CliStreams& io)
{
    if (!args.has("geoid") || !args.has("area")) {
        return usageError("cs subgrid", "--geoid MODEL and --area SOUTH NORTH WEST EAST are required", io);
    }
    SubgridArea area;
    double* limits[] = {&area.south, &area.north, &area.west, &area.east};
    const auto given = args.valuesOfLast("area");
    for (std::size_t i = 0; i < 4; ++i) {
        auto v = number(given[i]);
        if (!v) {
            io.err << "rigwell-cli cs subgrid: SOUTH NORTH WEST EAST are degrees\n";
            return 1;
        }
        *limits[i] = *v;
    }
    Components c(io.err);
    const std::string model = *args.value("geoid");
    const std::string& out = args.operands[0];
    std::string name = model.substr(model.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    GeoidSubgrid grid = makeGeoidSubgrid(c.factory, model, area, name);
    if (!grid.ok) {
        io.err << "rigwell-cli cs subgrid: " << grid.error << '\n';
        return 1;
    }
    PosixFileSystem files;
    if (!files.replaceFile(out, grid.file)) {
        io.err << "rigwell-cli cs subgrid: cannot write " << out << '\n';
        return 1;
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "Nodes: %zu x %zu (%zu bytes)\nSpacing: %.6f degrees of latitude, %.6f degrees of longitude\n"
                  "Largest interpolation error: %.4f m\n",
                  grid.rows, grid.columns, grid.file.size(), grid.latitudeSpacing, grid.longitudeSpacing,
                  grid.largestError);
    io.out << text;
    return 0;
}

const CliRegistration kGroups({"cs groups", "", "List the zone groups of the coordinate system database.", {}, 0, 0, groups});
const CliRegistration kZones({"cs zones", "GROUP", "List the zones of a group (its name in any case), each with its EPSG code.",
                              {}, 1, 1, zones});
const CliRegistration kSearch({"cs search", "TEXT",
                               "List the zones found by every word of TEXT in their group, name or EPSG name, in any "
                               "case, or by EPSG code.",
                               {}, 1, 1, search});
const CliRegistration kCsib(
    {"cs csib", "(--zone GROUP ZONE | --epsg CODE | --dc FILE.dc) [OPTION]... OUT.blb",
     "Write the coordinate system block (CSIB) of a zone, by group and name or by EPSG code, or of a DC file.",
     {{"zone", "GROUP ZONE", "the zone of this name in this group", 2},
      {"epsg", "CODE", "the zone of this EPSG code"},
      {"dc", "FILE.dc", "the coordinate system of a DC file"},
      {"version", "V", "the CSIB version: 1.0 (the default), 1.1, 1.4 or 10.5"},
      {"subgrid", "FILE.sgd", "embed this geoid subgrid in the geoid (version 10.5 only)"}},
     1, 1, csib});
const CliRegistration kShow({"cs show", "FILE.blb", "Show the coordinate system of a CSIB file.", {}, 1, 1, show});
const CliRegistration kTransform(
    {"cs transform", "[--wgs84] FILE.blb LAT LON HEIGHT",
     "Transform a position (degrees and metres) to the grid coordinates of the CSIB's zone, in the zone's unit, on "
     "the zone's datum.",
     {{"wgs84", "", "the position is on WGS 84, as a receiver measures it: the datum's shift applies"}}, 4, 4, transform});
const CliRegistration kSubgrid(
    {"cs subgrid", "--geoid MODEL --area SOUTH NORTH WEST EAST OUT.sgd",
     "Make a geoid subgrid file from a geoid model PROJ can read (GTX or GeoTIFF) with the densest spacing that fits "
     "the format; print the spacing and the largest interpolation error against the model.",
     {{"geoid", "MODEL", "the geoid model file"},
      {"area", "SOUTH NORTH WEST EAST", "the area's limits in degrees", 4}},
     1, 1, subgrid});
const CliRegistration kSeed({"cs seed", "OUT.db",
                             "Seed a new coordinate system database from PROJ's EPSG data, printing the zones seeded "
                             "and those left out by reason.",
                             {}, 1, 1, seed});

}  // namespace

}  // namespace rigwell::cli
