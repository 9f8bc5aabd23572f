/*
 * Finds shipped files by testing a fixed list of places, all derived from the folder of the
 * running program. Each lookup tries the program's own folder first, then the share folder as seen
 * from a program, then as seen from a helper, so one function serves both kinds of caller.
 */
#include "platform/InstallLayout.h"

#include "platform/DesktopTextViewer.h"

#include <filesystem>
#include <initializer_list>

#ifndef RIGWELL_DATA_FROM_BIN
// The build can define either path itself. An absolute path works too, because joining it to a
// folder with "/" discards the folder.
#define RIGWELL_DATA_FROM_BIN "../share"
#endif
#ifndef RIGWELL_DATA_FROM_HELPER
#define RIGWELL_DATA_FROM_HELPER "../../share"
#endif

namespace rigwell {

namespace {

namespace fs = std::filesystem;

// The share folder of an installed tree, from the program's folder (bin/ for the programs,
// <libdir>/rigwell for the helpers they run).
fs::path shareFolder()
{
    return fs::path(executableFolder()) / RIGWELL_DATA_FROM_BIN;
}

fs::path helperShareFolder()
{
    return fs::path(executableFolder()) / RIGWELL_DATA_FROM_HELPER;
}

// The first match wins, so the order of candidates is their priority. A place that cannot be
// examined counts as absent. The result is normalised by text alone: "/opt/bin/../share" becomes
// "/opt/share".
std::string firstExisting(std::initializer_list<fs::path> candidates)
{
    std::error_code ignored;
    for (const fs::path& p : candidates)
        if (fs::exists(p, ignored))
            return p.lexically_normal().string();
    return {};
}

}  // namespace

std::string InstallLayout::helpFolder()
{
    // Looks for the index page rather than the folder, so a help folder without one is passed
    // over.
    const std::string index = firstExisting({fs::path(executableFolder()) / "help" / "index.html",
                                             shareFolder() / "rigwell" / "help" / "index.html",
                                             helperShareFolder() / "rigwell" / "help" / "index.html"});
    return index.empty() ? index : fs::path(index).parent_path().string();
}

std::string InstallLayout::iconFile()
{
    return firstExisting({fs::path(executableFolder()) / "rigwell.svg",
                          shareFolder() / "icons" / "hicolor" / "scalable" / "apps" / "rigwell.svg",
                          helperShareFolder() / "icons" / "hicolor" / "scalable" / "apps" / "rigwell.svg"});
}

std::string InstallLayout::antennaCatalogue()
{
    return firstExisting({fs::path(executableFolder()) / "antenna" / "catalogue.txt",
                          shareFolder() / "rigwell" / "antenna" / "catalogue.txt",
                          helperShareFolder() / "rigwell" / "antenna" / "catalogue.txt"});
}

}  // namespace rigwell
