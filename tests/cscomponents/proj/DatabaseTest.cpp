/*
 * Checks the seeded SQLite database and the classes that seed, open, search and save it, or choose
 * which file to use. Some tests query the tables with plain SQL, others go through
 * WorkAreaDatabase, so contents and access are tested apart. The database from the build is shared
 * by the tests and only read; tests that change something work on a copy or on a file of their own
 * in the test folder. The registry reads its settings when asked for a path, not when constructed,
 * so tests may set them afterwards.
 */
#include "SeededDatabase.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/IAZIParameters.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/IDatum.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/CsdRegistry.h"
#include "cscomponents/proj/SiteRecord.h"
#include "cscomponents/proj/SqliteConnection.h"
#include "cscomponents/proj/SqliteStatement.h"
#include "cscomponents/proj/WorkAreaDatabase.h"
#include "cscomponents/proj/ZoneRecord.h"
#include "base/SettingsEntries.h"

#include <algorithm>
#include <array>
#include <set>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <numbers>

namespace rigwell::cs {
namespace {

using test::copyOfSeededDatabase;
using test::seededDatabase;
using test::testFolder;

// Condenses five tables into one text of row counts and sums, so that two states of a database can
// be compared with one check. The sums catch changed values where the number of rows stays the
// same.
std::string tableSummary(const std::string& path)
{
    SqliteConnection db;
    // Across these tests, false and false go with reading, true and false with changing an
    // existing file, and true and true with making a new one.
    EXPECT_TRUE(db.open(path, false, false));
    std::string summary;
    // SQLite's total gives 0.0 for a table without rows, where sum would give NULL. Queries with
    // nothing to add up return a constant 0, so the loop can read two columns from each.
    for (const char* sql : {"SELECT count(*), total(code), total(projection_kind) FROM zones",
                            "SELECT count(*), total(value) FROM zone_parameters", "SELECT count(*), 0 FROM datums",
                            "SELECT count(*), 0 FROM zone_groups", "SELECT count(*), 0 FROM sites"}) {
        SqliteStatement s(db.get(), sql);
        EXPECT_TRUE(s.step()) << sql;
        summary += s.text(0) + "/" + s.text(1) + ";";
    }
    return summary;
}

// The database the build seeded is the one the tests read: whole, and of the current layout.
TEST(SeededDatabase, IsFresh)
{
    // Stops here if the build made no database, as the later checks would fail with less telling
    // messages.
    ASSERT_TRUE(std::filesystem::exists(seededDatabase()));
    EXPECT_FALSE(DatabaseSeeder::needsSeeding(seededDatabase()));
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(seededDatabase()), kOk);
    EXPECT_GT(db.zoneGroups().size(), 100u);
}

// One zone per EPSG system, whatever its usages (a system is seeded again only for the area of
// another datum shift), with longitudes within -180 to 180 (a region across the antimeridian,
// Fiji's, has its minimum east of its maximum); the log states the coverage.
TEST(SeededDatabase, HoldsEachSystemOnceWithinTheAntimeridian)
{
    SqliteConnection db;
    ASSERT_TRUE(db.open(seededDatabase(), false, false));
    // A code with three zones passes only with three different transformations and three different
    // areas; two zones sharing either one are reported. Codes of 0 are left out, since they would
    // all fall into one group.
    SqliteStatement twice(db.get(), "SELECT z.code FROM zones z JOIN datums d ON d.id = z.datum_id WHERE z.code > 0"
                                    " GROUP BY z.code HAVING count(DISTINCT d.transformation) < count(*) OR"
                                    " count(DISTINCT z.area) < count(*)");
    // No row is the wanted outcome. If there is one, the message reads the offending code from it.
    EXPECT_FALSE(twice.step()) << "EPSG:" << twice.integer(0) << " is listed twice";
    SqliteStatement beyond(db.get(), "SELECT code FROM zones WHERE region_set = 1 AND (abs(min_lon) > 180 OR"
                                     " abs(max_lon) > 180)");
    EXPECT_FALSE(beyond.step()) << "EPSG:" << beyond.integer(0);
    // SQLite yields a comparison as 0 or 1, so the crossing of the antimeridian can be read as an
    // integer.
    SqliteStatement fiji(db.get(), "SELECT min_lon > max_lon FROM zones WHERE code = 3460");
    ASSERT_TRUE(fiji.step());
    EXPECT_EQ(fiji.integer(0), 1);
    std::ifstream log(seededDatabase() + ".seeding.log");
    // The extra parentheses keep this from being parsed as a function declaration. A log that
    // cannot be opened gives an empty text, and the search below then fails.
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("coverage: "), std::string::npos);
}

// A zone is seeded again for each area within its region whose own operation it cannot stand
// for (the Krovak zones for Czechia and Slovakia, whose national operations are 7 m from the one
// for both countries), in its group, with the area in its name and as its region; the zone of the
// whole region stays. Zones that one operation serves, or whose operations' areas only overlap
// their edges or are no part of their area of use, stay one zone.
TEST(SeededDatabase, ZonesAreSeededPerOperationAreaOnlyWhereTheAreasDisagree)
{
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(seededDatabase()), kOk);
    // Names come back in the order in which the database lists the group, and the comparison below
    // depends on it: the zone of the whole region first, then its areas.
    auto zonesOfCode = [&](const std::string& group, int code) {
        std::vector<std::string> names;
        for (const auto& entry : db.zones(group))
            if (entry.code == code)
                names.push_back(entry.name);
        return names;
    };
    for (const std::string zone : {"S-JTSK / Krovak East North", "S-JTSK / Krovak"}) {
        const int code = zone == "S-JTSK / Krovak" ? 5513 : 5514;
        EXPECT_EQ(zonesOfCode("Czechia; Slovakia", code),
                  (std::vector<std::string>{zone, zone + " (Czechia)", zone + " (Slovakia)"}));
        auto whole = db.findZone("Czechia; Slovakia", zone);
        ASSERT_EQ(whole.code, kOk);
        const auto all = whole.value->asCoordinateSystem()->validRegion().extents;
        // Collects the distinct sets of seven shift values, starting with those of the whole
        // region. Three at the end means that neither area repeats the other or the whole.
        std::set<std::array<double, 7>> values{whole.value->asCoordinateSystem()->datum().value->asDatum()->transformation()};
        for (const std::string area : {"Czechia", "Slovakia"}) {
            SCOPED_TRACE(zone + " (" + area + ")");
            auto variant = db.findZone("Czechia; Slovakia", zone + " (" + area + ")");
            ASSERT_EQ(variant.code, kOk);
            EXPECT_EQ(variant.value->asZone()->areaOfUse(), area);
            EXPECT_EQ(variant.value->asZone()->code(), code);
            const auto region = variant.value->asCoordinateSystem()->validRegion();
            ASSERT_TRUE(region.set);
            // Borders may coincide, so the comparison includes equality.
            EXPECT_TRUE(region.extents[0] >= all[0] && region.extents[1] <= all[1] && region.extents[2] >= all[2] &&
                        region.extents[3] <= all[3]);
            // Being inside is not enough, as a copy of the whole region would pass too. The area
            // in square degrees must be under 0.6 of the whole, so the variant has truly been
            // narrowed.
            EXPECT_LT((region.extents[1] - region.extents[0]) * (region.extents[3] - region.extents[2]),
                      0.6 * (all[1] - all[0]) * (all[3] - all[2]));
            values.insert(variant.value->asCoordinateSystem()->datum().value->asDatum()->transformation());
        }
        EXPECT_EQ(values.size(), 3u) << "each area has its own shift";
    }
    struct Single {
        const char* group;
        int code;
        const char* why;
    };
    // Counterexamples, each with the reason why its code must appear exactly once in its group.
    const Single singles[] = {
        {"United States (USA)", 32039, "NAD27 / Texas Central: a state plane zone has its operation"},
        {"United States (USA)", 26792, "NAD27 / Minnesota Central"},
        {"UTM North (NAD27)", 26716, "NAD27 / UTM zone 16N: the countries' areas overlap the strip"},
        {"United Kingdom (UK)", 27700, "OSGB36 / British National Grid: one operation"},
        {"Brazil", 29101, "SAD69 / Brazil Polyconic: Chile's area lies in the box, not in Brazil"},
        {"UTM North (WGS 84)", 32633, "WGS 84 / UTM zone 33N: no shift"},
    };
    for (const auto& s : singles)
        EXPECT_EQ(zonesOfCode(s.group, s.code).size(), 1u) << s.why;

    // Few, and as many as the log says.
    SqliteConnection sql;
    ASSERT_TRUE(sql.open(seededDatabase(), false, false));
    // The inner query gives the number of zones for each code that has more than one. With two
    // codes of three zones each, the outer one returns 2 and 6 - 2 = 4: the zones concerned and
    // their extra variants.
    SqliteStatement count(sql.get(), "SELECT count(*), total(n) - count(*) FROM (SELECT count(*) AS n FROM zones"
                                     " WHERE code > 0 GROUP BY code HAVING n > 1)");
    ASSERT_TRUE(count.step());
    const auto zones = count.integer(0);
    const auto variants = count.integer(1);
    // Four is a floor and 100 a ceiling, so seeding per area stays the exception. The next bound
    // allows three variants per zone on average, not for each zone.
    EXPECT_GE(zones, 4);
    EXPECT_LE(zones, 100);
    EXPECT_LE(variants, 3 * zones);
    std::ifstream log(seededDatabase() + ".seeding.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    // The log must state the same two numbers that were just counted in the tables, so it cannot
    // drift from what was really seeded.
    EXPECT_NE(text.find("  " + std::to_string(zones) + " zones also seeded as " + std::to_string(variants) +
                        " area variants\n"),
              std::string::npos)
        << text.substr(text.rfind("seeded: "));
}

TEST(WorkAreaDatabase, SeedingMakesEveryUtmZoneSelectable)
{
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(seededDatabase()), kOk);
    for (const char* group : {"UTM North (WGS 84)", "UTM South (WGS 84)"}) {
        auto zones = db.zones(group);
        ASSERT_EQ(zones.size(), 60u) << group;
        // The fifth character of the group name is N or S and gives the suffix of its zones. Zone
        // 60 at the end shows that the list is ordered by number: sorted as text, Zone 9 would
        // come last.
        EXPECT_EQ(zones.front().name, std::string("Zone 1") + (group[4] == 'N' ? "N" : "S"));
        EXPECT_EQ(zones.back().name, std::string("Zone 60") + (group[4] == 'N' ? "N" : "S"));
    }
    auto zone = db.findZone("UTM North (WGS 84)", "Zone 33N");
    ASSERT_EQ(zone.code, kOk);
    // A plain pointer into the record that the lookup result keeps alive, like the one for the
    // parameters below, so neither may outlive that result.
    const IZone* z = zone.value->asZone();
    EXPECT_EQ(z->projectionKind(), kTransverseMercator);
    EXPECT_EQ(z->code(), 32633);
    const IAZIParameters* p = zone.value->asZoneParameters();
    // Zone 33 has its central meridian at 33 * 6 - 183 = 15 degrees. Parameters are held in
    // radians, but the region's extents below are in degrees: 3 on either side, from 12 to 18.
    EXPECT_DOUBLE_EQ(p->parameter(kCentralLongitude).value, 15.0 * std::numbers::pi / 180.0);
    EXPECT_DOUBLE_EQ(p->parameter(kScaleFactor).value, 0.9996);
    EXPECT_DOUBLE_EQ(p->parameter(kFalseEasting).value, 500000.0);
    auto region = zone.value->asCoordinateSystem()->validRegion();
    EXPECT_TRUE(region.set);
    EXPECT_DOUBLE_EQ(region.extents[2], 12.0);
    EXPECT_DOUBLE_EQ(region.extents[3], 18.0);
    auto south = db.findZone("UTM South (WGS 84)", "Zone 33S");
    ASSERT_EQ(south.code, kOk);
    // Southern zones add 10000000 metres so that northings below the equator stay positive.
    EXPECT_DOUBLE_EQ(south.value->asZoneParameters()->parameter(kFalseNorthing).value, 10000000.0);
}

// Looks at both halves of a definition, the projection and the datum, because a zone can be
// present under the right name and still carry the wrong kind of shift.
TEST(WorkAreaDatabase, SeedingMakesNationalGridsSelectable)
{
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(seededDatabase()), kOk);
    struct Case {
        const char* group;
        const char* zone;
        std::int32_t kind;
        std::int32_t datumKind;
    };
    // The French zone is the one without a shift of its own, so its datum must be of the WGS 84
    // compatible kind; the other four need seven parameters.
    const Case cases[] = {
        {"United Kingdom (UK)", "OSGB36 / British National Grid", kTransverseMercator, kDatumSevenParameter},
        {"Germany", "DHDN / 3-degree Gauss-Kruger zone 3", kTransverseMercator, kDatumSevenParameter},
        {"France", "RGF93 v1 / Lambert-93", kLambertTwoParallels, kDatumWgs84Compatible},
        {"Belgium", "BD72 / Belgian Lambert 72", kLambertTwoParallels, kDatumSevenParameter},
        {"Netherlands", "Amersfoort / RD New", kObliqueStereographic, kDatumSevenParameter},
    };
    for (const auto& c : cases) {
        auto zone = db.findZone(c.group, c.zone);
        ASSERT_EQ(zone.code, kOk) << c.group << " / " << c.zone;
        EXPECT_EQ(zone.value->asZone()->projectionKind(), c.kind) << c.zone;
        auto datum = zone.value->asCoordinateSystem()->datum();
        // A lookup can succeed and still hold no datum, so both are checked before the pointer is
        // used.
        ASSERT_TRUE(datum.ok() && datum.value) << c.zone;
        EXPECT_EQ(datum.value->asDatum()->datumKind(), c.datumKind) << c.zone;
    }
    // The group exists and only the zone does not, which must give an error code and not an empty
    // success.
    EXPECT_EQ(db.findZone("Germany", "No such zone").code, kNoSuchRecord);
}

TEST(WorkAreaDatabase, SearchFindsZonesAsUsersTypeThem)
{
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(seededDatabase()), kOk);
    // Tests only that the zone is among the results, wherever it stands; the order matters for
    // searches by code and is checked separately below.
    auto has = [](const std::vector<ZoneEntry>& found, const std::string& group, const std::string& zone) {
        return std::any_of(found.begin(), found.end(), [&](const auto& e) { return e.group == group && e.name == zone; });
    };
    struct Case {
        const char* text;
        const char* group;
        const char* zone;
    };
    // Words match in any order and case, and also against text outside the listed name: Zone 33N
    // is found by its EPSG name, by its group's words and by its code. The last two rows show that
    // area variants turn up as well.
    const Case cases[] = {
        {"WGS 84 / UTM zone 33N", "UTM North (WGS 84)", "Zone 33N"},  // the EPSG name
        {"utm 33n", "UTM North (WGS 84)", "Zone 33N"},
        {"33N wgs UTM", "UTM North (WGS 84)", "Zone 33N"},
        {"lambert-93", "France", "RGF93 v1 / Lambert-93"},
        {"british national", "United Kingdom (UK)", "OSGB36 / British National Grid"},
        {"27700", "United Kingdom (UK)", "OSGB36 / British National Grid"},
        {"EPSG:27700", "United Kingdom (UK)", "OSGB36 / British National Grid"},
        {"krovak east north czechia", "Czechia; Slovakia", "S-JTSK / Krovak East North (Czechia)"},  // an area variant
        {"5514", "Czechia; Slovakia", "S-JTSK / Krovak East North (Slovakia)"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(has(db.searchZones(c.text, 200), c.group, c.zone)) << c.text;
    auto byCode = db.searchZones("32633", 200);
    ASSERT_FALSE(byCode.empty());
    EXPECT_EQ(byCode[0].code, 32633);  // the zone of that code first
    EXPECT_TRUE(db.searchZones("100%_", 10).empty());  // LIKE wildcards are taken literally
    // Text of spaces alone holds no word to look for. It must find nothing, where a search without
    // conditions would return every zone up to the limit.
    EXPECT_TRUE(db.searchZones("   ", 10).empty());
    EXPECT_EQ(db.zones("utm north (wgs 84)").size(), 60u);  // a group in any case
}

// Seeding must be repeatable: run over a full database, it has to recognise each zone it would
// add. Both the reported number and the table contents are compared, since zones could stay the
// same while parameters or datums were doubled.
TEST(WorkAreaDatabase, SeedingAgainChangesNothing)
{
    // Works on a copy because seeding needs write access, and the shared database must stay as the
    // build left it.
    std::string path = copyOfSeededDatabase("reseed.db");
    std::string before = tableSummary(path);
    SqliteConnection db;
    ASSERT_TRUE(db.open(path, true, false));
    auto outcome = DatabaseSeeder::seed(db.get());
    EXPECT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.zonesAdded, 0);
    // Closed before the summary opens the file again, so that it reads what has been committed.
    db.close();
    EXPECT_EQ(tableSummary(path), before);
}

// Name and scale vary independently, and everything else is the same in each site. That lets a
// test make two sites that clash in name only, or in definition only.
RecordPtr siteOn(const WorkAreaDatabase& db, const std::string& name, double scale)
{
    auto zone = db.findZone("UTM North (WGS 84)", "Zone 32N");
    auto site = std::make_shared<SiteRecord>();
    site->setName(name);
    site->setZone(zone.value);
    HorizontalAdjustment a;
    a.present = true;
    a.scale = scale;
    site->setHorizontalAdjustment(a);
    return site;
}

// The definition and the name must each be unique, and each clash has its own code. With North at
// 1.0001 stored, another name at 1.0001 is the same site again, while North at 1.0002 is a
// different site under a taken name.
TEST(WorkAreaDatabase, SitesAreAddedComparedAndSaved)
{
    std::string path = copyOfSeededDatabase("sites.db");
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(path), kOk);
    EXPECT_EQ(db.addRecord(siteOn(db, "North", 1.0001)), kOk);
    EXPECT_EQ(db.addRecord(siteOn(db, "Other name", 1.0001)), kSiteExists);  // same definition
    EXPECT_EQ(db.addRecord(siteOn(db, "North", 1.0002)), kSiteNameClash);
    EXPECT_EQ(db.addRecord(db.findZone("UTM North (WGS 84)", "Zone 32N").value), kWrongType);
    // One site is left after four attempts, so the three refusals changed nothing.
    ASSERT_EQ(db.sites()->count(), 1u);

    WorkAreaDatabase unsaved;
    ASSERT_EQ(unsaved.open(path), kOk);
    EXPECT_EQ(unsaved.sites()->count(), 0u);  // added sites stay in the object until saved

    // Saves first over the file it was opened from and then to a new one. Both must open as
    // complete databases with the one site in them.
    ASSERT_EQ(db.saveTo(db.path()), kOk);
    std::string elsewhere = (testFolder() / "sites-copy.db").string();
    ASSERT_EQ(db.saveTo(elsewhere), kOk);
    for (const std::string& p : {path, elsewhere}) {
        WorkAreaDatabase reopened;
        ASSERT_EQ(reopened.open(p), kOk);
        ASSERT_EQ(reopened.sites()->count(), 1u) << p;
        auto site = reopened.sites()->item(0);
        ASSERT_TRUE(site.ok());
        EXPECT_EQ(site.value->name(), "North");
        // The names differ on purpose: equality covers the definition only, and the name has been
        // checked on its own above.
        EXPECT_TRUE(site.value->isEqual(*siteOn(db, "any", 1.0001)).value);
        // With one site the valid index is 0, so 1 is the first past the end and gives an error
        // code.
        EXPECT_EQ(reopened.sites()->item(1).code, kNoSuchEntry);
    }
}

TEST(WorkAreaDatabase, OpenRefusesWhatIsNotADatabaseOfOurLayout)
{
    WorkAreaDatabase db;
    EXPECT_EQ(db.open((testFolder() / "missing.db").string()), kFileNotFound);
    std::string other = (testFolder() / "layout3.db").string();
    {
        // The connection lives in a block of its own, so the file is closed before the database
        // class tries to open it.
        SqliteConnection c;
        ASSERT_TRUE(c.open(other, true, true));
        ASSERT_TRUE(c.exec("CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT); INSERT INTO meta VALUES('layout','3')"));
    }
    EXPECT_EQ(db.open(other), kUnsupportedFileVersion);
    // The message has to state the layout found, so that a user can tell a newer file from a
    // damaged one.
    EXPECT_NE(db.lastError().find("layout 3"), std::string::npos);
    EXPECT_FALSE(DatabaseSeeder::needsSeeding(other));  // a newer layout is never overwritten
    // After a failed open there is no site collection, so callers must check the result before
    // using it.
    EXPECT_EQ(db.sites(), nullptr);
}

// An empty file, or a database of the layout before, is to be seeded again (the registry does so
// before it hands out the path); its sites stay.
TEST(CsdRegistry, AnEmptyOrOlderDatabaseIsSeededAgain)
{
    const std::string empty = (testFolder() / "empty.db").string();
    { std::ofstream touch(empty); }
    const std::string older = (testFolder() / "older.db").string();
    {
        SqliteConnection c;
        ASSERT_TRUE(c.open(older, true, true));
        // Just enough of layout 1 to be recognised and to hold something worth keeping: the layout
        // entry and one site. There is no zone table at all, so the seeding has to create it.
        ASSERT_TRUE(c.exec("CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT); INSERT INTO meta VALUES('layout','1');"
                           "CREATE TABLE sites(id INTEGER PRIMARY KEY, name TEXT UNIQUE, short_name TEXT, csib BLOB);"
                           "INSERT INTO sites(name, short_name, csib) VALUES('Kept', 'K', x'00')"));
    }
    const std::string foreign = (testFolder() / "foreign.db").string();
    { std::ofstream(foreign) << "not a database"; }
    EXPECT_FALSE(DatabaseSeeder::needsSeeding(foreign));  // refused when opened, never overwritten
    DatabaseSeeder::Options few;
    // Limits the seeding to a single system, which is why exactly one zone is expected in its
    // group afterwards.
    few.onlyCodes = {32633};
    for (const std::string& path : {empty, older}) {
        // Checked before and after: the file must first count as outdated and then as current, or
        // a registry would seed it again on each use.
        ASSERT_TRUE(DatabaseSeeder::needsSeeding(path)) << path;
        ASSERT_TRUE(DatabaseSeeder::createSeeded(path, few).ok) << path;
        EXPECT_FALSE(DatabaseSeeder::needsSeeding(path)) << path;
        WorkAreaDatabase db;
        ASSERT_EQ(db.open(path), kOk) << path;
        EXPECT_EQ(db.zones("UTM North (WGS 84)").size(), 1u) << path;
    }
    SqliteConnection c;
    ASSERT_TRUE(c.open(older, false, false));
    // The name is read with plain SQL, so the check does not depend on the one-byte csib being a
    // readable block.
    SqliteStatement kept(c.get(), "SELECT name FROM sites");
    ASSERT_TRUE(kept.step());
    EXPECT_EQ(kept.text(0), "Kept");
}

// A seeding killed on the way leaves its file and SQLite's journal of it; the registry removes them
// before it hands out the path, but not those of a seeding that still runs (it holds their lock).
TEST(CsdRegistry, LeftoversOfAnInterruptedSeedingAreRemoved)
{
    // A complete database, so the registry has no need to seed and only the removal of leftovers
    // is at work.
    const std::string path = copyOfSeededDatabase("leftovers.db");
    const std::string killed = path + ".seeding-1234";
    const std::string running = path + ".seeding-5678";
    for (const std::string& file : {killed, killed + "-journal", running, running + "-journal", path + ".seeding.log"})
        std::ofstream(file) << "half";
    // The lock belongs to this open file description, so another open of the same file meets it
    // even within the same process. That lets the test stand in for a seeding that still runs.
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // Asks for the lock without waiting, so the test fails at once if it cannot be had and does
    // not hang.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    InMemorySettingsStore settings;
    setting::kCoordinateSystemDatabase.setValue(settings, path);
    CsdRegistry registry(settings);
    EXPECT_EQ(registry.currentDatabasePath().code, kOk);
    namespace fs = std::filesystem;
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(killed + "-journal"));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(running + "-journal"));
    EXPECT_TRUE(fs::exists(path + ".seeding.log"));  // the log of the last seeding is no leftover

    ::close(held);
    // Closing the descriptor released the lock, so the file and its journal now count as leftovers
    // and make up the 2. The log and the database itself are neither removed nor counted.
    EXPECT_EQ(DatabaseSeeder::removeLeftovers(path), 2);
    EXPECT_FALSE(fs::exists(running));
    EXPECT_TRUE(fs::exists(path));
}

// First use copies the shipped database and its log; a database in use is never replaced.
TEST(CsdRegistry, FirstUseCopiesTheShippedDatabase)
{
    InMemorySettingsStore settings;
    CsdRegistry registry(settings);
    const std::string path = (testFolder() / "first" / "coordsys.db").string();
    setting::kCoordinateSystemDatabase.setValue(settings, path);
    ASSERT_FALSE(CsdRegistry::shippedDatabase().empty());
    // The log is the user's state, not data beside the database.
    const auto state = testFolder() / "first" / "state";
    const char* oldState = std::getenv("XDG_STATE_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // run.
    const std::string savedState = oldState ? oldState : "";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    // The variable is needed only for this call and the next. It is put back before the first
    // fatal check, which would leave the test early and hand the changed environment to the tests
    // after it.
    auto current = registry.currentDatabasePath();
    const std::string logPath = DatabaseSeeder::logPathFor(path);
    // An unset variable and an empty one are different states, so the original pointer decides
    // which of them is restored.
    if (oldState)
        ::setenv("XDG_STATE_HOME", savedState.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(current.code, kOk);
    // Equal size indicates that the file was copied; a fresh seeding would hardly produce the same
    // number of bytes.
    EXPECT_EQ(std::filesystem::file_size(path), std::filesystem::file_size(CsdRegistry::shippedDatabase()));
    EXPECT_EQ(logPath, (state / "Rigwell" / "coordsys.db.seeding.log").string());
    EXPECT_TRUE(std::filesystem::exists(logPath));
    EXPECT_FALSE(std::filesystem::exists(path + ".seeding.log"));
    // The name with .part must be gone once the path is handed out, and only the finished file may
    // remain under the final name.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    WorkAreaDatabase db;
    ASSERT_EQ(db.open(path), kOk);
    EXPECT_EQ(db.zones("UTM North (WGS 84)").size(), 60u);

    // A site added is kept by the next use.
    {
        // Stands for a user's change to the database. The connection closes at the end of the
        // block, before the registry is asked again.
        SqliteConnection c;
        ASSERT_TRUE(c.open(path, true, false));
        ASSERT_TRUE(c.exec("INSERT INTO sites(name, short_name, csib) VALUES('Kept', 'K', x'00')"));
    }
    // Now the file exists, so the same call must leave it alone. Copying again would lose the
    // added site, which the query below would show.
    ASSERT_EQ(registry.currentDatabasePath().code, kOk);
    SqliteConnection c;
    ASSERT_TRUE(c.open(path, false, false));
    SqliteStatement kept(c.get(), "SELECT name FROM sites");
    ASSERT_TRUE(kept.step());
    EXPECT_EQ(kept.text(0), "Kept");
}

TEST(CsdRegistry, PathsComeFromSettingsWithDefaultsInTheDataFolder)
{
    InMemorySettingsStore settings;
    CsdRegistry registry(settings);
    // Asked before any setting is made, so this is the default; the same registry object must
    // return the new folder once it is set.
    EXPECT_EQ(registry.geoidGridFolder(), CsdRegistry::userDataFolder() + "/geoids");
    std::string path = copyOfSeededDatabase("current.db");
    setting::kCoordinateSystemDatabase.setValue(settings, path);
    setting::kGeoidFolder.setValue(settings, "/srv/geoids");
    auto current = registry.currentDatabasePath();
    EXPECT_EQ(current.code, kOk);
    // The file is complete and current, so the path comes back exactly as it was set.
    EXPECT_EQ(current.value, path);
    EXPECT_EQ(registry.geoidGridFolder(), "/srv/geoids");
}

}  // namespace
}  // namespace rigwell::cs
