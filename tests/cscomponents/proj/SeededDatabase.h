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

// The database seeded from PROJ's EPSG data: the one the build seeds once and the package ships
// (rigwell-seeded-database). Tests copy it before they change it; only the tests of seeding seed.
inline std::string seededDatabasePath() { return RIGWELL_SEEDED_DATABASE; }

inline const std::string& seededDatabase()
{
    static const std::string path = [] {
        std::string p = seededDatabasePath();
        EXPECT_TRUE(std::filesystem::exists(p)) << p << " is built with the programs";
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
