// rigwell-cli paths: where the programs find the files they ship with, to check an installation.
#include "platform/InstallLayout.h"
#include "shell/cli/CliCommand.h"

#include <ostream>

namespace rigwell::cli {
namespace {

// Only the help folder decides the status; a missing icon or antenna catalogue is printed as "(not
// found)" and still gives 0.
int paths(const std::vector<std::string>& args, CliStreams& io)
{
    if (!args.empty()) {
        io.err << "usage: rigwell-cli paths\n";
        return 1;
    }
    // An empty path means that the item was not located.
    auto line = [&io](const char* what, const std::string& path) {
        io.out << what << ": " << (path.empty() ? std::string("(not found)") : path) << '\n';
    };
    // Kept because the exit status must rest on the same answer that was printed.
    const std::string help = InstallLayout::helpFolder();
    line("help pages", help);
    line("icon", InstallLayout::iconFile());
    line("antenna catalogue", InstallLayout::antennaCatalogue());
    io.out.flush();
    return help.empty() ? 1 : 0;
}

const CliRegistration registration(
    {"paths", "paths    show where the help pages, the icon and the antenna catalogue are found (status 1 without help pages)", paths});

}  // namespace
}  // namespace rigwell::cli
