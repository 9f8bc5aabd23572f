/*
 * Implements the "cs" commands: listing, searching and seeding the zone database, writing and
 * showing CSIB files, projecting positions and making geoid subgrids. Each handler builds its own
 * Components, which holds the settings and creates the components; the database is opened just
 * where a command needs it. Records flow from a zone, a DC file or a CSIB file to the writer, the
 * report or the projection. Commands that write a file ask whether they may replace it before they
 * compute. Messages about failures go to io.err, and the registrations at the end tie the names to
 * the handlers.
 */
#include "base/RegularFile.h"
#include "coordsys/CoordSys.h"
#include "coordsys/CoordinateSystemReportText.h"
#include "coordsys/CsibVersionField.h"
#include "coordsys/GeoidSubgridMaker.h"
#include "coordsys/GeoidSubgridPicture.h"
#include "coordsys/GridPositions.h"
#include "coordsys/LoadedCoordinateSystem.h"
#include "coordsys/ZoneAreaPicture.h"
#include "controls/PictureSvg.h"
#include "cscomponents/CsResultCodes.h"
#include "cscomponents/ICoordinateSystemReport.h"
#include "cscomponents/ICoordinateTransformer.h"
#include "cscomponents/ICsdRegistry.h"
#include "cscomponents/ICsib.h"
#include "cscomponents/IGeoidModel.h"
#include "cscomponents/IDcToIRecord.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IWorkAreaDatabase.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/ProgIds.h"
#include "platform/LazyComponentFactory.h"
#include "platform/PosixFileSystem.h"
#include "platform/QtSettingsStore.h"
#include "platform/RuntimeLibrary.h"
#include "shell/app/DesktopEntry.h"
#include "shell/TerminalText.h"
#include "shell/cli/CliCommand.h"
#include "shell/cli/ProtectedFiles.h"
#include "shell/cli/TerminalDialogs.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string_view>

namespace rigwell::cli {

namespace {

using namespace rigwell::cs;

// The cast prints a negative code as its unsigned bit pattern: -1 becomes "ffffffff".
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

    // Must stay declared before the factory: members are constructed in declaration order, and the
    // factory is constructed from the settings.
    const QtSettingsStore settings;
    LazyComponentFactory factory;

    // Returns an open database, or null after writing the reason to err, so callers just return 1.
    // The path comes from the registry component, which is why two components are created.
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

// Accepts text that is one finite number from its first to its last character. "10.5" and "1e3"
// pass; "10.5x", " 10.5", "+10.5", "inf" and an empty string give nullopt.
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

// The largest CSIB accepted, in bytes. readFile() reads up to one byte more, so a size above this
// value tells its callers that the file is too large.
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
    // Cut to the bytes really read: a 500-byte file gives 500 bytes, an empty file an empty vector
    // rather than nullopt.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Reads a CSIB file into a record, or says why not on io.err and returns null. The checks run from
// the file to its content: readable, within the size limit, then decoded by the CSIB component.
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
    // Each step runs only if the one before succeeded, so r keeps the code of the first failure
    // for the message.
    if (succeeded(r))
        r = csib->setMode(ICsib::kModeReceiver);
    if (succeeded(r))
        r = csib->read(*bytes, record);
    // A missing record counts as a failure even when the calls reported success. The component
    // itself is null when it could not be created, hence the test before it is asked for its
    // reason.
    if (failed(r) || !record) {
        std::string why = csib ? csib->readProblem() : std::string();
        io.err << "rigwell-cli cs: " << path << " is not a CSIB this program reads (" << hex(r)
               << (why.empty() ? "" : ": " + terminalSafe(why, false)) << ")\n";
        return nullptr;
    }
    return record;
}

// Prints one group name per line. An empty database prints nothing and still ends with 0, unlike
// zones and search, which treat an empty result as an error.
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
    // An unknown group and a group without zones look the same here: both give an empty list and
    // status 1.
    if (list.empty()) {
        io.err << "rigwell-cli cs: no zone group \"" << group << "\"\n";
        return 1;
    }
    for (const auto& z : list)
        io.out << z.name << '\t' << (z.code ? "EPSG:" + std::to_string(z.code) : std::string("-")) << '\n';
    // Reached only with at least one zone printed. A zone whose code is 0 has "-" in the second
    // column, so each line keeps two fields.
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
    // Status 1 on no match lets a script test the result without reading the output.
    if (list.empty()) {
        io.err << "rigwell-cli cs: no zone matches \"" << text << "\"\n";
        return 1;
    }
    for (const auto& z : list)
        io.out << z.group << '\t' << z.name << '\t' << (z.code ? "EPSG:" + std::to_string(z.code) : std::string("-"))
               << '\n';
    return 0;
}

// Before a command computes anything: none of the files it would write (an empty name: none) is one
// the user has write-protected, unless --force.
bool mayReplaceAll(const ParsedArguments& args, std::initializer_list<std::string> outputs, CliStreams& io)
{
    PosixFileSystem files;
    // Stops at the first file that may not be replaced, so one refusal is reported even when
    // several outputs are protected.
    return std::ranges::all_of(outputs, [&](const std::string& path) {
        return path.empty() || mayReplace(files, path, args.has("force"), io);
    });
}

int seed(const ParsedArguments& args, CliStreams& io)
{
    const std::string& out = args.operands[0];
    if (!mayReplaceAll(args, {out}, io))
        return 1;
    Components c(io.err);
    // Seeding is a function of the component library itself, not of one of its components, so the
    // library is fetched directly. It is null when it could not be loaded.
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
    // The log line is printed only when seeding names a log file.
    if (!outcome.logPath.empty())
        io.out << "log: " << outcome.logPath << '\n';
    return 0;
}

// The record with a subgrid file embedded in its geoid, as "Apply Geoid Grid" embeds it.
RecordPtr withSubgrid(Components& c, std::shared_ptr<IWorkAreaDatabase> database, const RecordPtr& record,
                      const std::string& path, CliStreams& io)
{
    PosixFileSystem files;
    // Reading one byte past the limit is enough to tell a file that is too large from one of
    // exactly the limit, without loading all of it.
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
    // The record has to be attached before a grid can be embedded. The short circuit keeps the
    // embedding from running on a system without a record, and errorText() then tells which step
    // failed.
    if (!system.attachRecord(database, record) || !system.EmbedGeoidGridData(*grid, geoidGridName(*grid))) {
        io.err << "rigwell-cli cs csib: " << system.errorText() << '\n';
        return nullptr;
    }
    return system.record();
}

// Takes a record from one of three sources, optionally embeds a subgrid, encodes the record in the
// chosen CSIB version and replaces the output file. The options are checked before a database is
// opened or a DC file imported.
int csib(const ParsedArguments& args, CliStreams& io)
{
    if (!mayReplaceAll(args, {args.operands[0]}, io))
        return 1;
    Components c(io.err);
    double version = 1.0;
    if (const auto text = args.value("version")) {
        auto v = number(*text);
        // Exact comparison works because the same decimal parses to the same double as the
        // literal: "1.4" and "1.40" both equal 1.4, while "1.2" is refused.
        if (!v || (*v != 1.0 && *v != 1.1 && *v != 1.4 && *v != 10.5)) {
            io.err << "rigwell-cli cs csib: the version is 1.0, 1.1, 1.4 or 10.5\n";
            return 1;
        }
        version = *v;
    }
    const std::string subgrid = args.value("subgrid").value_or("");
    // Tested after the version is parsed, since without --version it is 1.0 and a subgrid is
    // refused.
    if (args.has("subgrid") && version != 10.5) {
        io.err << "rigwell-cli cs csib: --subgrid FILE.sgd needs --version 10.5\n";
        return 1;
    }
    // Counts the sources given: 0 means none was named and 2 or 3 that they conflict, so exactly 1
    // may go on. The branches below rely on this, the last one reading --dc without testing for
    // it.
    const int sources = int(args.has("zone")) + int(args.has("epsg")) + int(args.has("dc"));
    if (sources != 1) {
        return usageError("cs csib", "name the coordinate system with one of --zone, --epsg and --dc", io);
    }
    RecordPtr record;
    const std::string& out = args.operands[0];
    std::shared_ptr<IWorkAreaDatabase> database;
    if (args.has("zone")) {
        // The option table gives --zone two values, so names[0] is the group and names[1] the
        // zone. When the option is repeated, the last pair counts.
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
        // Kept for withSubgrid(), which attaches the record together with the database it came
        // from. A DC file leaves this pointer null.
        database = db;
    } else if (const auto epsg = args.value("epsg")) {
        auto db = c.openDatabase(io.err);
        if (!db)
            return 1;
        auto code = number(*epsg);
        std::vector<ZoneEntry> entries;
        // The search also matches words in names, so a hit is kept only when its own code equals
        // the number asked for. Zero, negative and fractional input such as 2154.5 leaves the list
        // empty and ends as "no zone of code".
        if (code && *code > 0 && *code == std::floor(*code))
            for (const auto& z : db->searchZones(*epsg, 200))
                if (z.code == static_cast<std::int32_t>(*code))
                    entries.push_back(z);
        // The zone of the system is the one of its whole region; the variants for areas with an
        // operation of their own carry the area after the name.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.name.size() < b.name.size(); });
        // The variants are printed as ready --zone arguments on the error stream; the command
        // still goes on with entries[0].
        if (entries.size() > 1) {
            io.err << "rigwell-cli cs: EPSG:" << *epsg << " has zones of its own for areas with their own datum shift:\n";
            for (std::size_t i = 1; i < entries.size(); ++i)
                io.err << "  --zone \"" << entries[i].group << "\" \"" << entries[i].name << "\"\n";
        }
        // An empty list becomes a failed result, so both cases share the error message below.
        auto zone = entries.empty() ? CsResult<RecordPtr>{kNoSuchRecord, nullptr}
                                    : db->findZone(entries[0].group, entries[0].name);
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

    // From here on the record with the embedded grid takes the place of the one read from the
    // source.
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
    // Mode and version are set before write(), which encodes the record for them. As in
    // readCsib(), the first failing step leaves its code in r.
    if (succeeded(r))
        r = writer->setVersion(version);
    if (succeeded(r))
        r = writer->write(*record, written);
    // The writer can succeed without having written anything; that also means the record does not
    // fit the version. In that case r holds no error, so kCsibNotCompatible is printed in its
    // place.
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

// A picture as an SVG file, replaced whole.
bool writeSvg(const std::string& path, const Picture& picture, CliStreams& io, const char* command)
{
    // The SVG text is built whole in memory and handed over as bytes, so the path is touched only
    // once the picture is complete.
    const std::string svg = pictureSvg(picture);
    PosixFileSystem files;
    if (!files.replaceFile(path, std::vector<std::uint8_t>(svg.begin(), svg.end()))) {
        io.err << "rigwell-cli " << command << ": cannot write " << path << '\n';
        return false;
    }
    return true;
}

// Prints the report of a CSIB file, then its version and byte order, and last draws the picture if
// one was asked for. A failing picture gives status 1 although the report has already been
// printed.
int show(const ParsedArguments& args, CliStreams& io)
{
    // --picture OUT.svg: the zone's area of use on a graticule, besides the report.
    const std::string picture = args.value("picture").value_or("");
    if (!mayReplaceAll(args, {picture}, io))
        return 1;
    Components c(io.err);
    const std::string& path = args.operands[0];
    RecordPtr record = readCsib(c, path, io);
    if (!record)
        return 1;
    // The report's own text: the component's, then the extents of an embedded subgrid.
    std::string text = reportComponentText(c.factory, record);
    // The report component's failure arrives as report text, not as a code, so it is recognised by
    // how the text begins.
    if (text.starts_with("Error: Failed to load")) {
        io.err << "rigwell-cli cs: the report component is not available\n";
        return 1;
    }
    if (text.empty()) {
        io.err << "Error occurred, unable to load report!\n";
        return 1;
    }
    // The extents text is given a database object that is created but not opened, so showing a
    // file does not depend on the user's database.
    std::shared_ptr<IWorkAreaDatabase> unopened;
    c.factory.createAs(kProgIdWorkAreaDatabase, unopened);
    TerminalDialogs dialogs(io, false);
    text += "\r\n" + embeddedGeoidGridExtentsText(c.factory, dialogs, record, unopened);
    std::string lines;
    // Drops the "\r" of each "\r\n" pair and keeps a lone one. "a\r\nb" becomes two plain lines,
    // while the "\r" in "a\rb" stays and is later escaped by terminalSafe as \x0d.
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            lines += text[at];
    // Read again for the version field: the file may have gone or grown past the limit since.
    const auto bytes = readFile(path);
    const auto [version, littleEndian] =
        bytes && bytes->size() <= kMaxCsibSize ? readCsibVersionField(*bytes) : CsibVersionField{};
    io.out << terminalSafe(lines, true);  // names the CSIB brought
    if (version == 0.0) {
        io.out << "CSIB Version INVALID. All CSIB information above is suspect. GPS receiver may not use this CSIB.\n";
    } else {
        char line[64];
        std::snprintf(line, sizeof line, "CSIB Version: %2.2f\n", version);
        io.out << line;
    }
    io.out << (littleEndian ? "CSIB Format: Little Endian\n" : "CSIB Format: Big Endian\n");
    if (!picture.empty()) {
        // A CSIB before 10.50 carries no valid region: the database's zone of that name has one.
        std::ostringstream quiet;
        // The messages go to a stream nobody reads: the database is a help for the picture here,
        // and without one a null pointer is passed on.
        const auto database = c.openDatabase(quiet);
        if (!writeSvg(picture, zoneAreaPicture(zoneAreaOf(*record, database.get())), io, "cs show"))
            return 1;
    }
    return 0;
}

// Decimals that show a millimetre in a grid unit of `metresPerUnit` (3 for the metre and the foot,
// 5 for a 20.1 m chain).
int decimalsFor(double metresPerUnit)
{
    // Each pass tries one decimal more until its step is at most a millimetre: a unit of 1000 m
    // stops at 6, where the step is 0.001 m. The small tolerance keeps rounding in pow() from
    // giving the metre a fourth decimal, and the cap of 9 ends the loop for very large units.
    int decimals = 3;
    while (decimals < 9 && metresPerUnit * std::pow(10.0, -decimals) > 0.001 * (1.0 + 1e-9))
        ++decimals;
    return decimals;
}

// A value with that many decimals, never "-0.000".
void appendFixed(std::string& out, double value, int decimals)
{
    char text[64];
    int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string_view written(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    // The sign goes when nothing but zeros and the point follow it: -0.0004 with three decimals is
    // written "-0.000" and becomes "0.000", while "-0.001" keeps its minus.
    if (written.starts_with('-') && written.find_first_not_of("0.", 1) == std::string_view::npos)
        written.remove_prefix(1);
    out += written;
}

// "LAT LON HEIGHT" in degrees and metres; nothing for another line.
std::optional<std::array<double, 3>> pointOf(std::string_view line)
{
    std::array<double, 3> values{};
    const char* p = line.data();
    const char* end = p + line.size();
    // Each pass skips blanks, reads one number and requires a blank or the end behind it. "48.1
    // 11.5 520" gives three values; "48.1,11.5 520" stops at the comma and is refused.
    for (double& v : values) {
        while (p != end && (*p == ' ' || *p == '\t'))
            ++p;
        // from_chars does not accept a leading plus sign, so it is skipped by hand.
        if (p != end && *p == '+')
            ++p;
        auto [next, ec] = std::from_chars(p, end, v);
        const bool separated = next == end || *next == ' ' || *next == '\t' || *next == '\r';
        if (ec != std::errc() || next == p || !std::isfinite(v) || !separated)
            return std::nullopt;
        p = next;
    }
    // A trailing "\r" is allowed so that lines from files with "\r\n" endings are read too.
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\r'))
        ++p;
    // Anything left, such as a fourth number, refuses the line. Longitudes may run from -180 to
    // 180 or from 0 to 360, hence the limit of 360; latitudes end at 90.
    if (p != end || std::abs(values[0]) > 90.0 || std::abs(values[1]) > 360.0)
        return std::nullopt;
    return values;
}

// Projects one position from the operands, or a stream of them, through the zone of a CSIB file.
// Both paths share the checks, the binding and the unit; they differ in that a single point gets
// labelled output and its failure ends the command, while a stream goes on after a bad line.
int transform(const ParsedArguments& parsed, CliStreams& io)
{
    // --wgs84: the position is on WGS 84 (as a receiver measures it), so the datum's shift applies.
    // --no-adjustment: the zone's bare projection, without the site's horizontal adjustment.
    const std::int32_t fromKind = parsed.has("wgs84") ? kWgs84GeodeticCoordinates : kGeodeticCoordinates;
    const bool withAdjustment = !parsed.has("no-adjustment");
    // The operands after the file: LAT LON HEIGHT, or a file of points ("-": standard input).
    const std::vector<std::string>& args = parsed.operands;
    // The command table allows two to four operands, and three is the one count in that range with
    // no meaning.
    if (args.size() == 3)
        return usageError("cs transform", "give LAT LON HEIGHT, or POINTS, or - for standard input", io);
    const bool single = args.size() == 4;
    std::optional<std::array<double, 3>> one;
    if (single) {
        // Joined into one line so that operands follow the same rules as the lines of a points
        // file.
        one = pointOf(args[1] + ' ' + args[2] + ' ' + args[3]);
        if (!one) {
            io.err << "rigwell-cli cs transform: LAT and LON are degrees (-90 to 90, -360 to 360), HEIGHT metres\n";
            return 1;
        }
    }
    std::ifstream pointsFile;
    if (!single && args[1] != "-") {
        // Points may come through a named pipe as through standard input; other files that are not
        // regular would read without end.
        const std::string kind = nonRegularFileKind(args[1]);
        if (!kind.empty() && kind != "a named pipe")
            pointsFile.setstate(std::ios::failbit);
        else
            pointsFile.open(args[1]);
        if (!pointsFile) {
            io.err << "rigwell-cli cs: cannot read " << args[1] << kindNote(args[1]) << '\n';
            return 1;
        }
    }
    Components c(io.err);
    RecordPtr record = readCsib(c, args[0], io);
    if (!record)
        return 1;
    GridPositions positions;
    HResult bound = positions.bind(c.factory, *record, withAdjustment);
    if (failed(bound)) {
        io.err << "rigwell-cli cs transform: the coordinate system cannot project (" << hex(bound) << ")\n";
        return 1;
    }
    // Grid coordinates in the zone's own unit; the height stays in metres.
    std::string unit = "metre";
    double perUnit = 1.0;
    // A record is either a site, whose zone holds the unit, or a zone itself. If neither yields a
    // zone, the metre set above stays.
    RecordPtr zone = record->asSite() ? record->asSite()->zone().value : record;
    if (zone && zone->asZone()) {
        unit = zone->asZone()->gridUnitName();
        perUnit = zone->asZone()->gridUnitFactor();
    }
    const int decimals = decimalsFor(perUnit);
    const double toRadians = std::numbers::pi / 180.0;

    if (single) {
        // The projection works in radians and replaces the three values in place: latitude,
        // longitude and height go in, northing, easting and height come out.
        std::array<double, 3> point{(*one)[0] * toRadians, (*one)[1] * toRadians, (*one)[2]};
        std::int32_t status = -1;
        HResult r = positions.position(fromKind, point, status);
        // A call can succeed and still report a point outside the projection by its status, so
        // both are tested.
        if (failed(r) || status == ICoordinateTransformer::kStatusOutsideProjection) {
            io.err << "rigwell-cli cs transform: the point cannot be projected (" << hex(r) << ", status " << status
                   << ")\n";
            return 1;
        }
        std::string text = "Northing: ";
        // The grid values come in metres and are divided by the unit's length: 1000 m in feet of
        // 0.3048 m is 3280.840. The height is not divided.
        appendFixed(text, point[0] / perUnit, decimals);
        text += "\nEasting: ";
        appendFixed(text, point[1] / perUnit, decimals);
        text += "\nHeight: ";
        appendFixed(text, point[2], 3);
        text += '\n';
        io.out << text;
        if (unit != "metre")
            io.out << "Grid Unit: " << unit << '\n';
        if (positions.adjusted())
            io.out << "Horizontal adjustment applied\n";
        // Not an error: the point has been printed and the status stays 0, but the user has to
        // know which kind of height it is.
        if (status == ICoordinateTransformer::kStatusNoGeoidHeight)
            io.err << "rigwell-cli cs transform: the geoid grid is not available; the height is ellipsoidal\n";
        return 0;
    }

    // One "NORTHING EASTING HEIGHT" line per point, in order; what the lines share goes to the error
    // stream once, so that the output holds the points alone.
    if (positions.adjusted())
        io.err << "rigwell-cli cs transform: Horizontal adjustment applied\n";
    if (unit != "metre")
        io.err << "rigwell-cli cs transform: Grid Unit: " << unit << '\n';
    // The cast gives both branches one type, so the same loop reads the file or standard input.
    std::istream& in = args[1] != "-" ? static_cast<std::istream&>(pointsFile) : io.in;
    std::string line;
    std::string out;
    std::size_t number = 0;
    bool anyFailed = false;
    bool noGeoid = false;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so that a number in a message is the line's
        // number in the input.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;  // a blank line holds no point
        auto p = pointOf(line);
        if (!p) {
            io.err << "rigwell-cli cs transform: line " << number << ": not \"LAT LON HEIGHT\" in degrees and metres\n";
            // Remembered for the exit status; the loop goes on. A refused line has no output line,
            // so output and input line numbers can differ afterwards.
            anyFailed = true;
            continue;
        }
        std::array<double, 3> point{(*p)[0] * toRadians, (*p)[1] * toRadians, (*p)[2]};
        std::int32_t status = -1;
        HResult r = positions.position(fromKind, point, status);
        if (failed(r) || status == ICoordinateTransformer::kStatusOutsideProjection) {
            io.err << "rigwell-cli cs transform: line " << number << ": the point cannot be projected (" << hex(r)
                   << ", status " << status << ")\n";
            anyFailed = true;
            continue;
        }
        noGeoid = noGeoid || status == ICoordinateTransformer::kStatusNoGeoidHeight;
        appendFixed(out, point[0] / perUnit, decimals);
        out += ' ';
        appendFixed(out, point[1] / perUnit, decimals);
        out += ' ';
        appendFixed(out, point[2], 3);
        out += '\n';
        // Written on as it comes, so that a pipe sees each point soon; in pieces, so that many
        // points cost few writes.
        if (out.size() >= 16384 || in.rdbuf()->in_avail() <= 0) {
            io.out << out << std::flush;
            out.clear();
        }
    }
    // Writes what is left when the input ends, for instance points followed by blank or refused
    // lines, which skip the write inside the loop.
    io.out << out << std::flush;
    // Said once for the whole run, however many points it concerned.
    if (noGeoid)
        io.err << "rigwell-cli cs transform: the geoid grid is not available; heights are ellipsoidal\n";
    return anyFailed ? 1 : 0;
}

// A picture as a PNG file, drawn by the desktop library's painter.
bool writePng(const std::string& path, const Picture& picture, CliStreams& io, const char* command)
{
#ifdef RIGWELL_DESKTOP_LIBRARY
    // The library object lives until the function returns, so the entry point taken from it stays
    // valid during the call below.
    RuntimeLibrary desktop(RIGWELL_DESKTOP_LIBRARY, RIGWELL_LIBRARY_FROM_BIN);
    auto write = desktop.entryAs<RigwellWritePicturePng>(RIGWELL_DESKTOP_PICTURE_PNG_ENTRY);
    if (write == nullptr) {
        io.err << "rigwell-cli " << command << ": PNG pictures need the desktop library (" << desktop.error()
               << "); an .svg picture does not\n";
        return false;
    }
    // The picture is 800 by 600 pixels.
    if (!write(&picture, path.c_str(), 800, 600)) {
        io.err << "rigwell-cli " << command << ": cannot write " << path << '\n';
        return false;
    }
    return true;
#else
    (void)picture;
    // writePicture() sends only names ending in .png here, so there is a last dot to cut at:
    // "map.png" suggests "map.svg".
    io.err << "rigwell-cli " << command << ": this build draws no PNG pictures; write " << path.substr(0, path.rfind('.'))
           << ".svg instead\n";
    return false;
#endif
}

// A picture as an SVG file, or a PNG file when the name ends in .png.
bool writePicture(const std::string& path, const Picture& picture, CliStreams& io, const char* command)
{
    // Compares from the end backwards and lowers the path's letters, so "MAP.PNG" counts as .png.
    // The size test keeps a short name from being read past its start. A name with another ending,
    // or with none, is written as SVG.
    auto endsWith = [&](const char* suffix) {
        const std::string s = suffix;
        return path.size() >= s.size() &&
               std::equal(s.rbegin(), s.rend(), path.rbegin(), [](char a, char b) { return a == std::tolower(b); });
    };
    return endsWith(".png") ? writePng(path, picture, io, command) : writeSvg(path, picture, io, command);
}

// Samples a geoid model over an area into a subgrid file, prints its spacing and largest error,
// and draws it on request. The subgrid is written first, so it stays in place when the picture
// fails.
int subgrid(const ParsedArguments& args, CliStreams& io)
{
    if (!args.has("geoid") || !args.has("area"))
        return usageError("cs subgrid", "--geoid MODEL and --area SOUTH NORTH WEST EAST are required", io);
    const std::string picture = args.value("picture").value_or("");
    if (!mayReplaceAll(args, {args.operands[0], picture}, io))
        return 1;
    SubgridArea area;
    // In the order in which --area takes its values, so that the index of a value picks its limit.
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
    // The grid is named after the model file, without folder and from the first dot on:
    // "/geoids/model.v2.gtx" gives "model". Without a slash, find_last_of returns npos and adding
    // 1 wraps to 0, which keeps the whole name.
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
    if (!picture.empty()) {
        SubgridPictureInput input;
        input.name = name;
        input.area = area;
        input.rows = grid.rows;
        input.columns = grid.columns;
        input.heightSource = "the model " + name;
        // The picture asks the model itself for heights, through the function's own copy of
        // grid.model. Where the model has no height it gets nullopt rather than a number.
        input.height = [model = grid.model](double lat, double lon) -> std::optional<double> {
            const auto h = model->geoidHeight(lat, lon);
            return h.ok() ? std::optional<double>(h.value) : std::nullopt;
        };
        input.largestError = grid.largestError;
        input.worstLatitude = grid.worstLatitude;
        input.worstLongitude = grid.worstLongitude;
        if (!writePicture(picture, geoidSubgridPicture(input), io, "cs subgrid"))
            return 1;
    }
    return 0;
}

const CliRegistration kGroups({"cs groups", "", "List the zone groups of the coordinate system database.", {}, 0, 0, groups});
const CliRegistration kZones({"cs zones", "GROUP", "List the zones of a group (its name in any case), each with its EPSG code.",
                              {}, 1, 1, zones});
const CliRegistration kSearch({"cs search", "TEXT",
                               "List the zones found by every word of TEXT in their group, name or EPSG name, in any "
                               "case, or by EPSG code.",
                               {}, 1, 1, search});
// The 2 after the --zone text is its number of values, which csib() relies on when it reads
// names[0] and names[1]. That exactly one source is named cannot be said in this table, so csib()
// checks it.
const CliRegistration kCsib(
    {"cs csib", "(--zone GROUP ZONE | --epsg CODE | --dc FILE.dc) [OPTION]... OUT.blb",
     "Write the coordinate system block (CSIB) of a zone, by group and name or by EPSG code, or of a DC file.",
     {{"zone", "GROUP ZONE", "the zone of this name in this group", 2},
      {"epsg", "CODE", "the zone of this EPSG code"},
      {"dc", "FILE.dc", "the coordinate system of a DC file"},
      {"version", "V", "the CSIB version: 1.0 (the default), 1.1, 1.4 or 10.5"},
      {"subgrid", "FILE.sgd", "embed this geoid subgrid in the geoid (version 10.5 only)"},
      kForce},
     1, 1, csib});
const CliRegistration kShow({"cs show", "[--picture OUT.svg] FILE.blb", "Show the coordinate system of a CSIB file.",
                             {{"picture", "OUT.svg", "draw the zone's area of use on a graticule as well"}, kForce}, 1, 1, show});
// There is no kForce here because the command writes to the standard streams and replaces no file.
const CliRegistration kTransform(
    {"cs transform", "[OPTION]... FILE.blb (LAT LON HEIGHT | POINTS | -)",
     "Transform a position (degrees and metres) to the grid coordinates of the CSIB's zone, in the zone's unit, on "
     "the zone's datum, with the site's horizontal adjustment; many points are read as \"LAT LON HEIGHT\" lines from "
     "the file POINTS or, with -, from standard input, one output line per point.",
     {{"wgs84", "", "the position is on WGS 84, as a receiver measures it: the datum's shift applies"},
      {"no-adjustment", "", "the zone's bare projection, without the site's horizontal adjustment"}},
     2, 4, transform});
// The 4 makes --area take four values, as the loop in subgrid() expects. --geoid and --area are
// options, so their absence is checked in the handler.
const CliRegistration kSubgrid(
    {"cs subgrid", "--geoid MODEL --area SOUTH NORTH WEST EAST [--picture OUT.png|OUT.svg] OUT.sgd",
     "Make a geoid subgrid file from a geoid model PROJ can read (GTX or GeoTIFF) with the densest spacing that fits "
     "the format; print the spacing and the largest interpolation error against the model.",
     {{"geoid", "MODEL", "the geoid model file"},
      {"area", "SOUTH NORTH WEST EAST", "the area's limits in degrees", 4},
      {"picture", "OUT.png|OUT.svg", "draw the subgrid's heights and errors over the area as well (PNG or SVG)"},
      kForce},
     1, 1, subgrid});
const CliRegistration kSeed({"cs seed", "OUT.db",
                             "Seed a new coordinate system database from PROJ's EPSG data, printing the zones seeded "
                             "and those left out by reason.",
                             {kForce}, 1, 1, seed});

}  // namespace

}  // namespace rigwell::cli
