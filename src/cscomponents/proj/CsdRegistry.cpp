#include "cscomponents/proj/CsdRegistry.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/proj/DatabaseSeeder.h"

#include <cstdlib>
#include <filesystem>

namespace rigwell::cs {

std::string CsdRegistry::userDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/Rigwell";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/Rigwell";
}

CsResult<std::string> CsdRegistry::currentDatabasePath()
{
    std::string path = settings_.string(kSection, kDatabaseValue);
    if (path.empty())
        path = userDataFolder() + "/" + kDatabaseFileName;
    std::error_code error;
    // A seeding that was interrupted (the program killed on first use) leaves its half-made file.
    DatabaseSeeder::removeLeftovers(path);
    // An empty file or a database of an older layout is seeded again, keeping its sites.
    if (!std::filesystem::exists(path, error) || DatabaseSeeder::needsSeeding(path)) {
        auto seeded = DatabaseSeeder::createSeeded(path);
        if (!seeded.ok)
            return {kFail, path};
    }
    return {kOk, path};
}

std::string CsdRegistry::geoidGridFolder() const
{
    std::string folder = settings_.string(kSection, kGeoidFolderValue);
    return folder.empty() ? userDataFolder() + "/geoids" : folder;
}

}  // namespace rigwell::cs
