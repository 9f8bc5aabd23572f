#pragma once

#include <sqlite3.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rigwell::cs {

// Fills a coordinate system database from PROJ's EPSG data: every projected CRS whose method is
// one of our projection kinds, with the three- or seven-parameter shift to WGS 84 that best covers
// the zone's area, checked against PROJ at the zone's centre; a zone is seeded again, with the
// area's own operation, for each area within its region whose operation it cannot stand for.
// Seeding again adds nothing that is there already.
class DatabaseSeeder {
public:
    struct Options {
        std::set<int> onlyCodes;  // empty: every projected CRS
        // Lets a test spoil a zone's shift before the check at seeding sees it.
        std::function<void(int code, std::array<double, 7>& shift)> alterShift;
        // Where createSeeded writes its log; empty: logPathFor(the database).
        std::string logPath;
    };

    struct Outcome {
        bool ok = false;
        int zonesAdded = 0;
        int zonesKept = 0;                       // seeded before
        int zonesWithVariants = 0;               // of those added, the zones seeded for areas too
        int areaVariants = 0;                    // the zones added for those areas
        std::map<std::string, int> leftOut;      // by reason
        std::vector<std::string> log;            // corrected shifts and zones left out, one line each
        std::string logPath;                     // where createSeeded wrote the log; empty if nowhere
        std::string error;

        // The seeded and left-out counts by reason, one per line.
        std::string summary() const;
    };

    static Outcome seed(sqlite3* db, const Options& options = {});

    // Creates a seeded database at the path (a new file renamed into place when complete). The
    // sites of a database already at the path are carried over. The log goes to options.logPath, by
    // default logPathFor(path).
    static Outcome createSeeded(const std::string& path, const Options& options = {});

    // True for a file that must be seeded again before it is opened: an empty file, an SQLite file
    // without our tables, or a database of an older layout.
    static bool needsSeeding(const std::string& path);

    // Removes what seedings of the database at the path left behind when they were interrupted:
    // their files PATH.seeding-N and SQLite's journals of them. A seeding that still runs holds a
    // lock on its file, and its files are left alone. Returns the number of files removed.
    // A seeding's own file beside the database is PATH + kSeedingMark + a number; SQLite puts its
    // journals beside that file under these endings.
    static constexpr const char* kSeedingMark = ".seeding-";
    static constexpr const char* kSqliteCompanions[] = {"-journal", "-wal", "-shm"};
    static int removeLeftovers(const std::string& path);

    // The log of a user's database is state, not data: $XDG_STATE_HOME/Rigwell (by default
    // ~/.local/state/Rigwell)/NAME.seeding.log, NAME the database's file name; empty without a
    // home folder.
    static std::string logPathFor(const std::string& databasePath);
};

}  // namespace rigwell::cs
