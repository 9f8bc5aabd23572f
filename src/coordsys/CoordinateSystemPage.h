#pragma once

#include "coordsys/CoordinateSystemServices.h"
#include "coordsys/LoadedCoordinateSystem.h"
#include "coordsys/ZoneAreaPicture.h"
#include "controls/PictureBox.h"
#include "cscomponents/ICsSelect.h"
#include "editor/PageRegistry.h"
#include "editor/RecordPage.h"

#include <memory>
#include <string>

namespace rigwell {

class Button;
class Label;

// The page of the coordinate system records: 15 ("Coordinate System") and 39 ("Orig. Coordinate
// System", which offers neither Select, Import From DC nor Coord Sys Settings). It shows the names
// of the coordinate system it holds and runs the operations that load, change and save it; the
// coordinate system itself is a LoadedCoordinateSystem, written into the file by store.
class CoordinateSystemPage : public RecordPage {
public:
    static constexpr int kWidth = 209;
    static constexpr int kHeight = 173;
    static constexpr const char* kDcFileFilter = "DC Files (*.dc)|*.dc|All Files (*.*)|*.*||";

    CoordinateSystemPage(PageHost& host, const PageKind& kind, CoordinateSystemServices& services);

    // The page-kind table's factory for both record types.
    static PageRegistry::Factory factory(CoordinateSystemServices& services);

    [[nodiscard]] bool store() override;
    void refresh() override;
    // The first time the page is shown it opens the database, when construction did not.
    void reloadShared() override;

    // What the wait window says while the database is prepared.
    static constexpr const char* kPreparingText = "Preparing the coordinate system database for first use...";

    // --- Actions (the buttons run them) -----------------------------------------------------------
    void select();
    void importFromDc();
    void editSettings();
    void geoidGridAction();  // "Apply Geoid Grid" or "Clear Geoid Grid", as the button reads
    void saveGeoidGrid();
    void saveSiteAction();
    void details();

    // Imports a DC file: 1 on success (the page then holds it as a new CSIB), 0 on failure.
    int importDcFile(const std::string& path);
    // Adds the held coordinate system to the database as a site of that name and saves the database.
    void saveSite(const std::string& name, bool interactive);

    // --- What tests and the batch flows read ------------------------------------------------------
    const LoadedCoordinateSystem& loaded() const { return loaded_; }
    bool hasDatabase() const { return loaded_.database() != nullptr; }
    // Whether the page has opened (or tried to open) the database yet.
    bool databaseTried() const { return databaseTried_; }
    bool isUnsavedDcSite() const { return unsavedDcSite_; }
    // The report text that Coord Sys Details shows.
    std::string detailsText() const;

protected:
    void afterFirstRefresh() override;

private:
    // Opens the database once (seeding it on first use); answers whether the page has it.
    bool openDatabase();
    void showNames();
    void inform(const std::string& text);
    void afterChange();
    void setUnsavedDcSite(bool unsaved);
    void showArea(const ZoneArea& area);
    cs::ICsSelect* selectionComponent();
    std::unique_ptr<CoordSys> newCoordSys();

    CoordinateSystemServices& services_;
    bool databaseTried_ = false;
    LoadedCoordinateSystem loaded_;
    std::shared_ptr<cs::ICsSelect> selection_;
    bool unsavedDcSite_ = false;

    Label* system_ = nullptr;
    Label* zone_ = nullptr;
    Label* datum_ = nullptr;
    Label* projection_ = nullptr;
    Label* geoid_ = nullptr;
    Label* version_ = nullptr;
    PictureBox* area_ = nullptr;
    Button* settings_ = nullptr;
    Button* details_ = nullptr;
    Button* select_ = nullptr;
    Button* import_ = nullptr;
    Button* geoidGrid_ = nullptr;
    Button* saveSite_ = nullptr;
    Button* saveGeoidGrid_ = nullptr;
};

}  // namespace rigwell
