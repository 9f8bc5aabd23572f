/*
 * Reads zones, datums and geoids out of an SQLite database as records and keeps sites beside them.
 * open() checks the file's layout and loads its sites into a collection, whose saved_ count splits
 * those from the file from those added since. Zone lookups query the open file on each call, and
 * findZone() builds a record with the datum and geoid it points to. Added sites stay in memory
 * until saveTo() appends them to the same file or writes a full copy elsewhere. Without a
 * successful open() the lists come back empty and finds and saves return an error code.
 */
#include "cscomponents/proj/WorkAreaDatabase.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/CsibCodec.h"
#include "cscomponents/proj/DatabaseSchema.h"
#include "cscomponents/proj/DatumRecord.h"
#include "cscomponents/proj/GeoidRecord.h"
#include "cscomponents/proj/SiteRecord.h"
#include "cscomponents/proj/SqliteStatement.h"
#include "cscomponents/proj/ZoneRecord.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

namespace rigwell::cs {

namespace {

constexpr double kSiteVersion = 10.5;  // sites are kept as CSIBs of the version that holds everything

// At most nine digits, so the largest value is 999999999, which std::stoll and a 32-bit code can
// both hold.
bool allDigits(const std::string& s)
{
    return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// % and _ are wildcards in LIKE, so a typed one gets a backslash, as does a backslash itself. This
// works only with the ESCAPE clause of the query. The text 50%_a becomes %50\%\_a%.
std::string likePattern(const std::string& text)
{
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

// Reads columns by position: a query that ends here must select group, zone name, code and
// projection kind in this order.
std::vector<ZoneEntry> readEntries(SqliteStatement& s)
{
    std::vector<ZoneEntry> entries;
    while (s.step())
        entries.push_back({s.text(0), s.text(1), static_cast<std::int32_t>(s.integer(2)),
                           static_cast<std::int32_t>(s.integer(3))});
    return entries;
}

}  // namespace

HResult SiteCollection::add(const RecordPtr& site)
{
    if (!site || site->kindFlags() != kZoneBasedSite || !site->asSite())
        return kWrongType;
    const std::string name = site->name();
    if (name.empty())
        return kInvalidName;
    if (name.size() > SiteRecord::kMaxNameLength)
        return kSiteNameTooLong;
    // Equal content is tested before the name, so adding the same site twice gives kSiteExists,
    // and kSiteNameClash is left for a different site under a name already held.
    for (const auto& held : sites_) {
        auto equal = held->isEqual(*site);
        if (equal.ok() && equal.value)
            return kSiteExists;
    }
    for (const auto& held : sites_)
        if (held->name() == name)
            return kSiteNameClash;
    // A trial run whose bytes are dropped: a site that cannot be encoded is refused at the call
    // that brings it, and not later in writeSites().
    auto written = CsibCodec::write(*site, kSiteVersion);
    if (!written.written)
        return failed(written.code) ? written.code : kCsibNotCompatible;
    // A copy is kept, and item() hands out copies too, so a caller's later edits do not bypass the
    // checks above.
    sites_.push_back(site->clone());
    return kOk;
}

CsResult<RecordPtr> SiteCollection::item(std::size_t index) const
{
    if (index >= sites_.size())
        return {kNoSuchEntry, nullptr};
    return {kOk, sites_[index]->clone()};
}

HResult WorkAreaDatabase::open(const std::string& path)
{
    db_.close();
    sites_ = SiteCollection();
    path_.clear();
    lastError_.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        lastError_ = "no database at " + path;
        return kFileNotFound;
    }
    if (!db_.open(path, false, false)) {
        lastError_ = "cannot open " + path;
        return kBadFileFormat;
    }
    // SQLite may open a file that is no database without complaint and notice it at the first
    // query, so a missing or unreadable layout row is what tells a foreign file.
    SqliteStatement layout(db_.get(), "SELECT value FROM meta WHERE key = 'layout'");
    if (!layout.valid() || !layout.step()) {
        lastError_ = path + " is not a coordinate system database";
        db_.close();
        return kBadFileFormat;
    }
    if (layout.text(0) != std::to_string(DatabaseSchema::kLayoutVersion)) {
        lastError_ = "the database has layout " + layout.text(0) + "; this program reads layout " +
                     std::to_string(DatabaseSchema::kLayoutVersion);
        db_.close();
        return kUnsupportedFileVersion;
    }
    SqliteStatement sites(db_.get(), "SELECT csib FROM sites ORDER BY id");
    while (sites.step()) {
        RecordPtr site;
        // A site that cannot be read counts as absent; the rest of the database stays usable.
        if (succeeded(CsibCodec::read(sites.blob(0), site)) && site && site->asSite())
            sites_.sites_.push_back(site);
    }
    // Sites read from the file count as saved. One that was skipped above stays in the file, since
    // saving to it only adds rows.
    sites_.saved_ = sites_.sites_.size();
    path_ = path;
    return kOk;
}

std::vector<std::string> WorkAreaDatabase::zoneGroups() const
{
    std::vector<std::string> groups;
    if (!db_.get())
        return groups;
    SqliteStatement s(db_.get(), "SELECT name FROM zone_groups ORDER BY name");
    while (s.step())
        groups.push_back(s.text(0));
    return groups;
}

std::vector<ZoneEntry> WorkAreaDatabase::zones(const std::string& group) const
{
    if (!db_.get())
        return {};
    SqliteStatement s(db_.get(),
                      "SELECT g.name, z.name, z.code, z.projection_kind FROM zones z JOIN zone_groups g ON g.id = z.group_id"
                      " WHERE g.name = ? COLLATE NOCASE ORDER BY z.code, z.name");
    s.bind(1, group);
    return readEntries(s);
}

std::vector<ZoneEntry> WorkAreaDatabase::searchZones(const std::string& text, std::size_t limit) const
{
    // Every word must be in the group, the zone's name or its EPSG name (ASCII letters in any
    // case), or the text is the zone's code, with or without "EPSG:".
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    if (!db_.get() || words.empty() || words.size() > 16)
        return {};
    // words is not empty here, so text holds a character other than a space and find_first_not_of
    // cannot return npos, which would make substr throw.
    std::string code = text.substr(text.find_first_not_of(' '));
    while (!code.empty() && code.back() == ' ')
        code.pop_back();
    if (code.size() > 5 && (code.compare(0, 5, "EPSG:") == 0 || code.compare(0, 5, "epsg:") == 0))
        code = code.substr(5);
    // ?1 is the code, ?2 the limit, and the words start at ?3. The leading 1 is a true term to
    // which each word adds its own AND. The words themselves are bound and never become part of
    // the SQL text.
    std::string sql =
        "SELECT g.name, z.name, z.code, z.projection_kind FROM zones z JOIN zone_groups g ON g.id = z.group_id"
        " WHERE z.code = ?1 OR (1";
    for (std::size_t i = 0; i < words.size(); ++i)
        sql += " AND (g.name || ' ' || z.name || ' ' || z.epsg_name) LIKE ?" + std::to_string(i + 3) + " ESCAPE '\\'";
    // z.code <> ?1 is 0 for a zone with that code and 1 for the others, so an exact code comes
    // first even when the digits also match names.
    sql += ") ORDER BY z.code <> ?1, g.name, z.code, z.name LIMIT ?2";
    SqliteStatement s(db_.get(), sql.c_str());
    s.bind(1, static_cast<std::int64_t>(allDigits(code) ? std::stoll(code) : -1));
    // The cap also keeps a huge limit from turning negative in the cast, which SQLite would take
    // as no limit.
    s.bind(2, static_cast<std::int64_t>(std::min<std::size_t>(limit, 1000000)));
    for (std::size_t i = 0; i < words.size(); ++i)
        s.bind(static_cast<int>(i + 3), likePattern(words[i]));
    return readEntries(s);
}

// The caller must have checked that the database is open. The seven transformation values keep the
// order of the SELECT, from dx at column 6 to ds at column 12.
RecordPtr WorkAreaDatabase::datumById(std::int64_t id) const
{
    SqliteStatement s(db_.get(),
                      "SELECT d.name, d.short_name, d.kind, e.name, e.semi_major, e.semi_minor, d.dx, d.dy, d.dz, d.rx,"
                      " d.ry, d.rz, d.ds FROM datums d JOIN ellipsoids e ON e.id = d.ellipsoid_id WHERE d.id = ?");
    s.bind(1, id);
    if (!s.step())
        return nullptr;
    auto datum = std::make_shared<DatumRecord>();
    IDatum::Transformation t{};
    for (int i = 0; i < 7; ++i)
        t[static_cast<std::size_t>(i)] = s.real(6 + i);
    if (failed(datum->setName(s.text(0))) || failed(datum->setDatumKind(static_cast<std::int32_t>(s.integer(2)))) ||
        failed(datum->setEllipsoid(s.text(3), s.real(4), s.real(5))) || failed(datum->setTransformation(t)))
        return nullptr;
    datum->setShortName(s.text(1));
    return datum;
}

RecordPtr WorkAreaDatabase::geoidById(std::int64_t id) const
{
    SqliteStatement s(db_.get(), "SELECT name, kind, grid_file, separation FROM geoids WHERE id = ?");
    s.bind(1, id);
    if (!s.step())
        return nullptr;
    auto geoid = std::make_shared<GeoidRecord>(static_cast<std::int32_t>(s.integer(1)));
    if (failed(geoid->setName(s.text(0))) || failed(geoid->setGridFileName(s.text(2))) ||
        failed(geoid->setSeparation(s.real(3))))
        return nullptr;
    geoid->setShortName(s.text(0));
    return geoid;
}

CsResult<RecordPtr> WorkAreaDatabase::findZone(const std::string& group, const std::string& zone) const
{
    if (!db_.get())
        return {kUnexpected, nullptr};
    SqliteStatement s(db_.get(),
                      "SELECT z.id, z.name, z.short_name, z.area, z.code, z.projection_kind, z.datum_id, z.geoid_id,"
                      " z.shift_grid, z.orientation, z.region_set, z.min_lat, z.max_lat, z.min_lon, z.max_lon,"
                      " z.unit_name, z.unit_factor FROM zones z JOIN zone_groups g ON g.id = z.group_id WHERE g.name = ? AND z.name = ?");
    s.bind(1, group).bind(2, zone);
    if (!s.step())
        return {kNoSuchRecord, nullptr};
    auto record = ZoneRecord::create(static_cast<std::int32_t>(s.integer(5)));
    if (!record)
        return {kCsibUnknownProjection, nullptr};
    record->setName(s.text(1));
    record->setShortName(s.text(2));
    record->setGroupName(group);
    record->setAreaOfUse(s.text(3));
    record->setCode(static_cast<std::int32_t>(s.integer(4)));
    record->setShiftGridName(s.text(8));
    IOrientation::Values orientation{};
    std::istringstream values(s.text(9));
    for (auto& v : orientation)
        values >> v;
    record->setOrientation(orientation);
    ValidRegion region;
    region.set = s.integer(10) != 0;
    // Columns 11 to 14 are minimum and maximum latitude, then minimum and maximum longitude. A
    // stored maximum of 190 becomes -170 below, so a region from 170 across the antimeridian ends
    // with its minimum above its maximum.
    for (int i = 0; i < 4; ++i)
        region.extents[static_cast<std::size_t>(i)] = s.real(11 + i);
    // Databases seeded before longitudes were kept within -180 to 180 hold a region across the
    // antimeridian with its maximum beyond 180.
    while (region.extents[3] > 180.0)
        region.extents[3] -= 360.0;
    record->setValidRegion(region);
    if (s.text(15) != "metre" || s.real(16) != 1.0)
        if (failed(record->setGridUnit(s.text(15), s.real(16))))
            return {kBadParameter, nullptr};
    // A zone may have no datum, but one that names a datum which cannot be built fails as a whole.
    // The geoid is treated more loosely: a null from geoidById() is passed on without an error.
    if (!s.isNull(6)) {
        auto datum = datumById(s.integer(6));
        if (!datum)
            return {kDatabaseNoDatum, nullptr};
        record->setDatum(datum);
    }
    if (!s.isNull(7))
        record->setGeoid(geoidById(s.integer(7)));

    // One refused value drops the whole zone, so a record with only part of its parameters is not
    // returned.
    SqliteStatement parameters(db_.get(), "SELECT name, value FROM zone_parameters WHERE zone_id = ?");
    parameters.bind(1, s.integer(0));
    while (parameters.step())
        if (failed(record->setParameter(parameters.text(0), parameters.real(1))))
            return {kBadParameter, nullptr};
    return {kOk, record};
}

CsResult<RecordPtr> WorkAreaDatabase::findDatum(const std::string& name) const
{
    if (!db_.get())
        return {kUnexpected, nullptr};
    // Zones of one datum may carry different shifts, each its own row: the first stands for the name.
    SqliteStatement s(db_.get(), "SELECT id FROM datums WHERE name = ? ORDER BY id LIMIT 1");
    s.bind(1, name);
    if (!s.step())
        return {kNoSuchRecord, nullptr};
    // The row was just found, so a null here means its contents cannot be used, which the result
    // code keeps apart from an unknown name.
    auto datum = datumById(s.integer(0));
    return datum ? CsResult<RecordPtr>{kOk, datum} : CsResult<RecordPtr>{kBadFileFormat, nullptr};
}

CsResult<RecordPtr> WorkAreaDatabase::findGeoid(const std::string& name) const
{
    if (!db_.get())
        return {kUnexpected, nullptr};
    SqliteStatement s(db_.get(), "SELECT id FROM geoids WHERE name = ?");
    s.bind(1, name);
    if (!s.step())
        return {kNoSuchRecord, nullptr};
    auto geoid = geoidById(s.integer(0));
    return geoid ? CsResult<RecordPtr>{kOk, geoid} : CsResult<RecordPtr>{kBadFileFormat, nullptr};
}

// Starts at saved_, so sites the file already holds are not inserted twice. The caller owns the
// transaction and must discard it on failure, as rows before the failing one are already inserted.
// The caller also moves saved_ on, once the commit has worked.
HResult WorkAreaDatabase::writeSites(sqlite3* db)
{
    SqliteStatement insert(db, "INSERT INTO sites(name, short_name, csib) VALUES(?,?,?)");
    if (!insert.valid())
        return kBadFileFormat;
    for (std::size_t i = sites_.saved_; i < sites_.sites_.size(); ++i) {
        const auto& site = sites_.sites_[i];
        auto written = CsibCodec::write(*site, kSiteVersion);
        if (!written.written)
            return kCsibNotCompatible;
        // A name taken in the file since it was opened: someone else saved a site of that name.
        if (!insert.bind(1, site->name()).bind(2, site->shortName()).bindBlob(3, written.bytes).run())
            return kSiteNameClash;
    }
    return kOk;
}

HResult WorkAreaDatabase::saveTo(const std::string& path)
{
    namespace fs = std::filesystem;
    if (!db_.get())
        return kUnexpected;
    std::error_code error;
    // equivalent() sees through links and other spellings of one file. A target that does not
    // exist yet counts as another path.
    bool samePath = path == path_ || fs::equivalent(path, path_, error);
    if (samePath) {
        if (sites_.saved_ == sites_.sites_.size())
            return kOk;
        SqliteConnection writer;
        // BEGIN IMMEDIATE takes the write lock at once, so a file locked by another writer is
        // noticed before any site is encoded.
        if (!writer.open(path_, true, false) || !writer.exec("BEGIN IMMEDIATE"))
            return kModifiedExternally;
        HResult result = writeSites(writer.get());
        if (failed(result) || !writer.exec("COMMIT")) {
            writer.exec("ROLLBACK");
            return failed(result) ? result : kModifiedExternally;
        }
        // Moved on only after the commit: after a failure the new sites still count as unsaved,
        // and the next save tries them again.
        sites_.saved_ = sites_.sites_.size();
        return kOk;
    }

    // Another path: a complete copy is written beside the target and renamed over it.
    std::string temporary = path + ".saving-" + std::to_string(std::random_device{}());
    HResult result = kOk;
    {
        SqliteConnection copy;
        if (!copy.open(temporary, true, true))
            return kFail;
        // A step of -1 copies all pages in one call. The sites saved earlier come along with them,
        // so writeSites() has just the new ones to add. The handle must be finished after a failed
        // step too.
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", db_.get(), "main");
        if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE)
            result = kFail;
        if (backup)
            sqlite3_backup_finish(backup);
        if (succeeded(result)) {
            copy.exec("BEGIN IMMEDIATE");
            result = writeSites(copy.get());
            if (succeeded(result) && !copy.exec("COMMIT"))
                result = kFail;
        }
    }
    // By now copy has gone out of scope, before its file is moved. Until the rename the old file
    // at the target is untouched, so a failed save leaves it as it was.
    if (succeeded(result)) {
        fs::rename(temporary, path, error);
        if (error)
            result = kFail;
    }
    if (failed(result))
        fs::remove(temporary, error);
    // saved_ and path_ are not changed on this road: they describe the opened file, which still
    // lacks the new sites.
    return result;
}

}  // namespace rigwell::cs
