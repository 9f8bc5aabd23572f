#include "AntennaFixtures.h"

#include "antennalib/files/AntennaCatalogueFile.h"
#include "antennalib/files/AntexCalibrationFile.h"
#include "antennalib/files/NgsCalibrationFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rigwell {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using testing::antexText;
using testing::kCatalogueText;
using testing::kNgsText;

TEST(NgsCalibrationFile, ReadsEntriesAndSkipsABrokenOneWithItsLine)
{
    std::vector<std::string> problems;
    auto antennas = NgsCalibrationFile::read(kNgsText, "t.pcv", problems);
    ASSERT_THAT(antennas, SizeIs(2));
    EXPECT_THAT(problems, ElementsAre(HasSubstr("t.pcv line 11:")));

    const auto& aer = antennas[0];
    EXPECT_EQ(aer.code, "AERAT2775_159");
    EXPECT_EQ(aer.radome, "NONE");
    EXPECT_TRUE(aer.model.dualFrequency);
    EXPECT_FLOAT_EQ(aer.model.l1.up, 74.5f);
    // 0.0 at 0 and 5 degrees is unmeasured: the model runs from 10 to 90 degrees.
    EXPECT_EQ(aer.model.l1.firstElevation, 10);
    EXPECT_EQ(aer.model.l1.lastElevation, 90);
    EXPECT_THAT(aer.model.l1.corrections, SizeIs(17));
    EXPECT_FLOAT_EQ(aer.model.l1.corrections.front(), 3.9f);  // 10 degrees
    EXPECT_FLOAT_EQ(aer.model.l1.corrections.back(), 0.0f);   // 90 degrees
    EXPECT_FLOAT_EQ(aer.model.l2.east, 2.1f);

    const auto& trm = antennas[1];
    EXPECT_EQ(trm.radome, "TZGD");
    EXPECT_FLOAT_EQ(trm.model.l1.north, 1.5f);  // "+1.5"
    // A value at 0 degrees is measured, and so is the zero above it.
    EXPECT_EQ(trm.model.l1.firstElevation, 0);
    EXPECT_FLOAT_EQ(trm.model.l1.corrections[0], 2.0f);
    EXPECT_FLOAT_EQ(trm.model.l1.corrections[1], -1.8f);
}

TEST(NgsCalibrationFile, ReadsTheInstalledFile)
{
    const std::string path = "/usr/share/rtklib/ngs_abs.pcv";
    std::ifstream in(path);
    ASSERT_TRUE(in) << "the rtklib package installs " << path;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> problems;
    auto antennas = NgsCalibrationFile::read(text.str(), path, problems);
    EXPECT_THAT(problems, ::testing::IsEmpty());
    EXPECT_GT(antennas.size(), 200u);
    // The one entry whose description starts in the radome's columns has no radome.
    auto leica = std::find_if(antennas.begin(), antennas.end(), [](const auto& a) { return a.code == "LEIAR25"; });
    ASSERT_NE(leica, antennas.end());
    EXPECT_EQ(leica->radome, "NONE");
    EXPECT_EQ(leica->model.l1.firstElevation, 0);  // its file measures down to 0 degrees
}

TEST(NgsCalibrationFile, HeaderWithoutEndIsAProblem)
{
    std::vector<std::string> problems;
    EXPECT_THAT(NgsCalibrationFile::read("just a line\nand another", "x", problems), ::testing::IsEmpty());
    EXPECT_THAT(problems, ElementsAre(HasSubstr("no calibration entries")));
}

TEST(AntexCalibrationFile, ReadsReceiverAntennasAndTurnsZenithIntoElevation)
{
    ASSERT_TRUE(AntexCalibrationFile::recognises(antexText()));
    EXPECT_FALSE(AntexCalibrationFile::recognises(kNgsText));
    std::vector<std::string> problems;
    auto antennas = AntexCalibrationFile::read(antexText(), "t.atx", problems);
    ASSERT_THAT(antennas, SizeIs(1));  // not the satellite antenna, not the one without G01
    EXPECT_THAT(problems, ElementsAre(HasSubstr("VRDTEST2")));

    const auto& model = antennas[0].model;
    EXPECT_EQ(antennas[0].code, "VRDTEST1");
    EXPECT_TRUE(model.dualFrequency);
    EXPECT_FLOAT_EQ(model.l1.north, 1.25f);
    EXPECT_FLOAT_EQ(model.l2.up, 55.55f);
    // Zenith 0..80 by 10 is elevation 10..90; every 5 degrees, the halves interpolated; the RMS
    // block's values are not taken.
    EXPECT_EQ(model.l1.firstElevation, 10);
    EXPECT_EQ(model.l1.lastElevation, 90);
    EXPECT_EQ(model.l1.step, 5);
    EXPECT_THAT(model.l1.corrections,
                ElementsAreArray({FloatEq(8.0f), FloatEq(7.5f), FloatEq(7.0f), FloatEq(6.5f), FloatEq(6.0f),
                                  FloatEq(5.5f), FloatEq(5.0f), FloatEq(4.5f), FloatEq(4.0f), FloatEq(3.5f),
                                  FloatEq(3.0f), FloatEq(2.5f), FloatEq(2.0f), FloatEq(1.5f), FloatEq(1.0f),
                                  FloatEq(0.5f), FloatEq(0.0f)}));
    EXPECT_FLOAT_EQ(model.l2.corrections.front(), -8.0f);
}

TEST(AntexCalibrationFile, RefusesAnotherVersion)
{
    std::vector<std::string> problems;
    EXPECT_THAT(AntexCalibrationFile::read(antexText("1.3"), "old.atx", problems), ::testing::IsEmpty());
    EXPECT_THAT(problems, ElementsAre("old.atx: ANTEX version 1.3 is not 1.4"));
}

TEST(AntennaCatalogueFile, ReadsLinesAndNamesEachBadOne)
{
    std::vector<std::string> problems;
    auto c = AntennaCatalogueFile::read(kCatalogueText + testing::kBadCatalogueLines, "cat", problems);
    ASSERT_THAT(c.groups, SizeIs(2));
    EXPECT_EQ(c.groups[0].name, "Veradyn");
    EXPECT_EQ(c.groups[1].name, "AER");  // no name: the prefix
    ASSERT_NE(c.method("BUMPER"), nullptr);
    EXPECT_DOUBLE_EQ(c.method("BUMPER")->slantRadius, 0.1);
    ASSERT_THAT(c.antennas, SizeIs(4));
    EXPECT_TRUE(c.antennas[0].own);
    EXPECT_FALSE(c.antennas[2].own);
    EXPECT_THAT(c.antennas[3].methods, ElementsAre("QR"));  // the unknown one is dropped
    EXPECT_THAT(problems, ElementsAre("cat line 11: type id 1001 is given twice",
                                      "cat line 12: a type id is a number from 1 to 32767",
                                      "cat line 13: not a catalogue line",
                                      "cat: antenna 122 names the unknown method NOSUCH"));
}

TEST(AntennaCatalogueFile, AnotherLayoutVersionGivesNothingAndNamesBoth)
{
    std::vector<std::string> problems;
    auto c = AntennaCatalogueFile::read("rigwell-antenna-catalogue 2\ngroup AER\n", "cat", problems);
    EXPECT_TRUE(c.groups.empty());
    EXPECT_THAT(problems, ElementsAre("cat: catalogue layout 2, this program reads layout 1"));
}

}  // namespace
}  // namespace rigwell

namespace rigwell {
namespace {

// Files cut anywhere (a download that stopped, a full disk) are read without reading past a line;
// the sanitizers of the test build catch any access beyond one.
TEST(CalibrationFiles, CutAnywhereTheReadersKeepTheirBounds)
{
    const std::string texts[] = {testing::kNgsText, testing::antexText(),
                                 testing::kCatalogueText + testing::kBadCatalogueLines};
    for (const std::string& text : texts) {
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            const std::string part = text.substr(0, cut);
            std::vector<std::string> problems;
            const auto ngs = NgsCalibrationFile::read(part, "cut", problems);
            const auto antex = AntexCalibrationFile::read(part, "cut", problems);
            AntennaCatalogueFile::read(part, "cut", problems);
            for (const auto& antenna : ngs)
                EXPECT_EQ(antenna.model.l1.corrections.size(),
                          static_cast<std::size_t>((antenna.model.l1.lastElevation - antenna.model.l1.firstElevation) / 5 + 1));
            EXPECT_LE(antex.size(), 1u);
        }
    }
}

}  // namespace
}  // namespace rigwell

namespace rigwell {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The pages store tenths of a millimetre in 16 bits: a value beyond that (or beyond a float) would
// come out as another, so the antenna is left out with a problem and the next one is still read.
TEST(CalibrationFiles, ValuesThePagesCannotHoldLeaveTheAntennaOut)
{
    struct Case {
        std::string from, to;
    };
    const Case ngsCases[] = {
        {"      74.5\n", "    3276.8\n"},                      // an offset
        {"   0.0   0.2   0.1", "   0.0 -4000   0.1"},           // a correction
        {"   0.0   0.2   0.1", "   0.0  1e39   0.1"},           // beyond a float
    };
    for (const Case& c : ngsCases) {
        std::vector<std::string> problems;
        const auto antennas = NgsCalibrationFile::read(replaced(testing::kNgsText, c.from, c.to), "t.pcv", problems);
        ASSERT_THAT(antennas, SizeIs(1)) << c.to;
        EXPECT_EQ(antennas[0].code, "TRM41249.00");
        EXPECT_THAT(problems, ElementsAre(HasSubstr("t.pcv line 4:"), HasSubstr("t.pcv line 11:"))) << c.to;
    }
    std::vector<std::string> problems;
    EXPECT_THAT(NgsCalibrationFile::read(replaced(testing::kNgsText, "      74.5\n", "    3276.7\n"), "t.pcv", problems),
                SizeIs(2));  // the largest value that fits

    const Case antexCases[] = {
        {"     60.00", "   3300.00"},                  // an offset
        {"    4.00    5.00", "    4.00 -5000.0"},      // a correction
        // Zenith angles far below 0, one value for the one angle: elevations beyond an int.
        {"     0.0  80.0  10.0", "   -3e38 -3e38   1.0"},
    };
    for (const Case& c : antexCases) {
        std::string text = replaced(antexText(), c.from, c.to);
        if (c.to.find("-3e38") != std::string::npos)
            text = replaced(text, "   NOAZI    0.00    1.00", "   NOAZI    0.00\n   XXXXX    1.00");
        std::vector<std::string> antexProblems;
        EXPECT_THAT(AntexCalibrationFile::read(text, "t.atx", antexProblems), ::testing::IsEmpty()) << c.to;
        EXPECT_THAT(antexProblems, ElementsAre(HasSubstr("line 4: antenna VRDTEST1"), HasSubstr("VRDTEST2"))) << c.to;
    }

    problems.clear();
    const auto catalogue = AntennaCatalogueFile::read(
        replaced(kCatalogueText, "offset=0.0560", "offset=3.3"), "cat", problems);
    EXPECT_EQ(catalogue.method("QR"), nullptr);
    EXPECT_THAT(problems, ::testing::Contains(HasSubstr("cat line 5: a method needs offset=METRES, at most 3.2767")));
}

// An antenna whose end is missing before the next one begins is left out with its line named, as
// one at the end of the file is.
TEST(AntexCalibrationFile, AnAntennaWithoutItsEndIsNamed)
{
    const std::string text = replaced(antexText(), std::string(60, ' ') + "END OF ANTENNA\n", "");
    std::vector<std::string> problems;
    EXPECT_THAT(AntexCalibrationFile::read(text, "t.atx", problems), ::testing::IsEmpty());
    EXPECT_THAT(problems, ElementsAre(::testing::AllOf(HasSubstr("t.atx line 4: antenna VRDTEST1"), HasSubstr("does not end")),
                                      HasSubstr("VRDTEST2")));
}

}  // namespace
}  // namespace rigwell
