// The parts of seeding that need no PROJ: whether a database must be seeded, the outcome's
// summary, where a log goes and the removal of what interrupted seedings left behind. The component library uses them without loading PROJ.
#include "cscomponents/proj/DatabaseSchema.h"
#include "cscomponents/proj/DatabaseSeeder.h"
#include "cscomponents/proj/SqliteConnection.h"
#include "cscomponents/proj/SqliteStatement.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rigwell::cs {

namespace {

// Whether a seeding still holds the lock on this file (a file that cannot be opened is not ours to take).
bool seedingRuns(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno != ENOENT;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

}  // namespace

int DatabaseSeeder::removeLeftovers(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + kSeedingMark;
    std::error_code error;
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(error) && !entry.is_symlink(error))
            found.push_back(entry.path());
    }
    int removed = 0;
    for (const auto& file : found) {
        // The seeding's own file decides for its journals too.
        std::string own = file.string();
        for (const char* companion : kSqliteCompanions) {
            const std::string suffix = companion;
            if (own.size() > suffix.size() && own.compare(own.size() - suffix.size(), suffix.size(), suffix) == 0) {
                own.resize(own.size() - suffix.size());
                break;
            }
        }
        if (seedingRuns(own))
            continue;
        if (fs::remove(file, error))
            ++removed;
    }
    return removed;
}


std::string DatabaseSeeder::Outcome::summary() const
{
    std::ostringstream s;
    s << "seeded: " << zonesAdded << " zones";
    if (zonesKept)
        s << " (" << zonesKept << " kept from before)";
    s << '\n';
    if (zonesWithVariants)
        s << "  " << zonesWithVariants << " zones also seeded as " << areaVariants << " area variants\n";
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
