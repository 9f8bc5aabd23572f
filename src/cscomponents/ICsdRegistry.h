#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"

#include <string>

namespace rigwell::cs {

// Where the coordinate system files live: settings "Coordinate Systems"/"Database" and
// "Coordinate Systems"/"Geoid Folder", by default in the user's data folder.
class ICsdRegistry : public IComponent {
public:
    // The current database; created and seeded from the EPSG data on first use.
    virtual CsResult<std::string> currentDatabasePath() = 0;
    virtual std::string geoidGridFolder() const = 0;
};

}  // namespace rigwell::cs
