#include "cscomponents/proj/CsdRegistry.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/proj/DatabaseSeeder.h"
#include "base/SettingsEntries.h"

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
    std::string path = setting::kCoordinateSystemDatabase.value(settings_);
    if (path.empty())
        path = userDataFolder() + "/" + kDatabaseFileName;
    std::error_code error;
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
    std::string folder = setting::kGeoidFolder.value(settings_);
    return folder.empty() ? userDataFolder() + "/geoids" : folder;
}

}  // namespace rigwell::cs
