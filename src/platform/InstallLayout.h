#pragma once

#include <string>

namespace rigwell {

// Where the programs find the files they ship with, relative to their own folder: beside the
// program in the build tree, or in the data folder of an installed tree (bin/../share/rigwell with
// the usual layout), wherever that tree was installed.
struct InstallLayout {
    // The folder holding the help pages (its index.html); "" when there is none.
    static std::string helpFolder();
    // The program's icon, rigwell.svg; "" when there is none.
    static std::string iconFile();
    // The antenna catalogue file; "" when there is none.
    static std::string antennaCatalogue();
};

}  // namespace rigwell
