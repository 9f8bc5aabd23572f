#pragma once

#include "cscomponents/IComponentFactory.h"

#include <memory>
#include <string>

namespace rigwell {
class SettingsStore;
}

namespace rigwell::cs {

// The coordinate system component library (librigwell-cs.so, on PROJ and SQLite) as the programs see
// it once they have opened it: its component factory and the one service that is no component. The
// programs open it only when a coordinate system is first needed, so the other roads never load PROJ
// or SQLite. What it makes must not outlive it; it stays loaded until the program ends.
class IComponentLibrary {
public:
    // What seeding a database gave: on success the seeded and left-out counts, one per line.
    struct Seeding {
        bool ok = false;
        std::string summary;
        std::string error;
        std::string logPath;  // the seeding log; empty when none could be written
    };

    // The component factory on the settings, which must outlive it.
    virtual std::unique_ptr<IComponentFactory> makeFactory(const SettingsStore& settings) = 0;
    // A database seeded from PROJ's data at the path (its log in the user's state folder, logPath).
    virtual Seeding createSeededDatabase(const std::string& path) = 0;

protected:
    ~IComponentLibrary() = default;
};

}  // namespace rigwell::cs

extern "C" {
// The library's one entry point: the library object, which lives as long as the library.
using RigwellComponentLibraryEntry = rigwell::cs::IComponentLibrary* (*)();
}

#define RIGWELL_CS_LIBRARY_FILE "librigwell-cs.so"
#define RIGWELL_CS_LIBRARY_ENTRY "rigwell_cs_library"
