/*
 * Works the coordinate system page as a user would: it imports DC files, saves sites, chooses
 * zones and geoid grids, and then checks the fields, buttons, messages, saved sites and stored
 * records. Answers are prepared before the action that needs them: paths are queued for file
 * dialogs, modal.script acts inside page dialogs, and view holds the zone to choose. A page takes
 * its record from the file when it is made, so putInFile comes before makePage, and store writes
 * the page's state back. The report text is also tested by direct calls, without a page.
 */
#include "PageFixtures.h"
#include "coordsys/CoordinateSystemPageDialogs.h"
#include "coordsys/CoordinateSystemReportText.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/IDcToIRecord.h"
#include "base/SettingsEntries.h"

#include <gtest/gtest.h>

namespace rigwell::test {
namespace {

using namespace rigwell::cs;
namespace rt = recordtype;

class CoordinateSystemPageTest : public CoordinateSystemPageFixture {
protected:
    std::string field(CoordinateSystemPage& page, const char* id) { return page.control<Label>(id).text(); }
    bool enabled(CoordinateSystemPage& page, const char* id) { return page.control<Button>(id).isEnabled(); }
};

TEST_F(CoordinateSystemPageTest, ANewFileOpensTheDatabaseWhenItsPageIsFirstShown)
{
    std::vector<std::string> told;
    // The hook is handed the job as well as the text, so it has to run work itself after noting
    // what the user is told.
    services.whilePreparing = [&](const std::string& text, const std::function<void()>& work) {
        told.push_back(text);
        work();
    };
    openNew(0);
    auto* page = dynamic_cast<CoordinateSystemPage*>(window->pagesOf(window->availableList())
                                                         [static_cast<std::size_t>(find(window->availableList(), "Coordinate System"))]);
    ASSERT_NE(page, nullptr);
    // The page object exists as soon as the file is opened, but until it is shown it has neither
    // opened the database nor announced anything.
    EXPECT_FALSE(page->hasDatabase());
    EXPECT_TRUE(told.empty());

    window->availableList().click(find(window->availableList(), "Coordinate System"));
    EXPECT_TRUE(page->hasDatabase());
    EXPECT_EQ(told, std::vector<std::string>{"Preparing the coordinate system database for first use..."});
    // Opening the database is not a change to the file, so the page must not count as modified.
    EXPECT_FALSE(page->isModified());
    // Leaving the page and coming back must not prepare the database again, so the list of texts
    // stays at one entry.
    window->availableList().click(find(window->availableList(), "General"));
    window->availableList().click(find(window->availableList(), "Coordinate System"));
    EXPECT_EQ(told.size(), 1U);

    // A page whose record the file holds needs the database for its names at once.
    auto made = makePage();
    EXPECT_FALSE(made->hasDatabase());
    putInFile(site(zone(), adjustment(1.0001, 0, 0)), 1.4);
    EXPECT_TRUE(makePage()->hasDatabase());
}

TEST_F(CoordinateSystemPageTest, DcImportSavesTheSiteUnderTheFileName)
{
    const std::string fortyCharacters(40, 'n');
    struct Case {
        const char* what;
        std::string path;
        std::string site;  // empty: not saved, the invalid-name message instead
    };
    // The site name is the part of the path after the last separator and before the first full
    // stop there. "deep/er/North.Site.dc" gives "North". In "with.dot/plainname" the only full
    // stop belongs to the folder, which leaves the name empty.
    const Case cases[] = {
        {"name up to the first full stop, from any folder", dcCopy("utm_site.dc", "deep/er/North.Site.dc"), "North"},
        {"40 characters cut to 31", dcCopy("lambert_ground_scale.dc", fortyCharacters + ".dc"),
         fortyCharacters.substr(0, 31)},
        {"no full stop after the last separator", dcCopy("utm_site.dc", "with.dot/plainname"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first and third cases import the same site. A database kept between them would
        // already hold its definition, and the third case would no longer test the name alone.
        freshDatabase();
        auto page = makePage();
        const auto before = savedSites();
        dialogs.shown.clear();
        ASSERT_EQ(page->importDcFile(c.path), 1) << dialogs.lastText();
        EXPECT_TRUE(page->isModified());
        // This also holds in the case where the name was invalid and nothing was saved: after an
        // import the page does not offer to save the site.
        EXPECT_FALSE(page->isUnsavedDcSite());
        EXPECT_FALSE(enabled(*page, "saveSite"));
        auto after = savedSites();
        if (c.site.empty()) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(dialogs.texts(),
                      std::vector<std::string>{
                          "Site name () is invalid (must be between 1-31 characters). Site will not be saved."});
        } else {
            // ASSERT ends the test on a wrong count, so back() is not called on an empty list.
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.back(), c.site);
            EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
        }
        // The page's record keeps the site's own name from the DC file.
        EXPECT_NE(page->loaded().record()->name(), c.site);
    }
}

TEST_F(CoordinateSystemPageTest, SiteAlreadySavedIsSilentAfterImportAndReportedBySaveSite)
{
    const std::string path = dcCopy("utm_site.dc", "North.dc");
    auto page = makePage();
    ASSERT_EQ(page->importDcFile(path), 1);
    ASSERT_EQ(savedSites(), std::vector<std::string>{"North"});
    dialogs.shown.clear();

    // The second import finds the definition already saved, adds nothing and shows no message.
    ASSERT_EQ(page->importDcFile(path), 1);
    // The name "Other" is new, but sites are recognised by their definition, so this call also
    // saves nothing. It stays silent, unlike the same attempt through saveSiteAction below.
    page->saveSite("Other", false);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();

    // Runs while the save dialog is open. The name field has to start empty, and the dialog is
    // closed through its OK button, which is labelled "&Save".
    modal.script = [](PageDialog& dialog) {
        auto& save = dynamic_cast<SaveSiteDialog&>(dialog);
        EXPECT_EQ(save.nameField().text(), "");
        EXPECT_EQ(save.okButton().text(), "&Save");
        save.nameField().type("Again");
        save.ok();
    };
    page->saveSiteAction();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"This site definition already exists in the database."});
    // The name typed in the dialog has not been added as a second site for the same definition.
    EXPECT_EQ(savedSites(), std::vector<std::string>{"North"});
    EXPECT_FALSE(page->isUnsavedDcSite());
}

TEST_F(CoordinateSystemPageTest, AnUnsavedDcSiteInTheFileOffersSaveSite)
{
    // A file made elsewhere holds a DC site that this database has not seen.
    RecordPtr record;
    // The DC file is read by the component itself and not by the page, because an import through
    // the page would save the site in the database at once.
    std::shared_ptr<IDcToIRecord> importer;
    ASSERT_EQ(components.createAs(kProgIdDcToIRecord, importer), kOk);
    ASSERT_EQ(importer->import(exampleDc("utm_site.dc"), record), kOk);
    putInFile(record, 1.0);
    auto page = makePage();
    // The page notices the unsaved site from the file's record alone, without an import of its
    // own.
    EXPECT_TRUE(page->isUnsavedDcSite());
    EXPECT_TRUE(enabled(*page, "saveSite"));
    modal.script = [](PageDialog& dialog) {
        dynamic_cast<SaveSiteDialog&>(dialog).nameField().type("Brandenburg");
        dialog.ok();
    };
    page->saveSiteAction();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_EQ(savedSites(), std::vector<std::string>{"Brandenburg"});
    // Once the site is saved there is nothing left to offer, so the button is disabled on the page
    // that is still open.
    EXPECT_FALSE(enabled(*page, "saveSite"));
    // The next page on the same file finds the site saved.
    EXPECT_FALSE(makePage()->isUnsavedDcSite());
}

TEST_F(CoordinateSystemPageTest, BatchImportIsSilentOnAMissingRecordButShowsARefusal)
{
    services.getConfigBatch = true;
    auto page = makePage();
    // The return value 0 is the only sign of the failure in batch mode. Successful imports
    // elsewhere in these tests return 1.
    EXPECT_EQ(page->importDcFile((pageTestFolder() / "missing.dc").string()), 0);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();

    // Outside the DC in mode a grid geoid is refused under the old CSIB.
    EXPECT_EQ(page->importDcFile(exampleDc("grid_geoid_site.dc")), 0);
    // Exactly one message is expected, which also shows that the missing file before it added
    // none.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "DC file error");
    EXPECT_EQ(dialogs.shown[0].text, "Coordinate System in DC file contains an unsupported geoid: RGW Demo Geoid");
    // A refused record is not kept, so the page is left without one.
    EXPECT_FALSE(page->loaded().record());

    // Interactively the missing record is explained.
    services.getConfigBatch = false;
    // Clearing the list makes the first entry below the answer to the interactive import and not
    // the earlier refusal.
    dialogs.shown.clear();
    EXPECT_EQ(page->importDcFile((pageTestFolder() / "missing.dc").string()), 0);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].text, "No IRecord Returned.");
}

TEST_F(CoordinateSystemPageTest, ImportFromDcAsksForTheFile)
{
    auto page = makePage();
    // An empty path means that the user cancels the file dialog. The request is still recorded, so
    // its filter can be checked.
    dialogs.paths.push_back(std::nullopt);
    page->importFromDc();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    // The filter is a row of description and pattern pairs separated by bars, closed by two bars.
    EXPECT_EQ(dialogs.fileDialogs[0].request.filter, "DC Files (*.dc)|*.dc|All Files (*.*)|*.*||");
    EXPECT_FALSE(page->isModified());

    dialogs.paths.push_back(dcCopy("utm_site.dc", "ui/Utm.dc"));
    page->importFromDc();
    // The field joins the kind of record and its name with a hyphen.
    EXPECT_EQ(field(*page, "system"), "ZoneBasedSite - Brandenburg UTM");
    EXPECT_EQ(field(*page, "zone"), "UTM 33 North");
    EXPECT_EQ(field(*page, "datum"), "WGS 84");
    EXPECT_EQ(field(*page, "geoid"), "None");
    EXPECT_EQ(field(*page, "csibVersion"), "v1.00 CSIB");
    EXPECT_TRUE(enabled(*page, "details"));

    page->store();
    EXPECT_TRUE(file.isPresent(rt::kCoordinateSystem));
    // This site is stored as a single record. An original is kept beside it only when the stored
    // system had to be adjusted, as in the next test.
    EXPECT_FALSE(file.isPresent(rt::kOriginalCoordinateSystem));
}

TEST_F(CoordinateSystemPageTest, AScaledSiteIsStoredAdjustedBesideItsOriginal)
{
    auto page = makePage();
    ASSERT_EQ(page->importDcFile(dcCopy("lambert_ground_scale.dc", "Lyon.dc")), 1);
    EXPECT_TRUE(page->loaded().flags().needsAdjustment);
    // The block the page holds is now the original at version 1.4, and the adjusted block of the
    // current system is found in the file after store.
    EXPECT_EQ(page->loaded().recordType(), rt::kOriginalCoordinateSystem);
    EXPECT_EQ(page->loaded().csibVersion(), 1.4);
    page->store();
    std::vector<std::uint8_t> original;
    std::vector<std::uint8_t> adjusted;
    // Both reads need a header to fill, but only the two blocks are compared.
    CoordinateSystemHeader header{};
    ASSERT_TRUE(file.readCoordinateSystem(rt::kOriginalCoordinateSystem, header, original));
    ASSERT_TRUE(file.readCoordinateSystem(rt::kCoordinateSystem, header, adjusted));
    // The original is stored byte for byte as the page holds it, while the current record is a
    // separate block written as version 1.0.
    EXPECT_EQ(original, page->loaded().block());
    EXPECT_EQ(readCsibVersionField(adjusted).version, 1.0);
}

TEST_F(CoordinateSystemPageTest, OriginalPageOffersNoWayToReplaceItsSystem)
{
    // The file holds both records at once, so a page can be made for each and the two compared
    // side by side.
    putInFile(site(zone(), adjustment(1.0001, 0, 0)), 1.4, rt::kOriginalCoordinateSystem);
    putInFile(zone(), 1.0);
    auto original = makePage(rt::kOriginalCoordinateSystem);
    auto current = makePage(rt::kCoordinateSystem);
    for (const char* id : {"select", "importDc", "settings"}) {
        EXPECT_FALSE(enabled(*original, id)) << id;
        EXPECT_TRUE(enabled(*current, id)) << id;
    }
    // Looking at the details changes nothing, so this button stays available on the original's
    // page.
    EXPECT_TRUE(enabled(*original, "details"));
    EXPECT_EQ(field(*original, "system"), "ZoneBasedSite - Sample Site");
    EXPECT_EQ(field(*original, "csibVersion"), "v1.40 CSIB");
    EXPECT_EQ(field(*current, "system"), "Projection from Data Collector - Sample Zone");
    EXPECT_EQ(field(*current, "datum"), "Sample Datum");
}

TEST_F(CoordinateSystemPageTest, GeoidFieldShowsTheKindOfGeoid)
{
    // A constant separation is accepted only under the new CSIB, so the setting is switched on
    // before the page is made.
    csSettings.set(CoordinateSettings::kCsib1050, true);
    auto constant = zone();
    constant->setGeoid(constantSeparation());
    putInFile(constant, 10.5);
    auto page = makePage();
    EXPECT_EQ(field(*page, "geoid"), "Constant Separation");

    // A grid geoid embedded instead reads the grid's name and the subgrid note.
    disk.files["/g.sgd"] = gridFile(300, "Small Grid");
    putInFile(zone(), 10.5);
    auto gridPage = makePage();
    // The grid's picture comes first: declined, nothing is embedded.
    dialogs.paths.push_back("/g.sgd");
    gridPage->geoidGridAction();
    // The preview ran once. No script was set, and a dialog without one counts as declined, so the
    // geoid is still "None".
    EXPECT_EQ(modal.runs, 1);
    EXPECT_EQ(field(*gridPage, "geoid"), "None");
    EXPECT_FALSE(gridPage->isModified());

    // Accepted: the picture held the grid's 2 x 2 nodes on its extents, coloured by its heights.
    modal.script = [](PageDialog& dialog) {
        // ASSERT leaves only this function when it fails. dialog.ok() is then not reached, the
        // preview counts as declined, and the checks after the action fail as well.
        auto& preview = dynamic_cast<GeoidGridPreviewDialog&>(dialog);
        const Picture& picture = preview.picture().picture();
        const PictureShape* nodes = picture.find("nodes");
        ASSERT_NE(nodes, nullptr);
        // Points are given as longitude, then latitude. They run from west to east along the
        // southern row at 51 and then along the northern row at 53.
        EXPECT_EQ(nodes->points, (std::vector<PicturePoint>{{8.0, 51.0}, {10.0, 51.0}, {8.0, 53.0}, {10.0, 53.0}}));
        ASSERT_TRUE(picture.heat.has_value());
        EXPECT_NEAR(picture.heat->low, 40.0, 0.2);
        EXPECT_NEAR(picture.heat->high, 43.0, 0.2);
        EXPECT_EQ(picture.find("largest error"), nullptr);  // unknown without the model
        EXPECT_NE(picture.description.find("2 x 2 nodes"), std::string::npos) << picture.description;
        dialog.ok();
    };
    // The first path was used up by the declined attempt, so the file has to be queued again.
    dialogs.paths.push_back("/g.sgd");
    gridPage->geoidGridAction();
    // The note about the subgrid ends with a space, which is part of the field's text.
    EXPECT_EQ(field(*gridPage, "geoid"), "Small Grid (Embedded Subgrid) ");
    // With a grid embedded, the same button now serves to remove it.
    EXPECT_EQ(gridPage->control<Button>("geoidGrid").text(), "Clear Geoid Grid");
    EXPECT_TRUE(enabled(*gridPage, "saveGeoidGrid"));
}

TEST_F(CoordinateSystemPageTest, SelectTakesTheChosenZoneOnce)
{
    std::string failure;
    auto database = openCurrentDatabase(components, failure);
    ASSERT_TRUE(database) << failure;
    const auto zones = database->zones("UTM North (WGS 84)");
    // ASSERT guards the use of the first zone below.
    ASSERT_FALSE(zones.empty());
    auto page = makePage();

    // No group or zone has been set in view, which stands for a user who closes the choice without
    // choosing. The view runs, but the page stays as it was and shows no message.
    page->select();  // the user gives up
    EXPECT_EQ(view->runs, 1);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_FALSE(page->isModified());

    view->group = zones[0].group;
    view->zone = zones[0].name;
    page->select();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_TRUE(page->isModified());
    EXPECT_EQ(field(*page, "zone"), zones[0].name);
    EXPECT_EQ(field(*page, "system"), zones[0].group + " - " + zones[0].name);
    // Storing takes the modified mark away, so the last select can be checked for setting it
    // again.
    page->store();
    ASSERT_TRUE(file.isPresent(rt::kCoordinateSystem));
    const auto stored = page->loaded().block();

    // Choosing what the page holds changes nothing.
    page->select();
    // view still holds the zone chosen before. The page recognises it as its own and keeps both
    // the block and the unmodified state.
    EXPECT_FALSE(page->isModified());
    EXPECT_EQ(page->loaded().block(), stored);
}

TEST_F(CoordinateSystemPageTest, WithoutADatabaseThePageSaysSoOnceAndOffersNothingThatNeedsOne)
{
    // The path leads through "a-file", which the next line creates as an ordinary file. No folder
    // can exist below it, so the database cannot be opened or created.
    setting::kCoordinateSystemDatabase.setValue(components.settings, (pageTestFolder() / "a-file" / "c.db").string());
    std::ofstream(pageTestFolder() / "a-file") << "not a folder";
    putInFile(zone(), 1.0);
    auto page = makePage();
    // One message is enough, even though the page has both a database to open and a record to
    // show.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // Searching backwards from position 0 tests whether the text starts with this phrase. The rest
    // is left open because it depends on the temporary folder.
    EXPECT_EQ(dialogs.shown[0].text.rfind("Unable to read \"", 0), 0u) << dialogs.shown[0].text;
    EXPECT_EQ(dialogs.shown[0].caption, "");
    EXPECT_FALSE(enabled(*page, "select"));
    EXPECT_FALSE(enabled(*page, "importDc"));
    EXPECT_EQ(field(*page, "system"), "None");
    // The record stays in the file untouched.
    page->store();
    // The page shows "None" for a record it could not take over, and storing such a page must not
    // remove the record from the file.
    EXPECT_TRUE(file.isPresent(rt::kCoordinateSystem));
}

TEST(CoordinateSystemReportText, ExtentsInDegreesMinutesAndSeconds)
{
    struct Case {
        double degrees;
        bool latitude;
        const char* text;
    };
    // The sign selects the hemisphere, and zero counts as South or West. Degrees are padded to
    // three places, so 0 has two spaces in front. In 13.0125 the fraction is 0.0125 x 3600 = 45
    // seconds, which gives 0 minutes and 45.0000 seconds.
    const Case cases[] = {
        {-33.5, true, " 33\u00B0" "30'00.0000\"South"},
        {0.0, false, "  0\u00B0" "00'00.0000\"West"},
        {0.0, true, "  0\u00B0" "00'00.0000\"South"},
        {52.25, true, " 52\u00B0" "15'00.0000\"North"},
        {13.0125, false, " 13\u00B0" "00'45.0000\"East"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extentAngleText(c.degrees, c.latitude), c.text) << c.degrees;
}

TEST_F(CoordinateSystemPageTest, ReportEndsWithVersionAndByteOrder)
{
    std::string failure;
    auto database = openCurrentDatabase(components, failure);
    // Version 0 is how an invalid version field is passed on, and false selects the big endian
    // line.
    const std::string invalid = coordinateSystemReport(components, dialogs, zone(), database, 0.0, false);
    const std::string tail = "CSIB Version INVALID. All CSIB information above is suspect. GPS receiver may not use "
                             "this CSIB.\r\nCSIB Format: Big Endian\r\n";
    // The length is checked first because the subtraction below is unsigned and would wrap around
    // for a report shorter than the expected ending.
    ASSERT_GE(invalid.size(), tail.size());
    EXPECT_EQ(invalid.substr(invalid.size() - tail.size()), tail);
    EXPECT_NE(invalid.find("Sample Zone"), std::string::npos);

    const std::string valid = coordinateSystemReport(components, dialogs, zone(), database, 1.4, true);
    EXPECT_NE(valid.find("\r\nCSIB Version: 1.40\r\nCSIB Format: Little Endian\r\n"), std::string::npos);

    // An embedded grid adds its extents.
    csSettings.set(CoordinateSettings::kCsib1050, true);
    putInFile(zone(), 10.5);
    auto page = makePage();
    // The extents begin with the minimum latitude, -33.5, and the minimum longitude, 0.0. Both
    // kinds of hemisphere text are tested this way: 33 degrees 30 minutes South, and zero shown as
    // West.
    disk.files["/g.sgd"] = gridFile(300, "Small Grid", {-33.5, -32.0, 0.0, 1.5});
    dialogs.paths.push_back("/g.sgd");
    // Accepting the preview is needed here, because a declined grid is not embedded and the report
    // would have no extents to show.
    modal.script = [](PageDialog& dialog) { dialog.ok(); };
    page->geoidGridAction();
    const std::string withGrid = page->detailsText();
    // The heading is followed by a line of sixty hyphens and then directly by the minimum
    // latitude, so this search also fixes the order of the three lines.
    EXPECT_NE(withGrid.find("Embedded Geoid Grid Extents\r\n" + std::string(60, '-') + "\r\nMinimum Latitude:  33\u00B0" +
                            "30'00.0000\"South\r\n"),
              std::string::npos)
        << withGrid;
    EXPECT_NE(withGrid.find("Minimum Longitude:   0\u00B0" "00'00.0000\"West\r\n"), std::string::npos);
}

TEST_F(CoordinateSystemPageTest, DetailsWithoutARecordSaySo)
{
    auto page = makePage();
    page->details();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"No Record Selected."});
    // The message replaces the details dialog, which must not be opened without a record.
    EXPECT_EQ(modal.runs, 0);
}

}  // namespace
}  // namespace rigwell::test
