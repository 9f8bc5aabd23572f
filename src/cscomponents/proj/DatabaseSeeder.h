#pragma once

#include <sqlite3.h>

#include <string>

namespace rigwell::cs {

// Fills a coordinate system database from PROJ's EPSG data: every projected CRS in metres whose
// method is one of our projection kinds and whose datum has a WGS 84-compatible, three- or
// seven-parameter form, grouped by UTM hemisphere and datum, else by the country of its area of use.
// Seeding again adds nothing that is there already.
class DatabaseSeeder {
public:
    struct Outcome {
        bool ok = false;
        int zonesAdded = 0;
        std::string error;
    };

    static Outcome seed(sqlite3* db);

    // Creates a seeded database at the path (a new file renamed into place when complete).
    static Outcome createSeeded(const std::string& path);
};

}  // namespace rigwell::cs
