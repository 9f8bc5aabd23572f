#pragma once

#include "CoordSysFixtures.h"
#include "coordsys/CoordinateSettings.h"
#include "coordsys/CoordinateSystemPage.h"
#include "coordsys/CoordinateSystemServices.h"
#include "coordsys/DcSites.h"
#include "cscomponents/proj/CsdRegistry.h"
#include "cscomponents/proj/SqliteConnection.h"
#include "base/SettingsEntries.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace rigwell::test {

// A folder of this test program's run, removed at exit.
inline const std::filesystem::path& pageTestFolder()
{
    static const struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("rigwell-cspage-" + std::to_string(std::random_device{}()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder()
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    } folder;
    return folder.path;
}

// A database of a few zones (UTM 32N and 33N, Lambert-93, S-JTSK / Krovak East North and its
// variants for Czechia and Slovakia): the database the build seeded, cut down
// to them once per test program; each test takes a copy.
inline std::string smallDatabase(const std::string& name)
{
    static const std::string seeded = [] {
        const std::string path = (pageTestFolder() / "small.db").string();
        const std::string shipped = cs::CsdRegistry::shippedDatabase();
        EXPECT_FALSE(shipped.empty()) << "the seeded database is built with the programs";
        std::filesystem::copy_file(shipped, path, std::filesystem::copy_options::overwrite_existing);
        cs::SqliteConnection db;
        EXPECT_TRUE(db.open(path, true, false));
        EXPECT_TRUE(db.exec("DELETE FROM zones WHERE code NOT IN (32632, 32633, 2154, 5514);"
                            "DELETE FROM zone_parameters WHERE zone_id NOT IN (SELECT id FROM zones);"
                            "DELETE FROM zone_groups WHERE id NOT IN (SELECT group_id FROM zones);"
                            "DELETE FROM datums WHERE id NOT IN (SELECT datum_id FROM zones WHERE datum_id IS NOT NULL);"
                            "DELETE FROM ellipsoids WHERE id NOT IN (SELECT ellipsoid_id FROM datums);"));
        return path;
    }();
    const auto copy = pageTestFolder() / name;
    std::filesystem::copy_file(seeded, copy, std::filesystem::copy_options::overwrite_existing);
    return copy.string();
}

inline std::string exampleDc(const std::string& name) { return std::string(RIGWELL_SOURCE_DIR) + "/examples/dc/" + name; }

// A copy of an example DC file under another name and folder.
inline std::string dcCopy(const std::string& example, const std::string& relativePath)
{
    const auto target = pageTestFolder() / relativePath;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(exampleDc(example), target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

// A selection wizard that does what the test says: choose a zone, or give up.
class ScriptedSelectionView : public cs::ICsSelectionView {
public:
    std::string group;
    std::string zone;  // empty: the user gives up
    int runs = 0;
    bool runWizard(cs::ICsSelect& model) override
    {
        ++runs;
        return !zone.empty() && cs::succeeded(model.choose(group, zone));
    }
};

// An editor window on a new file and the coordinate system pages on real components, with a
// database of their own and the geoid grid folder of the examples.
class CoordinateSystemPageFixture : public EditorFixture {
protected:
    CoordinateSystemPageFixture()
    {
        freshDatabase();
        setting::kGeoidFolder.setValue(components.settings, std::string(RIGWELL_SOURCE_DIR) + "/examples/dc");
        registry.setFactory(recordtype::kCoordinateSystem, CoordinateSystemPage::factory(services));
        registry.setFactory(recordtype::kOriginalCoordinateSystem, CoordinateSystemPage::factory(services));
        openNew(0);
    }

    // A database of the test's own, without saved sites.
    void freshDatabase()
    {
        static int made = 0;
        setting::kCoordinateSystemDatabase.setValue(components.settings, smallDatabase("page" + std::to_string(++made) + ".db"));
    }

    std::unique_ptr<CoordinateSystemPage> makePage(RecordType type = recordtype::kCoordinateSystem)
    {
        auto made = registry.make(type, *window);
        std::unique_ptr<CoordinateSystemPage> page(dynamic_cast<CoordinateSystemPage*>(made.release()));
        page->create();
        return page;
    }

    // The sites of the current database, by name.
    std::vector<std::string> savedSites()
    {
        std::string failure;
        auto database = openCurrentDatabase(components, failure);
        std::vector<std::string> names;
        for (std::size_t i = 0; database && i < database->sites()->count(); ++i)
            names.push_back(database->sites()->item(i).value->name());
        return names;
    }

    // A CSIB of the record written into the file's record of the type.
    void putInFile(const cs::RecordPtr& record, double version, RecordType type = recordtype::kCoordinateSystem)
    {
        CoordSys system(components, dialogs);
        ASSERT_TRUE(system.attachRecord(unopenedDatabase(), record));
        std::vector<std::uint8_t> block;
        ASSERT_TRUE(system.GetCSIBBlob(version, block)) << system.errorText();
        file.setPresence(type, 0, true);
        ASSERT_TRUE(file.writeCoordinateSystem(
            type, ApplicationFile::makeCoordinateSystemHeader(type, static_cast<std::uint16_t>(block.size())), block));
    }

    TestFactory components;
    CoordinateSettings csSettings;
    std::shared_ptr<ScriptedSelectionView> view = std::make_shared<ScriptedSelectionView>();
    CoordinateSystemServices services{components, csSettings, disk, nullptr, view};
};

}  // namespace rigwell::test
