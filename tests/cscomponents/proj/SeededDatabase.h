#pragma once

#include "cscomponents/proj/DatabaseSeeder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace rigwell::cs::test {

// A folder of its own for this test run, removed at exit.
inline const std::filesystem::path& testFolder()
{
    static const struct Folder {
        std::filesystem::path path;
        Folder()
        {
            path = std::filesystem::temp_directory_path() /
                   ("rigwell-cs-" + std::to_string(std::random_device{}()));
            std::filesystem::create_directories(path);
        }
        ~Folder()
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    } folder;
    return folder.path;
}

// The database seeded from PROJ's EPSG data. ctest seeds it once per run (the fixture test
// SeededDatabase.IsFresh); a test run by hand seeds it when it is missing. Tests copy it before
// they change it.
inline std::string seededDatabasePath() { return std::string(RIGWELL_CS_TEST_DATA) + "/seeded.db"; }

inline const std::string& seededDatabase()
{
    static const std::string path = [] {
        std::string p = seededDatabasePath();
        if (!std::filesystem::exists(p)) {
            auto outcome = DatabaseSeeder::createSeeded(p);
            EXPECT_TRUE(outcome.ok) << outcome.error;
        }
        return p;
    }();
    return path;
}

inline std::string copyOfSeededDatabase(const std::string& name)
{
    auto target = testFolder() / name;
    std::filesystem::copy_file(seededDatabase(), target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

}  // namespace rigwell::cs::test
