#pragma once

#include "coordsys/CoordSys.h"
#include "coordsys/CoordinateSettings.h"
#include "coordsys/CsibVersionField.h"
#include "receivers/DeviceType.h"
#include "receivers/RecordType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rigwell {

class ApplicationFile;
class Dialogs;
class FileSystem;
class HelpViewer;
class ModalDialogs;

// Where a newly written CSIB came from; it decides the record type the page writes.
enum class CsibSource { Selection, DcImport, GeoidGrid, SettingsChanged };

// The coordinate system a coordinate system page holds: the record shown, the CSIB block that
// store writes, the record type it goes to (15, or 39 for the original of an adjusted or grid
// geoid system) and the flags of its last accepted check. The page's operations that change it
// live here so that they run without a display; the page refreshes its controls afterwards.
class LoadedCoordinateSystem {
public:
    LoadedCoordinateSystem(cs::IComponentFactory& factory, Dialogs& dialogs, FileSystem& files,
                           RecordType recordType = recordtype::kCoordinateSystem);

    // --- State ---------------------------------------------------------------------------------
    RecordType recordType() const { return recordType_; }
    const std::shared_ptr<cs::IWorkAreaDatabase>& database() const { return database_; }
    void setDatabase(std::shared_ptr<cs::IWorkAreaDatabase> database) { database_ = std::move(database); }
    const cs::RecordPtr& record() const { return record_; }
    const std::vector<std::uint8_t>& block() const { return block_; }
    const CsibCheckFlags& flags() const { return flags_; }
    bool hasEmbeddedGrid() const { return embeddedGrid_; }
    bool isModified() const { return modified_; }
    double csibVersion() const { return versionField_.version; }
    bool littleEndian() const { return versionField_.littleEndian; }

    // Takes a CSIB block (from the file): reads it into the held record and checks its version
    // field. The component's result code; on failure nothing is held.
    cs::HResult load(std::span<const std::uint8_t> block);
    // Takes a newly written CSIB with the check that accepted it, reads it back to hold its record
    // and checks its version field; the page becomes modified.
    void takeNewCsib(CsibSource source, bool newCsib, std::vector<std::uint8_t> block, const CsibCheckFlags& flags,
                     bool embeddedGrid);
    // Drops the record and the block; the page becomes modified.
    void drop();
    // Holds a record without a new block (an import whose CSIB write failed keeps its record).
    void holdRecord(cs::RecordPtr record) { record_ = std::move(record); }
    // The page was changed by its window (added to the file): the next store writes it.
    void markModified() { modified_ = true; }

    // Bytes 8 to 15 of the block; an invalid field is shown as a message.
    void checkVersionField();

    // --- Geoid grid actions ----------------------------------------------------------------------
    // "Apply Geoid Grid": embeds a grid file the user chooses.
    // With preview, the grid's picture is shown first and the user may decline.
    void applyGeoidGrid(const CoordinateSettings& settings, ModalDialogs* preview = nullptr);
    // "Clear Geoid Grid"; ask false is the removal the settings change makes without asking.
    bool clearGeoidGrid(bool ask);
    // "Save Geoid Grid": writes the embedded grid to a file the user chooses.
    void saveGeoidGrid();

    // --- Settings and store ------------------------------------------------------------------
    // "Coord Sys Settings": runs the dialog and rewrites or removes the coordinate system as the
    // new settings demand, then stores the page. False when nothing changed (no store).
    bool editSettings(CoordinateSettings& settings, DeviceType deviceType, ModalDialogs& modal, HelpViewer* help,
                      ApplicationFile& file, bool dcBatchMode);

    // Writes the page into records 15 and 39 (only when modified). An adjusted site is folded into
    // record 15 (CSIB 1.0, or 1.1 in the DC batch mode) beside its original in 39.
    void store(ApplicationFile& file, const CoordinateSettings& settings, bool dcBatchMode);

    // The record type for a CSIB newly written from a source.
    static RecordType chooseRecordType(CsibSource source, RecordType current, const CsibCheckFlags& flags,
                                       bool newCsib);
    // The version written for a source after an accepted check.
    static double versionToWrite(CsibSource source, const CsibCheckFlags& flags, bool newCsib);

private:
    bool holdGeoidResult(CoordSys& system, bool embedded, const char* writeFailure);

    cs::IComponentFactory& factory_;
    Dialogs& dialogs_;
    FileSystem& files_;
    RecordType recordType_;
    std::shared_ptr<cs::IWorkAreaDatabase> database_;
    cs::RecordPtr record_;
    std::vector<std::uint8_t> block_;
    bool haveBlock_ = false;
    CsibCheckFlags flags_;
    bool embeddedGrid_ = false;
    bool modified_ = false;
    CsibVersionField versionField_{1.0, false};
};

// The geoid grid file checks: at most this many bytes, the signature at bytes 2 to 15 and a whole
// header after it (the name and the four extents, up to byte 79): a file cut within its extents
// would embed an area no reader can take.
inline constexpr std::size_t kMaxGeoidGridFileSize = 1026;
bool hasGeoidGridSignature(std::span<const std::uint8_t> grid);
// Bytes 16 to 47, up to the first zero byte.
std::string geoidGridName(std::span<const std::uint8_t> grid);

}  // namespace rigwell
