/*
 * Shows the coordinate system record of a file and lets the user replace it, import it from a DC
 * file, change its settings, add or clear a geoid grid and save a site. The record, its CSIB block
 * and the database live in loaded_, while the page keeps the controls, the modified mark and the
 * unsaved-site flag. The database is opened at most once through openDatabase, which the actions
 * call first because the file's record is loaded there too. An action that alters loaded_ calls
 * afterChange to carry the change to the page's modified mark, and refresh repaints from loaded_.
 * Nothing chosen by select or importDcFile reaches the file until store hands it to loaded_.store.
 */
#include "coordsys/CoordinateSystemPage.h"

#include "base/Dialogs.h"
#include "base/TextFormat.h"
#include "controls/Button.h"
#include "controls/Label.h"
#include "controls/ModalDialogs.h"
#include "coordsys/CoordinateSettings.h"
#include "coordsys/CoordinateSystemPageDialogs.h"
#include "coordsys/CoordinateSystemReportText.h"
#include "coordsys/CsResultText.h"
#include "coordsys/DcSites.h"
#include "cscomponents/ICoordinateSystem.h"
#include "cscomponents/IDcToIRecord.h"
#include "cscomponents/IGeoidRecord.h"
#include "cscomponents/ISite.h"
#include "cscomponents/IZone.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/ProgIds.h"
#include "coordsys/ZoneAreaPicture.h"
#include "editor/Form.h"

namespace rigwell {

using namespace cs;

namespace {

constexpr const char* kNone = "None";

// The page's modal dialogs run through its window.
class HostModalDialogs : public ModalDialogs {
public:
    // Holds only a reference to the host, so the actions create this adapter on the stack for the
    // length of one call.
    explicit HostModalDialogs(PageHost& host) : host_(host) {}
    void run(PageDialog& dialog) override { host_.runModal(dialog); }

private:
    PageHost& host_;
};

// Compares with the whole mask, since a test for non-zero would accept a partial match: value 4
// against bits 6 gives 4, which is not 6, so the answer is false.
bool allBitsSet(std::int32_t value, std::int32_t bits) { return (value & bits) == bits; }

}  // namespace

CoordinateSystemPage::CoordinateSystemPage(PageHost& host, const PageKind& kind, CoordinateSystemServices& services)
    : RecordPage(host, kind), services_(services),
      loaded_(services.factory, host.dialogs(), services.files, kind.recordType)
{
    // Value rows beside the map of the zone's area of use.
    Form::Geometry geometry;
    geometry.labelWidth = 100;  // value rows start half a label width in
    geometry.right = 138;
    Form form(panel(), geometry);
    system_ = &form.value("system", "S&ystem:");
    zone_ = &form.value("zone", "&Zone:");
    datum_ = &form.value("datum", "&Datum:");
    projection_ = &form.value("projection", "&Projection:");
    geoid_ = &form.value("geoid", "&Geoid:");

    // The buttons form two columns 98 units apart, so the second one starts at 108; the version
    // label uses the same 108 to line up with it. Rows are 18 units apart.
    const int top = form.nextRowTop() + 6;
    auto button = [this](const char* id, const char* text, int column, int row) -> Button& {
        return panel().add<Button>(id, text, ControlRect{10 + column * 98, row, 92, 14});
    };
    select_ = &button("select", "&Select", 0, top);
    import_ = &button("importDc", "&Import From DC", 1, top);
    settings_ = &button("settings", "Coord Sys Settings", 0, top + 18);
    details_ = &button("details", "Coord Sys &Details", 1, top + 18);
    geoidGrid_ = &button("geoidGrid", "Apply Geoid Grid", 0, top + 36);
    saveGeoidGrid_ = &button("saveGeoidGrid", "Save Geoid Grid", 1, top + 36);
    saveSite_ = &button("saveSite", "S&ave Site", 0, top + 54);
    version_ = &panel().add<Label>("csibVersion", "", ControlRect{108, top + 57, 92, 8});
    // Sits to the right of the value rows, which end at 138, and its height depends on top so that
    // it ends 4 units above the first button row.
    area_ = &panel().add<PictureBox>("areaOfUse", ControlRect{141, 4, 57, top - 8});

    select_->onClicked = [this] { select(); };
    import_->onClicked = [this] { importFromDc(); };
    settings_->onClicked = [this] { editSettings(); };
    details_->onClicked = [this] { details(); };
    geoidGrid_->onClicked = [this] { geoidGridAction(); };
    saveGeoidGrid_->onClicked = [this] { saveGeoidGrid(); };
    saveSite_->onClicked = [this] { saveSiteAction(); };

    // A file that holds the record needs the database for its names now; otherwise it is opened
    // (and on first use seeded) when the page is first shown or an action needs it.
    if (file().isPresent(recordType()))
        openDatabase();
}

bool CoordinateSystemPage::openDatabase()
{
    // Later calls only report how the first attempt ended, so a failed opening is announced once
    // and not repeated by each action.
    if (databaseTried_)
        return hasDatabase();
    databaseTried_ = true;
    std::string failure;
    std::shared_ptr<cs::IWorkAreaDatabase> database;
    // Captures locals by reference and the result is read right below, so whilePreparing has to
    // run this before it returns.
    auto open = [&] { database = openCurrentDatabase(services_.factory, failure); };
    if (services_.whilePreparing)
        services_.whilePreparing(kPreparingText, open);
    else
        open();
    // The database is set before the block is loaded. A null one is set as well, and hasDatabase
    // then tells the outcome.
    loaded_.setDatabase(database);
    if (!hasDatabase()) {
        inform(failure);
        return false;
    }
    CoordinateSystemHeader header{};
    std::vector<std::uint8_t> block;
    // The result of this method is about the database only: a block that fails to load is
    // reported, yet the method still returns true.
    if (file().isPresent(recordType()) && file().readCoordinateSystem(recordType(), header, block)) {
        if (HResult loadedCode = loaded_.load(block); failed(loadedCode))
            inform(resultText(loadedCode, 0.0));
    }
    return true;
}

void CoordinateSystemPage::reloadShared()
{
    if (databaseTried_)
        return;
    // afterFirstRefresh clears the modified mark, so the earlier state is kept here and put back
    // at the end.
    const bool wasModified = isModified();
    openDatabase();
    // The page was made before the database was open: show the system again as a new page would.
    refresh();
    afterFirstRefresh();
    setModified(wasModified);
}

PageRegistry::Factory CoordinateSystemPage::factory(CoordinateSystemServices& services)
{
    // The services are captured by reference and must outlive the returned factory.
    return [&services](PageHost& host, const PageKind& kind) {
        return std::make_unique<CoordinateSystemPage>(host, kind, services);
    };
}

void CoordinateSystemPage::inform(const std::string& text) { host().dialogs().inform(text, MessageIcon::None, ""); }

std::unique_ptr<CoordSys> CoordinateSystemPage::newCoordSys()
{
    return std::make_unique<CoordSys>(services_.factory, host().dialogs());
}

void CoordinateSystemPage::afterFirstRefresh()
{
    // Decides whether the record is a DC site not yet in the database, which needs both the
    // database and a record that can be attached. The second refresh then repaints the buttons,
    // including the geoid grid button switched off just above.
    if (hasDatabase()) {
        saveGeoidGrid_->setEnabled(false);
        auto system = newCoordSys();
        if (loaded_.record() && system->attachRecord(loaded_.database(), loaded_.record())) {
            setUnsavedDcSite(rigwell::isUnsavedDcSite(loaded_.record(), *loaded_.database(), host().dialogs()));
            refresh();
        }
    }
    // Filling the page for the first time is not an edit by the user.
    setModified(false);
}

void CoordinateSystemPage::setUnsavedDcSite(bool unsaved)
{
    // The flag and the button change together here, because refresh later sets the button again
    // from the flag.
    unsavedDcSite_ = unsaved;
    saveSite_->setEnabled(unsaved);
}

void CoordinateSystemPage::afterChange()
{
    // Only ever sets the mark. An action that was cancelled or failed leaves loaded_ as it was,
    // and an earlier change to the page is not forgotten.
    if (loaded_.isModified())
        setModified(true);
}

void CoordinateSystemPage::refresh()
{
    // The original coordinate system is for viewing: select, import and settings stay off for it
    // even when a database is open.
    const bool original = recordType() == recordtype::kOriginalCoordinateSystem;
    // Without a database nothing that needs one is offered.
    for (Button* b : {select_, import_})
        b->setEnabled(!original && hasDatabase());
    settings_->setEnabled(!original);
    if (loaded_.record()) {
        showNames();
        details_->setEnabled(true);
        // With a record this is the version of its own CSIB; without one, further down, it is the
        // version from the program settings. A value of 10.5 reads "v10.50 CSIB".
        version_->setText(formatText("v%.2f CSIB", loaded_.csibVersion()));
        geoidGrid_->setEnabled(services_.settings.geoidGridsSupported());
        // geoidGridAction makes the same hasEmbeddedGrid test, so the caption names what a click
        // will do. Both places have to change together.
        geoidGrid_->setText(loaded_.hasEmbeddedGrid() ? "Clear Geoid Grid" : "Apply Geoid Grid");
        saveGeoidGrid_->setEnabled(loaded_.hasEmbeddedGrid());
        saveSite_->setEnabled(unsavedDcSite_);
        showArea(zoneAreaOf(*loaded_.record(), loaded_.database().get()));
    } else {
        for (Label* field : {system_, zone_, datum_, projection_, geoid_})
            field->setText(kNone);
        details_->setEnabled(false);
        // Goes through the setter so that a flag from an earlier record cannot switch the button
        // on again later.
        setUnsavedDcSite(false);
        geoidGrid_->setText("Apply Geoid Grid");
        geoidGrid_->setEnabled(false);
        saveGeoidGrid_->setEnabled(false);
        version_->setText(formatText("v%.2f CSIB", services_.settings.csibVersion()));
        showArea({});
    }
}

void CoordinateSystemPage::showArea(const ZoneArea& area)
{
    // Works on its own copy of the picture, which is made compact and loses its legend for the
    // small box. An empty area is passed when there is no record.
    Picture picture = zoneAreaPicture(area);
    picture.compact = true;
    picture.legend.clear();
    area_->setPicture(std::move(picture));
}

void CoordinateSystemPage::showNames()
{
    // Reset first, so that an early return below leaves "None" in a field and not a name from the
    // previous system.
    for (Label* field : {system_, zone_, datum_, projection_, geoid_})
        field->setText(kNone);
    // The record is used without a null test; refresh calls this only when there is one.
    const RecordPtr& record = loaded_.record();
    const ICoordinateSystem* system = record->asCoordinateSystem();
    if (system == nullptr) {
        inform("Invalid Coordinate System");
        return;
    }
    // Returns false only when the datum cannot be read. A successful read that yields no datum is
    // shown as WGS84.
    auto datumName = [&](const char* failure) {
        auto datum = system->datum();
        if (!datum.ok()) {
            inform(failure);
            return false;
        }
        datum_->setText(datum.value ? datum.value->name() : "WGS84");
        return true;
    };
    // The parameter decides whether a failed read is reported: zones pass true, zone-based sites
    // pass false and just keep "None". A missing geoid is silent in both cases.
    auto showGeoid = [&](bool messages) {
        auto geoid = system->geoid();
        if (!geoid.ok()) {
            if (messages)
                inform("Invalid CS - Unable to get zones geoid name!");
            return;
        }
        if (!geoid.value || geoid.value->asGeoid() == nullptr)
            return;
        // A geoid of this kind is shown by a fixed text in place of its record name, and without
        // the embedded grid suffix.
        if (allBitsSet(geoid.value->asGeoid()->geoidKind(), kGeoidConstantSeparation))
            geoid_->setText("Constant Separation");
        else
            geoid_->setText(geoid.value->name() + (loaded_.hasEmbeddedGrid() ? " (Embedded Subgrid) " : ""));
    };

    const std::uint32_t kinds = record->kindFlags();
    // Both the kind flag and the interface are checked, because the interface pointer is used
    // straight away.
    if ((kinds & kZoneFlag) != 0 && record->asZone() != nullptr) {
        const IZone& zone = *record->asZone();
        zone_->setText(record->name());
        system_->setText(zone.groupName() + " - " + record->name());
        projection_->setText(zone.projectionName());
        datumName("Invalid CS - Unable to get zones datum name!");
        showGeoid(true);
    } else if ((kinds & kSiteFlag) != 0 && record->asSite() != nullptr) {
        const std::string name = record->name();
        if (!datumName("Invalid CS - Unable to get the sites datum info!"))
            return;
        // Compares the whole kind value, not one bit: the branch above already knows this is a
        // site, and only the exact zone-based combination has a zone to read. Other sites are
        // shown as DC sites with an empty zone field.
        if (kinds == kZoneBasedSite) {
            system_->setText("ZoneBasedSite - " + name);
            auto zone = zoneOf(record);
            if (!zone) {
                inform("Invalid CS - Unable to get the sites zone info!");
                return;
            }
            zone_->setText(zone->name());
            projection_->setText(zone->asZone()->projectionName());
            showGeoid(false);
        } else {
            system_->setText("DC Site - " + name);
            zone_->setText("");
        }
    } else {
        inform("Invalid type of Coord System i.e. not a Site, Datum or Zone");
    }
}

bool CoordinateSystemPage::store()
{
    // The page can be marked modified without loaded_ knowing, so the mark is passed down before
    // loaded_ stores the record.
    if (isModified())
        loaded_.markModified();
    loaded_.store(file(), services_.settings, services_.dcInBatch);
    setModified(false);
    return true;
}

// --- Select ----------------------------------------------------------------------------------------

ICsSelect* CoordinateSystemPage::selectionComponent()
{
    // Created on first use and kept for later selections; the returned pointer stays owned by the
    // page.
    if (selection_)
        return selection_.get();
    std::shared_ptr<ICsSelect> made;
    if (HResult created = services_.factory.createAs(kProgIdSelect, made); failed(created)) {
        inform(creationText(kProgIdSelect, created));
        return nullptr;
    }
    // Each step runs only if the one before succeeded, so result ends up holding the first failure
    // for the message.
    HResult result = made->setCallerName("Rigwell");
    if (succeeded(result))
        result = made->setup(-1);
    if (succeeded(result))
        result = made->setup(0);
    if (failed(result)) {
        inform(resultText(result, 1.0) + "\nUnable to initialize Coordinate Selection Wizard!");
        return nullptr;
    }
    // Kept only after the whole setup has succeeded, so a failed attempt starts again from a new
    // component at the next click.
    selection_ = std::move(made);
    return selection_.get();
}

void CoordinateSystemPage::select()
{
    openDatabase();
    auto finish = [this] { setUnsavedDcSite(false); };
    if (!hasDatabase()) {
        select_->setEnabled(false);
        import_->setEnabled(false);
        inform("No Coordinate System database is loaded!");
        return finish();
    }
    ICsSelect* selection = selectionComponent();
    if (selection == nullptr)
        return finish();
    selection->setView(services_.selectionView);
    RecordPtr chosen;
    HResult result = selection->run(*loaded_.database(), 0, chosen);
    // kInvalidArgument ends the selection without a message. A successful run that returns no
    // record is reported like a failure.
    if (result != kInvalidArgument && (failed(result) || !chosen)) {
        inform(resultText(result, 1.0) + "\nNo Coordinate System selected!");
    } else if (succeeded(result) && chosen) {
        bool same = false;
        // Picking the system that is already loaded must not rewrite its CSIB or mark the page
        // modified, so the two records are compared first.
        if (loaded_.record()) {
            auto equal = loaded_.record()->isEqual(*chosen);
            if (!equal.ok()) {
                inform(resultText(equal.code, 1.0) +
                       "\nInternal error: Failed to compare original CoordSys with selected one!");
                return;
            }
            same = equal.value;
        }
        if (!same) {
            const bool newCsib = services_.settings.newCsib();
            auto system = newCoordSys();
            // The support check runs only on a record that could be attached; a failure of either
            // gives the same message.
            if (!system->attachRecord(loaded_.database(), chosen) || !system->checkReceiverSupport(false, newCsib)) {
                inform("The selected Coordinate System is not supported on receivers. Please see \"Unsupported "
                       "Coordinate System\" section in help file.");
            } else {
                const double version = LoadedCoordinateSystem::versionToWrite(CsibSource::Selection, system->flags(),
                                                                              newCsib);
                // A copy of the present block is passed in, so if the CSIB cannot be made the
                // loaded one is still intact. Only a finished block is moved into loaded_.
                std::vector<std::uint8_t> block = loaded_.block();
                if (!system->GetCSIBBlob(version, block)) {
                    inform("Internal error - Unable to interpolate CSIB version: " + formatText("%.2f", version) +
                           " from selection. Final CSIB write fails.");
                } else {
                    loaded_.takeNewCsib(CsibSource::Selection, newCsib, std::move(block), system->flags(),
                                        system->hasEmbeddedGeoidGrid());
                    afterChange();
                }
            }
        }
    }
    refresh();
    finish();
}

// --- DC import and sites --------------------------------------------------------------------------

void CoordinateSystemPage::importFromDc()
{
    openDatabase();
    setUnsavedDcSite(false);
    FileDialogRequest request;
    request.filter = kDcFileFilter;
    request.defaultExtension = "dc";
    request.fileMustExist = true;
    // The return value is not needed here, since importDcFile reports its own failures and the
    // page is refreshed whether or not a file was chosen.
    if (auto path = host().dialogs().openFile(request))
        importDcFile(*path);
    refresh();
}

// Returns 1 when the file's system has been taken over and 0 otherwise. It does not refresh the
// page; importFromDc does that afterwards.
int CoordinateSystemPage::importDcFile(const std::string& path)
{
    openDatabase();
    std::shared_ptr<IDcToIRecord> importer;
    if (HResult created = services_.factory.createAs(kProgIdDcToIRecord, importer); failed(created)) {
        inform(creationText(kProgIdDcToIRecord, created));
        return 0;
    }
    RecordPtr record;
    HResult imported = importer->import(path, record);
    // The returned record decides, not the result code, which serves only for the message. Both
    // messages are held back in the batch modes.
    if (!record) {
        if (!services_.dcInBatch && !services_.getConfigBatch) {
            inform("No IRecord Returned.");
            inform(resultText(imported, 1.0));
        }
        return 0;
    }
    const bool newCsib = services_.settings.newCsib();
    auto system = newCoordSys();
    if (!system->attachRecord(loaded_.database(), record) ||
        !system->checkReceiverSupport(services_.dcInBatch, newCsib)) {
        // Unlike select, this shows the text that the system itself recorded for the failed
        // attachment or support check.
        host().dialogs().inform(system->errorText(), MessageIcon::Warning, "DC file error");
        return 0;
    }
    loaded_.holdRecord(system->record());
    const double version = LoadedCoordinateSystem::versionToWrite(CsibSource::DcImport, system->flags(), newCsib);
    std::vector<std::uint8_t> block = loaded_.block();
    if (!system->GetCSIBBlob(version, block)) {
        inform("Internal error - Unable to import DC file: final CSIB write fails.");
        return 0;
    }
    loaded_.takeNewCsib(CsibSource::DcImport, newCsib, std::move(block), system->flags(),
                        system->hasEmbeddedGeoidGrid());
    afterChange();
    // A site the database does not have yet is saved at once under a name taken from the file
    // path. It is not an interactive save, so an existing site of that name is passed over without
    // a message.
    if (loaded_.record() && rigwell::isUnsavedDcSite(loaded_.record(), *loaded_.database(), host().dialogs()))
        saveSite(siteNameFromPath(path), false);
    setUnsavedDcSite(false);
    return 1;
}

// Adds the page's record to the database as a site by renaming it for a moment, cloning it and
// giving it its old names back. The interactive flag only decides whether an already existing site
// is reported.
void CoordinateSystemPage::saveSite(const std::string& name, bool interactive)
{
    openDatabase();
    // Held by value, so the record stays alive for restoreNames even after the database is
    // replaced near the end.
    const RecordPtr record = loaded_.record();
    if (!record)
        return;
    const std::string oldName = record->name();
    const std::string oldShortName = record->shortName();
    // Checked before the record is touched, so this return has no names to restore.
    if (name.empty() || name.size() > kMaxSiteNameLength) {
        inform("Site name (" + name + ") is invalid (must be between 1-31 characters). Site will not be saved.");
        return;
    }
    // Once the renaming has been tried, each way out has to run this, or the page's record would
    // keep the site name.
    auto restoreNames = [&] {
        record->setName(oldName);
        record->setShortName(oldShortName);
    };
    const auto& database = loaded_.database();
    if (!database) {
        inform("No Database Selected");
        return restoreNames();
    }
    HResult named = record->setName(name);
    if (succeeded(named))
        named = record->setShortName(name);
    // A failed renaming does not stop the save; the user is warned and the site is still added.
    if (failed(named))
        inform(resultText(named, 1.0) + "\nWarning only, will add site as \"Zone from Data Collector\"");
    ISiteCollection* sites = database->sites();
    if (sites == nullptr) {
        inform("Enable to QI!");
        inform(resultText(kFail, 1.0));
        return restoreNames();
    }
    // The database keeps a copy: giving the page's record its names back must not rename the site.
    HResult added = sites->add(record->clone());
    if (added == kSiteExists) {
        if (interactive)
            inform(resultText(added, 1.0));
        return restoreNames();
    }
    if (failed(added)) {
        inform(resultText(added, 1.0));
        return restoreNames();
    }
    // The new site is written back to the database's own path before the database is opened again
    // from there; in the opposite order the reopened one would lack it.
    const std::string path = database->path();
    if (failed(database->saveTo(path))) {
        inform("Unable to save site to " + path);
        return restoreNames();
    }
    std::string failure;
    // If reopening fails, loaded_ is left without a database and the reason is shown.
    loaded_.setDatabase(openCurrentDatabase(services_.factory, failure));
    if (!hasDatabase())
        inform(failure);
    restoreNames();
}

void CoordinateSystemPage::saveSiteAction()
{
    openDatabase();
    SaveSiteDialog dialog(&host().dialogs());
    host().runModal(dialog);
    // The name is passed on as typed; saveSite checks its length, and an existing site is reported
    // because this is an interactive save.
    if (dialog.wasAccepted())
        saveSite(dialog.name(), true);
    setUnsavedDcSite(false);
}

// --- Settings, geoid grid, details ------------------------------------------------------------------

void CoordinateSystemPage::editSettings()
{
    openDatabase();
    HostModalDialogs modal(host());
    // The device type stored in the file travels along as a plain number and is cast here. The
    // file itself is passed too, and the page counts as unmodified afterwards.
    loaded_.editSettings(services_.settings, static_cast<DeviceType>(fileDeviceType()), modal, services_.help,
                         file(), services_.dcInBatch);
    setModified(false);
    refresh();
}

void CoordinateSystemPage::geoidGridAction()
{
    openDatabase();
    if (loaded_.hasEmbeddedGrid())
        loaded_.clearGeoidGrid(true);
    else {
        HostModalDialogs preview(host());
        // The adapter is passed by address for the preview and lives only until this branch ends.
        loaded_.applyGeoidGrid(services_.settings, &preview);
    }
    afterChange();
    refresh();
}

void CoordinateSystemPage::saveGeoidGrid()
{
    openDatabase();
    // There is no afterChange here, so saving the grid leaves the page's modified mark as it was.
    loaded_.saveGeoidGrid();
}

std::string CoordinateSystemPage::detailsText() const
{
    return coordinateSystemReport(services_.factory, host().dialogs(), loaded_.record(), loaded_.database(),
                                  loaded_.csibVersion(), loaded_.littleEndian());
}

void CoordinateSystemPage::details()
{
    // Needed before the record test, because a record in the file is not loaded until the database
    // is open.
    openDatabase();
    if (!loaded_.record()) {
        inform("No Record Selected.");
        return;
    }
    // The report text is built once, when the dialog is made, from the record and the database as
    // they are at that moment.
    CoordinateSystemReportDialog dialog(&host().dialogs(), detailsText());
    host().runModal(dialog);
}

}  // namespace rigwell
