// Seeds the coordinate system database that the package ships (OUT.db and OUT.db.seeding.log), so
// that a user's first use copies it instead of seeding. Seeding checks every zone's shift against
// PROJ; a seeding that fails fails the build.
#include "cscomponents/proj/DatabaseSeeder.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: rigwell-seed-database OUT.db\n");
        return 2;
    }
    const std::string path = argv[1];
    std::error_code ignored;
    std::filesystem::remove(path, ignored);  // a fresh database, never the sites of an old one
    // The log of the shipped database is shipped beside it.
    rigwell::cs::DatabaseSeeder::Options options;
    options.logPath = path + ".seeding.log";
    auto outcome = rigwell::cs::DatabaseSeeder::createSeeded(path, options);
    if (!outcome.ok) {
        std::fprintf(stderr, "rigwell-seed-database: %s\n", outcome.error.c_str());
        return 1;
    }
    return 0;  // the counts are in the log beside the database
}
