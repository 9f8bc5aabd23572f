#pragma once

#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/CoordinateTransformer.h"
#include "cscomponents/proj/DatabaseSeeder.h"
#include "cscomponents/proj/WorkAreaDatabase.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <numbers>
#include <optional>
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

// The seeded zone of an EPSG code; nullptr when it is not seeded.
inline RecordPtr seededZoneOfCode(const WorkAreaDatabase& db, int code)
{
    for (const auto& entry : db.searchZones(std::to_string(code), 1))
        if (entry.code == code)
            return db.findZone(entry.group, entry.name).value;
    return nullptr;
}

// Northing, easting and height of a point (degrees, on the record's datum or, with kind 3, on
// WGS 84) through the record; nothing when it cannot be projected.
inline std::optional<std::array<double, 3>> gridPoint(const IRecord& record, std::int32_t fromKind, double latitude,
                                                      double longitude)
{
    CoordinateTransformer transformer("");
    constexpr double toRadians = std::numbers::pi / 180.0;
    std::array<double, 3> point{latitude * toRadians, longitude * toRadians, 0.0};
    std::int32_t status = -1;
    if (transformer.bind(record) != kOk || transformer.convert(fromKind, kGridCoordinates, point, status) != kOk ||
        status != ICoordinateTransformer::kStatusOk)
        return std::nullopt;
    return point;
}

}  // namespace rigwell::cs::test
