#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"

#include <cstddef>
#include <functional>
#include <string>

namespace rigwell::cs {

// Where the coordinate system files live: settings "Coordinate Systems"/"Database" and
// "Coordinate Systems"/"Geoid Folder", by default in the user's data folder.
class ICsdRegistry : public IComponent {
public:
    // The current database; prepared on first use (copied from the seeded database the package
    // ships, else created and seeded from the EPSG data).
    virtual CsResult<std::string> currentDatabasePath() = 0;
    // Whether currentDatabasePath has to prepare the database before it can answer.
    virtual bool needsPreparing() = 0;
    // Told how far a preparation has come: done of total steps (a total of 0: not known).
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    virtual void setProgress(Progress progress) = 0;
    virtual std::string geoidGridFolder() const = 0;
};

}  // namespace rigwell::cs
