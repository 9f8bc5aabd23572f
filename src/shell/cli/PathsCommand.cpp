// rigwell-cli paths: where the programs find the files they ship with, to check an installation.
#include "platform/InstallLayout.h"
#include "shell/cli/CliCommand.h"

#include <ostream>

namespace rigwell::cli {
namespace {

int paths(const ParsedArguments&, CliStreams& io)
{
    // A lookup that finds nothing gives an empty path, which is printed as "(not found)", so all
    // three lines appear whatever is installed.
    auto line = [&io](const char* what, const std::string& path) {
        io.out << what << ": " << (path.empty() ? std::string("(not found)") : path) << '\n';
    };
    const std::string help = InstallLayout::helpFolder();
    line("help pages", help);
    line("icon", InstallLayout::iconFile());
    line("antenna catalogue", InstallLayout::antennaCatalogue());
    // The help folder alone decides the status: with help found but the icon missing, the icon
    // line reads "(not found)" and the result is still 0.
    return help.empty() ? 1 : 0;
}

const CliRegistration registration({"paths", "",
                                    "Show where the help pages, the icon and the antenna catalogue are found; the exit status "
                                    "is 1 without help pages, so that an installation can be checked.",
                                    {}, 0, 0, paths});

}  // namespace
}  // namespace rigwell::cli
