#include "cscomponents/proj/CsdRegistry.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/proj/DatabaseSeeder.h"
#include "cscomponents/proj/ProjComponents.h"
#include "base/SettingsEntries.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#ifndef RIGWELL_DATA_FROM_HELPER
#define RIGWELL_DATA_FROM_HELPER "../../share"
#endif

namespace rigwell::cs {

std::string CsdRegistry::userDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over, and HOME is tried next.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/Rigwell";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/Rigwell";
}

namespace {

namespace fs = std::filesystem;

// Copies the file to `to` through a file beside it renamed into place, so that a stopped copy
// leaves no half database.
bool copyInPlace(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    // A name of this process's own, so that two programs copying at once never rename each
    // other's half-written copy into place.
    const fs::path part = to.string() + ".part-" + std::to_string(getpid());
    bool ok = fs::copy_file(from, part, fs::copy_options::overwrite_existing, error);
    if (ok)
        fs::rename(part, to, error);
    if (!ok || error) {
        fs::remove(part, error);
        return false;
    }
    return true;
}

// This library's own file, wherever it is loaded from.
fs::path libraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&copyInPlace), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    fs::path file = fs::canonical(info.dli_fname, error);
    return error ? fs::path() : file.parent_path();
}

}  // namespace

std::string CsdRegistry::shippedDatabase()
{
    const fs::path folder = libraryFolder();
    if (folder.empty())
        return {};
    // Beside the programs in the build tree; share/rigwell/coordsys of an installed tree, from
    // <libdir>/rigwell where the library is installed.
    std::error_code error;
    for (const fs::path& candidate : {folder / "coordsys" / "seeded.db",
                                      folder / RIGWELL_DATA_FROM_HELPER / "rigwell" / "coordsys" / "seeded.db"})
        if (fs::is_regular_file(candidate, error) && fs::file_size(candidate, error) > 0)
            return candidate.lexically_normal().string();
    return {};
}

CsResult<std::string> CsdRegistry::currentDatabasePath()
{
    std::string path = setting::kCoordinateSystemDatabase.value(settings_);
    if (path.empty())
        path = userDataFolder() + "/" + kDatabaseFileName;
    std::error_code error;
    // A seeding that was interrupted (the program killed on first use) leaves its half-made file.
    DatabaseSeeder::removeLeftovers(path);
    // First use takes the shipped seeded database, when there is one (a missing or empty file has no
    // sites to keep), and its seeding log.
    const bool missing = !fs::exists(path, error);
    if (missing || (fs::is_regular_file(path, error) && fs::file_size(path, error) == 0)) {
        const std::string shipped = shippedDatabase();
        if (!shipped.empty() && copyInPlace(shipped, path)) {
            if (const std::string log = DatabaseSeeder::logPathFor(path); !log.empty()) {
                std::filesystem::create_directories(std::filesystem::path(log).parent_path(), error);
                copyInPlace(shipped + ".seeding.log", log);
            }
            return {kOk, path};
        }
    }
    // An empty file or a database of an older layout is seeded again, keeping its sites.
    if (missing || DatabaseSeeder::needsSeeding(path)) {
        ProjComponents* proj = projComponents();
        if (!proj || !proj->createSeeded(path).ok)
            return {kFail, path};
    }
    return {kOk, path};
}

std::string CsdRegistry::geoidGridFolder() const
{
    std::string folder = setting::kGeoidFolder.value(settings_);
    return folder.empty() ? userDataFolder() + "/geoids" : folder;
}

}  // namespace rigwell::cs
