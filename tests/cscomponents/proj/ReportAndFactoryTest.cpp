/*
 * Exercises the coordinate system components from their smallest piece upwards: number and angle
 * formatting, a text report built from a record, the choice of a zone through a view, and creation
 * by program id. The report and selection tests get their objects from a factory built on an
 * in-memory settings store, so no real settings are involved. A report is given its formatters and
 * its record before its text is requested, and a selection needs a view before it can run. Results
 * come back as codes, with the object or text in an output argument or beside the code.
 */
#include "RecordFixtures.h"
#include "SeededDatabase.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/ICoordinateSystemReport.h"
#include "cscomponents/ICsSelect.h"
#include "cscomponents/ICsib.h"
#include "cscomponents/IZone.h"
#include "cscomponents/ProgIds.h"
#include "cscomponents/proj/CsComponentFactory.h"
#include "cscomponents/proj/CsdRegistry.h"
#include "cscomponents/proj/ValueFormatter.h"
#include "base/SettingsEntries.h"

#include <gtest/gtest.h>

namespace rigwell::cs {
namespace {

using test::kDeg;

// Input is in radians, hence the factor kDeg on each angle. With hemisphere words set, the word
// replaces the sign: -33.5 degrees prints as 33 degrees 30 minutes South, without a minus.
TEST(ValueFormatter, FormatsAnglesWithHemisphereAndPrecision)
{
    ValueFormatter latitude(ValueFormatter::Kind::Latitude);
    ASSERT_EQ(latitude.setOptions({-1}), kOk);
    ASSERT_EQ(latitude.setHemisphereWords("North", "South"), kOk);
    ASSERT_EQ(latitude.setPrecision(5, 5), kOk);
    EXPECT_EQ(latitude.format(-33.5 * kDeg), "33\u00B030'00.00000\" South");
    // 1e-12 degrees short of 10 is 9 degrees 59 minutes 59.9999999964 seconds. Five decimals round
    // that up to 60, so the carry has to run through the minutes into the degrees.
    EXPECT_EQ(latitude.format((10.0 - 1e-12) * kDeg), "10\u00B000'00.00000\" North");  // never 60 seconds
    ValueFormatter angle(ValueFormatter::Kind::Angle);
    ASSERT_EQ(angle.setOptions({1, -1, 2}), kOk);
    ASSERT_EQ(angle.setPrecision(6, 6), kOk);
    // Without hemisphere words the minus sign stays in front of the degrees, and minutes and whole
    // seconds are padded to two digits.
    EXPECT_EQ(angle.format(-(1.0 + 2.0 / 60 + 3.5 / 3600) * kDeg), "-1\u00B002'03.500000\"");
    EXPECT_EQ(angle.setOptions({1, -1, 7}), kInvalidArgument);
    ValueFormatter length(ValueFormatter::Kind::Length);
    ASSERT_EQ(length.setPrecision(3, 3), kOk);
    EXPECT_EQ(length.format(1234.56789), "1234.568 m");
    // Hemisphere words make no sense for a length, so this kind refuses them with a code instead
    // of ignoring them.
    EXPECT_EQ(length.setHemisphereWords("a", "b"), kInvalidArgument);
    EXPECT_EQ(length.setLocale(1033), kInvalidArgument);
}

// Builds a report ready for text(). The list has ten entries and names the length formatter five
// times, each with its own createAs call, so keep its order and its repeats. The checks are
// EXPECT, because ASSERT cannot be used in a function that returns a value.
std::shared_ptr<ICoordinateSystemReport> reportOf(CsComponentFactory& factory, RecordPtr record)
{
    std::vector<std::shared_ptr<IValueFormatter>> formatters;
    for (const char* id : {kProgIdAngleFormatter, kProgIdLatitudeFormatter, kProgIdLongitudeFormatter,
                           kProgIdLengthFormatter, kProgIdIntegerFormatter, kProgIdLengthFormatter, kProgIdRealFormatter,
                           kProgIdLengthFormatter, kProgIdLengthFormatter, kProgIdLengthFormatter}) {
        std::shared_ptr<IValueFormatter> f;
        EXPECT_EQ(factory.createAs(id, f), kOk) << id;
        formatters.push_back(f);
    }
    std::shared_ptr<ICoordinateSystemReport> report;
    EXPECT_EQ(factory.createAs(kProgIdReport, report), kOk);
    EXPECT_EQ(report->setFormatters(formatters), kOk);
    EXPECT_EQ(report->setRecord(std::move(record)), kOk);
    return report;
}

TEST(CoordinateSystemReport, ListsEverySectionOfASite)
{
    InMemorySettingsStore settings;
    CsComponentFactory factory(settings);
    auto site = test::sampleSite(true);
    site->setGeoid(test::gridGeoid("EGM96.sgd"));
    // The region is given in degrees as south, north, west, east: 12.5 comes back below as a
    // minimum longitude of 12 degrees 30 minutes East.
    site->setValidRegion({{52.0, 53.0, 12.5, 13.5}, true});
    auto text = reportOf(factory, site)->text(3, 0, "\r\n");
    ASSERT_EQ(text.code, kOk);
    // Each expected line carries its line ending, so a match also proves that nothing follows the
    // value. The order of the sections is not checked.
    for (const char* line :
         {"Coordinate System: Zone-based site\r\n", "Site: Sample Site\r\n", "Zone Group: Samples\r\n",
          "Datum: Sample Datum (seven-parameter)\r\n", "Ellipsoid: Bessel 1841\r\n",
          "Semi-major Axis: 6377397.155 m\r\n", "Translation X: 598.100 m\r\n", "Rotation Z: -2.4550000000 arc-seconds\r\n",
          "Projection: Transverse Mercator\r\n", "Central Longitude: 9\u00B000'00.00000\" East\r\n",
          "Scale Factor: 0.9996000000\r\n", "False Easting: 500000.000 m\r\n", "Geoid: Sample Geoid\r\n",
          "Geoid Grid File: EGM96.sgd\r\n", "Scale: 1.0001250000\r\n", "Translation East: -3.250 m\r\n",
          "Origin Latitude: 52\u00B006'00.00000\" North\r\n", "Minimum Longitude: 12\u00B030'00.00000\" East\r\n"})
        EXPECT_NE(text.value.find(line), std::string::npos) << line << "\nin:\n" << text.value;
    // A zone without a geoid or valid region still gets a line saying so, whereas the horizontal
    // adjustment section is left out altogether.
    auto zoneText = reportOf(factory, test::sampleZone())->text(3, 0, "\n");
    EXPECT_NE(zoneText.value.find("Geoid: None\n"), std::string::npos);
    EXPECT_NE(zoneText.value.find("Valid Region: Not set\n"), std::string::npos);
    EXPECT_EQ(zoneText.value.find("Horizontal Adjustment"), std::string::npos);
}

// Plays the user: notes what the model offers, then either gives up or chooses the preset group
// and zone. The counts are taken first, so they are filled in whichever way the run ends.
struct ScriptedWizard : ICsSelectionView {
    std::string group;
    std::string zone;
    bool giveUp = false;
    std::size_t groupsSeen = 0;
    std::size_t found = 0;
    bool runWizard(ICsSelect& model) override
    {
        groupsSeen = model.groups().size();
        found = model.search("32633").size();
        return !giveUp && succeeded(model.choose(group, zone));
    }
};

TEST(CsSelect, ReturnsTheChosenZoneOrReportsThatTheUserGaveUp)
{
    InMemorySettingsStore settings;
    // The registry finds the database path through this setting. A copy is used so that the shared
    // seeded database stays unchanged.
    setting::kCoordinateSystemDatabase.setValue(settings, test::copyOfSeededDatabase("select.db"));
    CsComponentFactory factory(settings);
    std::shared_ptr<ICsdRegistry> registry;
    std::shared_ptr<IWorkAreaDatabase> db;
    std::shared_ptr<ICsSelect> select;
    ASSERT_EQ(factory.createAs(kProgIdCsdRegistry, registry), kOk);
    ASSERT_EQ(factory.createAs(kProgIdWorkAreaDatabase, db), kOk);
    ASSERT_EQ(factory.createAs(kProgIdSelect, select), kOk);
    ASSERT_EQ(db->open(registry->currentDatabasePath().value), kOk);
    EXPECT_EQ(select->setCallerName("Rigwell"), kOk);
    EXPECT_EQ(select->setup(-1), kOk);
    EXPECT_EQ(select->setup(0), kOk);

    RecordPtr chosen;
    EXPECT_EQ(select->run(*db, 0, chosen), kUnexpected);  // no view
    auto wizard = std::make_shared<ScriptedWizard>();
    wizard->group = "UTM North (WGS 84)";
    wizard->zone = "Zone 33N";
    select->setView(wizard);
    ASSERT_EQ(select->run(*db, 0, chosen), kOk);
    EXPECT_EQ(chosen->asZone()->code(), 32633);
    EXPECT_GT(wizard->groupsSeen, 100u);
    // Searching for a full code must find just the one zone, not others that resemble it.
    EXPECT_EQ(wizard->found, 1u);
    wizard->giveUp = true;
    // Giving up is reported as an error code, and the zone left in the variable by the previous
    // run is cleared, so a caller cannot mistake it for a new choice.
    EXPECT_EQ(select->run(*db, 0, chosen), kInvalidArgument);
    EXPECT_FALSE(chosen);
}

TEST(CsComponentFactory, CreatesByProgIdAndRefusesOthers)
{
    InMemorySettingsStore settings;
    CsComponentFactory factory(settings);
    std::shared_ptr<IComponent> any;
    // Two failures are told apart: an id that the factory does not know, and a known id whose
    // component lacks the requested interface.
    EXPECT_EQ(factory.create("Veradyn.NoSuchComponent", any), kClassNotRegistered);
    EXPECT_FALSE(any);
    std::shared_ptr<ICsib> wrong;
    EXPECT_EQ(factory.createAs(kProgIdGridFileWrapper, wrong), kNoInterface);
    std::shared_ptr<IRecord> zone;
    ASSERT_EQ(factory.createAs(kProgIdLambertOneParallelZone, zone), kOk);
    EXPECT_EQ(zone->asZone()->projectionKind(), kLambertOneParallel);
    std::shared_ptr<IRecord> geoid;
    ASSERT_EQ(factory.createAs(kProgIdGridGeoidRecord, geoid), kOk);
    ASSERT_NE(geoid->asEmbeddedContainer(), nullptr);
    EXPECT_EQ(geoid->asEmbeddedContainer()->addEmbeddedData(kGeoidGridDataName, {1, 2}), kOk);
    // Names are unique within a container: a second add is refused even with different bytes, and
    // does not replace the first. Once the data is removed, removing or reading it again reports a
    // missing record.
    EXPECT_EQ(geoid->asEmbeddedContainer()->addEmbeddedData(kGeoidGridDataName, {3}), kAlreadyEmbedded);
    EXPECT_EQ(geoid->asEmbeddedContainer()->removeEmbeddedData(kGeoidGridDataName), kOk);
    EXPECT_EQ(geoid->asEmbeddedContainer()->removeEmbeddedData(kGeoidGridDataName), kNoSuchRecord);
    EXPECT_EQ(geoid->asEmbeddedContainer()->embeddedData(kGeoidGridDataName).code, kNoSuchRecord);
}

}  // namespace
}  // namespace rigwell::cs
