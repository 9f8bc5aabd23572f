/*
 * Checks the antenna library that is built from a catalogue and calibration files: listing groups
 * and antennas, looking up records, converting heights, choosing calibration sets and reporting
 * input it could not use. The fixture writes small input files to a temporary folder and loads the
 * library from them, while the tests on id limits and overflow build it directly in memory.
 * Lookups return 0 for success and hand results back through reference arguments. The chosen
 * calibration set is state inside the library, so the order of calls matters there.
 */
#include "AntennaFixtures.h"

#include "antennalib/files/AntexCalibrationFile.h"
#include "antennalib/files/CalibrationFileLibrary.h"
#include "antennalib/files/NgsCalibrationFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace rigwell {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::antexText;
using testing::kCatalogueText;
using testing::kNgsText;

class CalibrationFileLibraryTest : public ::testing::Test {
protected:
    CalibrationFileLibraryTest()
    {
        // The test's name is part of the folder's name, so tests running at the same time do not
        // overwrite or remove each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("rigwell-antennalib-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        write("catalogue.txt", kCatalogueText);
        write("ngs_abs.pcv", kNgsText);
        write("ours.atx", antexText());
    }
    ~CalibrationFileLibraryTest() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(folder / name) << text; }

    // The catalogue is always the fixture's own. Each entry of files is a plain path or SET=PATH,
    // and an empty list loads the catalogue without calibrations.
    std::unique_ptr<CalibrationFileLibrary> load(std::vector<std::string> files)
    {
        return CalibrationFileLibrary::load({path("catalogue.txt"), std::move(files)});
    }

    // The caller holds the position: state starts at 0, nextGroup moves it on, and the first
    // nonzero result ends the list.
    std::vector<std::string> groups(AntennaLibrary& library)
    {
        std::vector<std::string> names;
        std::string name;
        for (int state = 0; library.nextGroup(state, name) == 0;)
            names.push_back(name);
        return names;
    }

    // Gives each antenna as "name=id". An empty group name lists the antennas of all groups.
    std::vector<std::string> antennas(AntennaLibrary& library, const std::string& group)
    {
        std::vector<std::string> names;
        AntennaRecord a;
        for (int state = 0; library.nextAntenna(group, state, a) == 0;)
            names.push_back(a.name + "=" + std::to_string(a.typeId));
        return names;
    }

    std::filesystem::path folder;
};

TEST_F(CalibrationFileLibraryTest, GroupsAndAntennasFromCatalogueAndFiles)
{
    auto library = load({path("ngs_abs.pcv"), "Veradyn=" + path("ours.atx")});
    // The catalogue's groups in its order, then the other prefixes of the files.
    EXPECT_THAT(groups(*library), ElementsAre("Veradyn", "AER", "TRM"));
    auto all = antennas(*library, "");
    // Three Veradyn antennas, one AER and one TRM. The list goes group by group in the groups'
    // order, which is why a Veradyn antenna comes before the AER one.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_THAT(all[0], ::testing::StartsWith("VRDTEST1="));
    EXPECT_THAT(antennas(*library, "AER"), ElementsAre("AERAT2775_159=1001"));
    EXPECT_THAT(antennas(*library, "Veradyn"),
                ElementsAre(::testing::StartsWith("VRDTEST1="), "Veradyn H-series integrated antenna=97",
                            "Veradyn Q40 integrated antenna=121"));
    // An antenna the catalogue does not list gets an id of its own, the same on every load.
    auto trm = antennas(*library, "TRM");
    ASSERT_EQ(trm.size(), 1u);
    // Only the first digit of the generated id is checked here; the comparison with a second,
    // separate load below is what shows that the whole id is stable.
    EXPECT_THAT(trm[0], ::testing::StartsWith("TRM41249.00 TZGD=2"));
    EXPECT_EQ(antennas(*load({path("ngs_abs.pcv"), "Veradyn=" + path("ours.atx")}), "TRM"), trm);
}

TEST_F(CalibrationFileLibraryTest, RecordsPropertiesAndRinexNames)
{
    auto library = load({path("ngs_abs.pcv")});
    AntennaRecord a;
    // The type id is the input: fillAntennaRecord finds the antenna by it and fills in the rest,
    // and a group that does not contain the antenna makes it fail.
    a.typeId = 97;
    EXPECT_NE(library->fillAntennaRecord("AER", AntennaLibrary::kFillAll, a), 0);  // not its group
    ASSERT_EQ(library->fillAntennaRecord("Veradyn", AntennaLibrary::kFillAll, a), 0);
    EXPECT_EQ(a.methodCount(), 3);
    EXPECT_EQ(a.group, "Veradyn");

    std::string text;
    std::int32_t number = 0;
    ASSERT_EQ(library->antennaProperty(a, AntennaLibrary::kManufacturerName, text, number), 0);
    EXPECT_EQ(text, "Veradyn");
    ASSERT_EQ(library->antennaProperty(a, AntennaLibrary::kTypeId, text, number), 0);
    EXPECT_EQ(number, 97);
    // The RINEX names: the code, then once the full name with its radome.
    ASSERT_EQ(library->antennaProperty(a, AntennaLibrary::kRinexName, text, number), 0);
    EXPECT_EQ(text, "VRDH20INT");
    // Continues from the kRinexName request before it, so the two must be asked in this order. The
    // full name pads the code to 16 columns before the radome: 9 characters and 7 spaces here.
    ASSERT_EQ(library->antennaProperty(a, AntennaLibrary::kNextRinexName, text, number), 0);
    EXPECT_EQ(text, "VRDH20INT       NONE");
    EXPECT_NE(library->antennaProperty(a, AntennaLibrary::kNextRinexName, text, number), 0);

    AntennaRecord byName;
    ASSERT_EQ(library->antennaByRinexName("TRM41249.00     TZGD", byName), 0);
    EXPECT_EQ(byName.name, "TRM41249.00 TZGD");
    ASSERT_EQ(library->antennaByRinexName("AERAT2775_159", byName), 0);  // no radome: NONE
    EXPECT_EQ(byName.typeId, 1001);
    // A missing radome means NONE, and this antenna is only known with TZGD, so the bare code
    // finds nothing.
    EXPECT_NE(library->antennaByRinexName("TRM41249.00", byName), 0);
    EXPECT_NE(library->antennaByRinexName("", byName), 0);
    EXPECT_NE(library->antennaByTypeId(4242, byName), 0);

    // Without methods asked for, the list is empty.
    ASSERT_EQ(library->fillAntennaRecord("", AntennaLibrary::kFillNames, a), 0);
    EXPECT_EQ(a.methodCount(), 0);
}

TEST_F(CalibrationFileLibraryTest, HeightsByMethod)
{
    // Height methods come from the catalogue, so no calibration file is needed.
    auto library = load({});
    struct Case {
        int method;
        double measured;
        int result;
        double trueVertical;
    };
    // For the slant row the radius is 0.1 and the offset 0.095: sqrt(1.0 - 0.01) + 0.095 =
    // 1.08999. A slant of 0.05 is below the radius, which would put a negative number under the
    // root.
    const Case cases[] = {
        {0, 1.5, 0, 1.5},                                    // bottom of mount
        {1, 1.5, 0, 1.556},                                  // vertical, with offset
        {2, 1.0, 0, std::sqrt(1.0 - 0.01) + 0.095},          // slant
        {2, 0.05, 1, 0.0},                                   // shorter than the radius
        {3, 1.0, 1, 0.0},                                    // no such method
    };
    for (const Case& c : cases) {
        double tvh = 0;
        EXPECT_EQ(library->trueVerticalHeight(c.measured, tvh, 97, c.method), c.result) << c.method;
        // A valid height is converted back and must return the typed value. For the slant row,
        // 1.08999 - 0.095 = 0.99499, and sqrt(0.99499 squared + 0.01) is 1.0 again. Failed rows
        // have no height to convert.
        if (c.result == 0) {
            EXPECT_NEAR(tvh, c.trueVertical, 1e-12) << c.method;
            AntennaRecord a;
            a.typeId = 97;
            MethodRecord m;
            ASSERT_EQ(library->measurementMethod(a, c.method, m), 0);
            double back = 0;
            ASSERT_EQ(library->measuredHeight(tvh, back, m), 0);
            EXPECT_NEAR(back, c.measured, 1e-12) << c.method;
        }
    }
    double tvh = 0;
    EXPECT_NE(library->trueVerticalHeight(1.0, tvh, 4242, 0), 0);
}

TEST_F(CalibrationFileLibraryTest, CalibrationSetsAndModels)
{
    auto library = load({path("ngs_abs.pcv"), "Veradyn=" + path("ours.atx")});
    AntennaRecord aer;
    ASSERT_EQ(library->antennaByTypeId(1001, aer), 0);
    CalibrationModel model;
    // The antenna itself is known, but a model is only found once a set has been chosen.
    EXPECT_NE(library->calibrationModel(aer, model), 0);  // no set chosen
    EXPECT_NE(library->chooseCalibrationSet("IFE"), 0);
    EXPECT_NE(library->chooseCalibrationSet("NoSet"), 0);
    ASSERT_EQ(library->chooseCalibrationSet("NGS"), 0);
    ASSERT_EQ(library->calibrationModel(aer, model), 0);
    EXPECT_FLOAT_EQ(model.l1.up, 74.5f);
    ASSERT_EQ(library->chooseCalibrationSet("Veradyn"), 0);
    // Choosing a set replaces the previous one; there is no falling back to NGS for an antenna
    // that the new set lacks.
    EXPECT_NE(library->calibrationModel(aer, model), 0);  // not in this set
    AntennaRecord own;
    ASSERT_EQ(library->antennaByRinexName("VRDTEST1", own), 0);
    ASSERT_EQ(library->calibrationModel(own, model), 0);
    EXPECT_FLOAT_EQ(model.l1.north, 1.25f);
    // A failed choice leaves no set chosen.
    EXPECT_NE(library->chooseCalibrationSet("IFE"), 0);
    // The same antenna had a model a moment ago, so this failure shows that the Veradyn set was
    // dropped.
    EXPECT_NE(library->calibrationModel(own, model), 0);
}

TEST_F(CalibrationFileLibraryTest, FilesThatCannotBeReadLeaveTheCatalogueAntennas)
{
    std::filesystem::create_directories(folder / "adir");
    // Three different failures: no such file, a folder, and an ANTEX file whose name gives no set.
    // Each adds one problem, in the order of the list, and loading carries on.
    auto library = load({path("missing.pcv"), path("adir"), path("ours.atx")});
    EXPECT_THAT(library->problems(),
                ElementsAre("cannot read the calibration file " + path("missing.pcv"),
                            "cannot read the calibration file " + path("adir") + " (it is a folder, not a regular file)",
                            path("ours.atx") + ": an ANTEX file must name its calibration set (SET=PATH)"));
    // Only the maker's own antennas remain. The other catalogue entries are listed only when a
    // calibration exists for them.
    EXPECT_THAT(antennas(*library, ""),
                ElementsAre("Veradyn H-series integrated antenna=97", "Veradyn Q40 integrated antenna=121"));
    EXPECT_NE(library->chooseCalibrationSet("NGS"), 0);

    // Without its catalogue the library is empty, and says why.
    auto none = CalibrationFileLibrary::load({path("nocatalogue.txt"), {}});
    EXPECT_THAT(none->problems(), ElementsAre(HasSubstr("cannot read the antenna catalogue")));
    std::string name;
    int state = 0;
    EXPECT_NE(none->nextGroup(state, name), 0);
}

TEST_F(CalibrationFileLibraryTest, SetOfAFileFromItsName)
{
    // The start of the file name supplies the set, so unlike ours.atx this file needs no SET= in
    // front of its path.
    write("ife-2020.atx", antexText());
    auto library = load({path("ife-2020.atx")});
    EXPECT_THAT(library->problems(), ElementsAre(HasSubstr("VRDTEST2")));  // only the fixture's bad antenna
    EXPECT_EQ(library->chooseCalibrationSet("IFE"), 0);
    EXPECT_THAT(CalibrationFileLibrary::calibrationFileList(""), ElementsAre("/usr/share/rtklib/ngs_abs.pcv"));
    // Entries are separated by colons and an empty one is dropped, while a SET= prefix stays with
    // its path.
    EXPECT_THAT(CalibrationFileLibrary::calibrationFileList("a.pcv::IFE=b.atx"), ElementsAre("a.pcv", "IFE=b.atx"));
}

TEST_F(CalibrationFileLibraryTest, UnlistedAntennasBeyondTheIdsAreCountedInOneProblem)
{
    // 12,005 calibrated antennas the catalogue does not list, for 12,000 ids.
    std::vector<std::string> problems;
    const auto catalogue = AntennaCatalogueFile::read(kCatalogueText, "catalogue", problems);
    std::vector<AntennaCalibration> many;
    for (int i = 0; i < 12005; ++i) {
        AntennaCalibration c;
        c.code = "ZZZ" + std::to_string(i);
        c.radome = "NONE";
        // The smallest consistent model: elevations from 90 to 90 in steps of 5 need exactly one
        // correction.
        c.model.l1 = {0, 0, 1, {1.0f}, 90, 90, 5};
        many.push_back(std::move(c));
    }
    CalibrationFileLibrary library(catalogue, {{"NGS", many}}, {});
    EXPECT_THAT(library.problems(),
                ElementsAre("5 calibrated antennas the catalogue does not list are left out: the 12000 type ids for "
                            "such antennas are all taken"));
    // The set both removes duplicates and sorts, so its size proves that the ids are distinct and
    // its ends show the range used.
    std::set<std::int32_t> ids;
    AntennaRecord a;
    for (int state = 0; library.nextAntenna("", state, a) == 0;)
        ids.insert(a.typeId);
    EXPECT_EQ(ids.size(), 12000u + 2u);  // and the maker's two own antennas
    // The two own antennas, 97 and 121, sort first, so the third id is the first generated one.
    // With 12000 ids in a row, the last is 11999 higher.
    EXPECT_EQ(*std::next(ids.begin(), 2), CalibrationFileLibrary::kFirstUnlistedId);
    EXPECT_EQ(*ids.rbegin(), CalibrationFileLibrary::kFirstUnlistedId + 11999);
}

}  // namespace
}  // namespace rigwell

namespace rigwell {
namespace {

// A slant radius far beyond any antenna gives no height rather than an infinite one.
TEST(CalibrationFileLibraryHeights, AHeightBeyondADoubleFails)
{
    std::vector<std::string> problems;
    const auto catalogue = AntennaCatalogueFile::read("rigwell-antenna-catalogue 1\n"
                                                      "method WIDE offset=0 slant=1e300 name=Wide\n"
                                                      "own-antenna 5 VRDWIDE NONE methods=WIDE name=Wide\n",
                                                      "cat", problems);
    ASSERT_THAT(problems, ::testing::IsEmpty());
    CalibrationFileLibrary library(catalogue, {});
    AntennaRecord antenna;
    antenna.typeId = 5;
    MethodRecord method;
    // The method itself must be found, so that the failures below can only come from the
    // arithmetic.
    ASSERT_EQ(library.measurementMethod(antenna, 0, method), 0);
    double height = 0;
    // The radius squared would be 1e600, far above the largest double of about 1.8e308.
    EXPECT_NE(library.measuredHeight(1.5, height, method), 0);
    // The measured height equals the radius, so this is not the "shorter than the radius" case:
    // both squares overflow, and infinity minus infinity is not a number.
    EXPECT_NE(library.trueVerticalHeight(1e300, height, 5, 0), 0);
    // Neither failed call may leave an infinite or undefined value in the caller's variable.
    EXPECT_EQ(height, 0.0);
}

}  // namespace
}  // namespace rigwell
