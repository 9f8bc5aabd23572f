/*
 * Runs the zone selection wizard's model without a display and checks both the lists it offers and
 * what the coordinate system page shows afterwards. A test puts the script in the services as the
 * selection view, makes a page and calls its select(); that calls runWizard, which passes a new
 * wizard to the test's steps and then finishes it. The chosen zone comes back through the shared
 * ICsSelect model, and the page's labels and picture are read after that. The last test works on a
 * bare model with no page.
 */
#include "PageFixtures.h"
#include "coordsys/SelectionWizard.h"
#include "controls/PictureBox.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/proj/CsSelect.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rigwell::test {
namespace {

using namespace rigwell::cs;

// The wizard as a user drives it: a script of steps on the display-free model.
class WizardScript : public ICsSelectionView {
public:
    // Must be set before select(), as calling an empty std::function throws.
    std::function<void(SelectionWizard&)> steps;
    // Starts as a failure, so a test that expects kOk also fails when the wizard was never run.
    HResult finished = kUnexpected;
    bool runWizard(ICsSelect& model) override
    {
        // Made anew for each run, so no group, search or choice carries over from the run before.
        SelectionWizard wizard(model);
        // An ASSERT that fails in the steps leaves only the lambda; finish() still runs on
        // whatever was chosen by then.
        steps(wizard);
        finished = wizard.finish();
        return succeeded(finished);
    }
};

// Adds the script to the page fixture. The fixture's own scripted view stays in use until a test
// assigns the script to services.selectionView, which is done before the page is made.
class SelectionWizardTest : public CoordinateSystemPageFixture {
protected:
    // Gives the first match, or -1 when the text is not in the list.
    static int indexOf(const std::vector<std::string>& list, const std::string& text)
    {
        auto it = std::find(list.begin(), list.end(), text);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }

    std::shared_ptr<WizardScript> script = std::make_shared<WizardScript>();
};

TEST_F(SelectionWizardTest, GroupThenZoneOrASearchChoosesTheZone)
{
    services.selectionView = script;
    auto page = makePage();
    script->steps = [](SelectionWizard& w) {
        EXPECT_FALSE(w.canGoNext());
        EXPECT_EQ(indexOf(w.groups(), SelectionWizard::kSavedSites), -1);  // none saved yet
        w.chooseGroup(indexOf(w.groups(), "UTM North (WGS 84)"));
        ASSERT_TRUE(w.canGoNext());
        // The cut-down database keeps two zones here, 32632 and 32633; entry 1 is the second,
        // which the page is expected to name as 33N.
        ASSERT_EQ(w.entries().size(), 2u);
        EXPECT_FALSE(w.canFinish());
        w.chooseEntry(1);
        EXPECT_TRUE(w.canFinish());
        EXPECT_NE(w.entries()[1].text.find("(EPSG:"), std::string::npos);
    };
    page->select();
    EXPECT_EQ(script->finished, kOk);
    EXPECT_TRUE(page->isModified());
    EXPECT_NE(page->control<Label>("zone").text().find("33N"), std::string::npos)
        << page->control<Label>("zone").text();

    // A search by EPSG code across the groups; clearing it shows the group again.
    script->steps = [](SelectionWizard& w) {
        w.chooseGroup(0);
        // Which group comes first does not matter: its count is only the reference for the list
        // after the search is cleared.
        const auto inGroup = w.entries().size();
        w.search("2154");
        ASSERT_FALSE(w.entries().empty());
        EXPECT_NE(w.entries()[0].text.find("(EPSG:2154)"), std::string::npos) << w.entries()[0].text;
        EXPECT_NE(w.entries()[0].text.find(" - "), std::string::npos);  // names its group
        w.search("");
        EXPECT_EQ(w.entries().size(), inGroup);
        // Clearing brought the group's list back, so the search is repeated to make entry 0 a
        // search result again.
        w.search("2154");
        w.chooseEntry(0);
    };
    page->select();
    EXPECT_NE(page->control<Label>("projection").text().find("Lambert"), std::string::npos);
}

// A zone seeded again for the areas of other datum shifts: its group lists it first, then one
// entry per area named with it; a search by the area's name finds it, and choosing it shows the
// area's region.
TEST_F(SelectionWizardTest, AreaVariantsOfAZoneAreListedAndFoundByTheirArea)
{
    services.selectionView = script;
    auto page = makePage();
    script->steps = [](SelectionWizard& w) {
        w.chooseGroup(indexOf(w.groups(), "Czechia; Slovakia"));
        std::vector<std::string> texts;
        for (const auto& entry : w.entries())
            texts.push_back(entry.text);
        // Compares the order too. The three rows share code 5514, so cutting the database by code
        // keeps them all.
        EXPECT_EQ(texts, (std::vector<std::string>{"S-JTSK / Krovak East North (EPSG:5514)",
                                                   "S-JTSK / Krovak East North (Czechia) (EPSG:5514)",
                                                   "S-JTSK / Krovak East North (Slovakia) (EPSG:5514)"}));
        // The group's name holds "Slovakia" as well, so other variants may match; the entry is
        // therefore looked up by its full text and not taken by position.
        w.search("krovak slovakia");
        texts.clear();
        for (const auto& entry : w.entries())
            texts.push_back(entry.text);
        const int slovakia = indexOf(texts, "Czechia; Slovakia - S-JTSK / Krovak East North (Slovakia) (EPSG:5514)");
        ASSERT_NE(slovakia, -1);
        w.chooseEntry(slovakia);
        const PictureShape* area = w.areaPicture().find("area");
        ASSERT_NE(area, nullptr);
        // x is the longitude, so the outermost points give the west and east edges of the area.
        const auto [west, east] = std::minmax_element(area->points.begin(), area->points.end(),
                                                      [](const auto& a, const auto& b) { return a.x < b.x; });
        EXPECT_NEAR(west->x, 16.84, 0.01);  // Slovakia's, not Czechoslovakia's 12.09
        EXPECT_NEAR(east->x, 22.56, 0.01);
    };
    page->select();
    EXPECT_EQ(script->finished, kOk);
}

TEST_F(SelectionWizardTest, SavedSitesAreOfferedAfterTheGroups)
{
    // The import runs on a page of its own, before the script is installed; the wizard is opened
    // from a second page that did not import anything.
    auto importing = makePage();
    ASSERT_EQ(importing->importDcFile(dcCopy("utm_site.dc", "wizard/Spree.dc")), 1);
    services.selectionView = script;
    auto page = makePage();
    script->steps = [](SelectionWizard& w) {
        ASSERT_EQ(w.groups().back(), SelectionWizard::kSavedSites);
        w.chooseGroup(static_cast<int>(w.groups().size()) - 1);
        ASSERT_EQ(w.entries().size(), 1u);
        EXPECT_EQ(w.entries()[0].text, "Spree");
        w.chooseEntry(0);
    };
    page->select();
    EXPECT_EQ(script->finished, kOk);
    EXPECT_EQ(page->control<Label>("system").text(), "ZoneBasedSite - Spree");
    // A site saved from a DC file is no unsaved DC site.
    EXPECT_FALSE(page->control<Button>("saveSite").isEnabled());
}

TEST_F(SelectionWizardTest, TheChosenZonesAreaIsDrawnBeforeFinishAndOnThePage)
{
    std::string failure;
    auto database = openCurrentDatabase(components, failure);
    ASSERT_TRUE(database) << failure;
    const auto found = database->searchZones("2154", 1);
    ASSERT_EQ(found.size(), 1u);
    auto zone = database->findZone(found[0].group, found[0].name);
    ASSERT_TRUE(zone.ok());
    const ValidRegion region = zone.value->asCoordinateSystem()->validRegion();
    ASSERT_TRUE(region.set);
    const auto [south, north, west, east] = region.extents;
    // Picture points are longitude then latitude, while the extents run south, north, west, east.
    // The corners start in the south-west and go round by the south-east; the comparisons below
    // depend on this order.
    const std::vector<PicturePoint> corners{{west, south}, {east, south}, {east, north}, {west, north}};

    // Only a CSIB 10.50 carries the valid region to the page.
    csSettings.set(CoordinateSettings::kCsib1050, true);
    services.selectionView = script;
    auto page = makePage();
    script->steps = [&](SelectionWizard& w) {
        EXPECT_EQ(w.areaPicture().find("area"), nullptr);  // nothing chosen yet
        w.chooseGroup(0);
        w.search("2154");
        w.chooseEntry(0);
        const Picture& area = w.areaPicture();
        ASSERT_NE(area.find("area"), nullptr);
        EXPECT_EQ(area.find("area")->points, corners);
        // Lambert 93: the central meridian at 3 degrees east and two standard parallels.
        ASSERT_NE(area.find("central meridian"), nullptr);
        EXPECT_NEAR(area.find("central meridian")->points[0].x, 3.0, 1e-9);
        // Both parallels carry the same name and find() returns a single shape, so they are
        // counted over all shapes.
        EXPECT_EQ(std::count_if(area.shapes.begin(), area.shapes.end(),
                                [](const PictureShape& s) { return s.name == "standard parallel"; }),
                  2);
    };
    page->select();
    const Picture& shown = page->control<PictureBox>("areaOfUse").picture();
    ASSERT_NE(shown.find("area"), nullptr);
    // Compared exactly, so the extents must reach the page without rounding.
    EXPECT_EQ(shown.find("area")->points, corners);
    EXPECT_NE(shown.description.find("The area of use of"), std::string::npos) << shown.description;
}

TEST_F(SelectionWizardTest, FinishWithoutAChoiceGivesUp)
{
    CsSelect select;
    SelectionWizard wizard(select);
    EXPECT_EQ(wizard.finish(), kUnexpected);
    // The model was given no database, so neither group 5 nor entry 0 exists; choosing them must
    // leave the wizard without a choice.
    wizard.chooseGroup(5);
    EXPECT_FALSE(wizard.canGoNext());
    wizard.chooseEntry(0);
    EXPECT_FALSE(wizard.canFinish());
}

}  // namespace
}  // namespace rigwell::test
