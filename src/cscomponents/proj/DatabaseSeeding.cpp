// The parts of seeding that need no PROJ: whether a database must be seeded, the outcome's
// summary and where a log goes. The component library uses them without loading PROJ.
#include "cscomponents/proj/DatabaseSchema.h"
#include "cscomponents/proj/DatabaseSeeder.h"
#include "cscomponents/proj/SqliteConnection.h"
#include "cscomponents/proj/SqliteStatement.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace rigwell::cs {

std::string DatabaseSeeder::Outcome::summary() const
{
    std::ostringstream s;
    s << "seeded: " << zonesAdded << " zones";
    if (zonesKept)
        s << " (" << zonesKept << " kept from before)";
    s << '\n';
    int total = 0;
    for (const auto& [reason, count] : leftOut)
        total += count;
    s << "left out: " << total << '\n';
    for (const auto& [reason, count] : leftOut)
        s << "  " << reason << ": " << count << '\n';
    const int zones = zonesAdded + zonesKept;
    if (zones + total > 0) {
        char line[128];
        std::snprintf(line, sizeof line, "coverage: %d of %d non-deprecated EPSG projected systems (%.1f %%)\n", zones,
                      zones + total, 100.0 * zones / (zones + total));
        s << line;
    }
    return s.str();
}

bool DatabaseSeeder::needsSeeding(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    if (std::filesystem::file_size(path, error) == 0 && !error)
        return true;
    SqliteConnection db;
    if (!db.open(path, false, false))
        return false;
    SqliteStatement tables(db.get(), "SELECT count(*) FROM sqlite_master");
    if (!tables.valid() || !tables.step())
        return false;  // not an SQLite file: refused when opened, never overwritten
    if (tables.integer(0) == 0)
        return true;
    SqliteStatement layout(db.get(), "SELECT value FROM meta WHERE key = 'layout'");
    if (!layout.valid() || !layout.step())
        return false;
    int version = std::atoi(layout.text(0).c_str());
    return version >= 1 && version < DatabaseSchema::kLayoutVersion;
}

namespace {

// $XDG_STATE_HOME/Rigwell, else ~/.local/state/Rigwell; nothing without a home folder.
std::filesystem::path seedingLogFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/')
        return std::filesystem::path(state) / "Rigwell";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / ".local/state/Rigwell";
    return {};
}

}  // namespace

std::string DatabaseSeeder::logPathFor(const std::string& databasePath)
{
    const std::filesystem::path folder = seedingLogFolder();
    if (folder.empty())
        return {};
    return (folder / (std::filesystem::path(databasePath).filename().string() + ".seeding.log")).string();
}

}  // namespace rigwell::cs
