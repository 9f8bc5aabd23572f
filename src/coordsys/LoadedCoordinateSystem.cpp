/*
 * Keeps a coordinate system in two forms, the parsed record and the block of bytes, and carries
 * changes from user actions through to the application file. Each change works on a temporary
 * CoordSys attached to the record or block, and its result replaces the held state once the new
 * block has been written. Changes set modified_, and store writes or clears the file's records
 * only when it is set. The block, the flags and the record type have to change together, because
 * store picks its branch from them.
 */
#include "coordsys/LoadedCoordinateSystem.h"

#include "controls/ModalDialogs.h"
#include "coordsys/CoordinateSystemPageDialogs.h"
#include "coordsys/GeoidSubgridPicture.h"

#include "appfile/ApplicationFile.h"
#include "base/FileSystem.h"
#include "coordsys/CoordinateSettingsDialog.h"
#include "coordsys/CsResultText.h"
#include "controls/ModalDialogs.h"
#include "base/Dialogs.h"

#include <algorithm>
#include <cstring>

namespace rigwell {

namespace {

// The closing zero is part of the signature: 13 characters and the zero make the 14 bytes compared
// at offsets 2 to 15.
constexpr char kGridSignature[14] = {'Q', 'V', 'R', ' ', 'G', 'R', 'I', 'D', ' ', 'F', 'I', 'L', 'E', '\0'};

FileDialogRequest gridFileDialog(bool save)
{
    FileDialogRequest request;
    request.filter = "Geoid Subgrid Files (*.sgd)|*.sgd|All Files (*.*)|*.*||";
    request.defaultExtension = "sgd";
    // Saving may name a new file but asks before overwriting; opening needs a file that exists.
    request.overwritePrompt = save;
    request.fileMustExist = !save;
    return request;
}

}  // namespace

bool hasGeoidGridSignature(std::span<const std::uint8_t> grid)
{
    constexpr std::size_t kHeaderSize = 80;
    // The size test has to come first, since it keeps memcmp inside the buffer. A 79-byte grid
    // fails here even with a correct signature.
    return grid.size() >= kHeaderSize && std::memcmp(grid.data() + 2, kGridSignature, sizeof kGridSignature) == 0;
}

std::string geoidGridName(std::span<const std::uint8_t> grid)
{
    if (grid.size() <= 16)
        return {};
    // The field is cut to what is there: a 20-byte grid leaves 4 bytes to search, one of 48 bytes
    // or more gives the full 32.
    auto field = grid.subspan(16, std::min<std::size_t>(32, grid.size() - 16));
    // A name that fills the field has no zero byte; find then returns the field's end and all 32
    // bytes are taken.
    auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

LoadedCoordinateSystem::LoadedCoordinateSystem(cs::IComponentFactory& factory, Dialogs& dialogs, FileSystem& files,
                                               RecordType recordType)
    : factory_(factory), dialogs_(dialogs), files_(files), recordType_(recordType)
{
}

// Leaves modified_ alone, so loading by itself gives store nothing to write.
cs::HResult LoadedCoordinateSystem::load(std::span<const std::uint8_t> block)
{
    CoordSys system(factory_, dialogs_);
    cs::HResult result = system.attachBlob(database_, block);
    if (cs::failed(result)) {
        record_.reset();
        block_.clear();
        haveBlock_ = false;
        return result;
    }
    record_ = system.record();
    block_.assign(block.begin(), block.end());
    haveBlock_ = true;
    embeddedGrid_ = system.hasEmbeddedGeoidGrid();
    // Reads block_, so it has to follow the assignment above.
    checkVersionField();
    return result;
}

// The flags must be those of the check made on this same block, because store later decides from
// them whether to fold the adjustment.
void LoadedCoordinateSystem::takeNewCsib(CsibSource source, bool newCsib, std::vector<std::uint8_t> block,
                                         const CsibCheckFlags& flags, bool embeddedGrid)
{
    block_ = std::move(block);
    haveBlock_ = true;
    flags_ = flags;
    embeddedGrid_ = embeddedGrid;
    modified_ = true;
    // The current type goes in as an argument because a settings change keeps it, while the other
    // sources replace it.
    recordType_ = chooseRecordType(source, recordType_, flags, newCsib);
    CoordSys system(factory_, dialogs_);
    if (cs::succeeded(system.attachBlob(database_, block_)))
        record_ = system.record();
    checkVersionField();
}

void LoadedCoordinateSystem::drop()
{
    record_.reset();
    block_.clear();
    haveBlock_ = false;
    embeddedGrid_ = false;
    // Marks the removal as a change too: with no block held, the next store clears the record's
    // presence in the file.
    modified_ = true;
}

void LoadedCoordinateSystem::checkVersionField()
{
    versionField_ = readCsibVersionField(block_);
    // Version 0.0 marks a field that could not be read as valid. The user is told, but the block
    // stays held.
    if (versionField_.version == 0.0)
        dialogs_.inform(kInvalidCsibVersionMessage, MessageIcon::None, "");
}

// An adjustment leads to the original's record type only for the older CSIB form. For example,
// needsAdjustment with newCsib false gives kOriginalCoordinateSystem for a selection, and with
// newCsib true kCoordinateSystem. An import with a grid geoid goes to the original's type whatever
// newCsib says.
RecordType LoadedCoordinateSystem::chooseRecordType(CsibSource source, RecordType current,
                                                    const CsibCheckFlags& flags, bool newCsib)
{
    switch (source) {
    case CsibSource::Selection:
        return flags.needsAdjustment && !newCsib ? recordtype::kOriginalCoordinateSystem : recordtype::kCoordinateSystem;
    case CsibSource::DcImport:
        return flags.hasGridGeoid || (flags.needsAdjustment && !newCsib) ? recordtype::kOriginalCoordinateSystem
                                                                         : recordtype::kCoordinateSystem;
    case CsibSource::GeoidGrid:
        return recordtype::kCoordinateSystem;
    case CsibSource::SettingsChanged:
        break;
    }
    return current;
}

// Example: with only extentsKnown set and newCsib false, an import gets kCsibVersion140, but a
// selection or a settings change gets kCsibVersion100, since the grid geoid and extents flags
// count for imports alone.
double LoadedCoordinateSystem::versionToWrite(CsibSource source, const CsibCheckFlags& flags, bool newCsib)
{
    if (source == CsibSource::GeoidGrid || newCsib)
        return kCsibVersion1050;
    bool needs14 = flags.needsAdjustment;
    if (source == CsibSource::DcImport)
        needs14 = needs14 || flags.hasGridGeoid || flags.extentsKnown;
    return needs14 ? kCsibVersion140 : kCsibVersion100;
}

// --- Geoid grid actions ---------------------------------------------------------------------------

bool LoadedCoordinateSystem::holdGeoidResult(CoordSys& system, bool embedded, const char* writeFailure)
{
    // The new block is written into a copy, so a failed write leaves the held block, flags and
    // record type as they were.
    std::vector<std::uint8_t> block = block_;
    if (!system.GetCSIBBlob(kCsibVersion1050, block)) {
        dialogs_.inform(system.errorText(), MessageIcon::Error, "Coordinate System Error");
        dialogs_.inform(writeFailure, MessageIcon::Warning, "Internal Error");
        return false;
    }
    block_ = std::move(block);
    haveBlock_ = true;
    // The old flags came from a check of the replaced block. They are reset so that store does not
    // act on them and fold an adjustment for the new one.
    flags_ = {};
    modified_ = true;
    recordType_ = recordtype::kCoordinateSystem;
    record_ = system.record();
    checkVersionField();
    embeddedGrid_ = embedded;
    return true;
}

// Checks run from cheap to costly: settings and record, file choice, size, signature, preview,
// embedding. Every early return comes before holdGeoidResult, so a refusal or a cancelled dialog
// leaves block_ and modified_ untouched.
void LoadedCoordinateSystem::applyGeoidGrid(const CoordinateSettings& settings, ModalDialogs* preview)
{
    if (!settings.geoidGridsSupported() || !record_) {
        dialogs_.inform("Internal Error: This operation should not have been allowed. Please notify Veradyn Support",
                        MessageIcon::Warning);
        return;
    }
    CoordSys system(factory_, dialogs_);
    system.attachRecord(database_, record_);
    auto path = dialogs_.openFile(gridFileDialog(false));
    if (!path)
        return;
    // One byte past the limit tells a file that is too large without reading it further.
    auto grid = files_.readPrefix(*path, kMaxGeoidGridFileSize + 1);
    if (!grid) {
        dialogs_.inform("Rigwell was unable to open the specified geoid grid file. \nPlease check that the file exists "
                        "and try again.",
                        MessageIcon::Warning);
        return;
    }
    // A file of exactly 1026 bytes passes; a longer one arrives here as 1027 bytes and is refused.
    if (grid->size() > kMaxGeoidGridFileSize) {
        dialogs_.inform("The selected geoid grid file is larger than 1 KB in size, and is therefore too large to be "
                        "embedded in the coordinate system. \nPlease read the online help for this dialog for more "
                        "infomation.",
                        MessageIcon::Warning, "Geoid file too large");
        return;
    }
    // Passing this also guarantees 80 bytes, so geoidGridName below has its whole 32-byte field to
    // read.
    if (!hasGeoidGridSignature(*grid)) {
        dialogs_.inform("The selected file is not in Veradyn Grid Format, and therefore cannot be embedded into the "
                        "coordinate system.",
                        MessageIcon::Warning, "Selected file not in correct format");
        return;
    }
    if (preview != nullptr) {
        // A grid that yields no picture input is not put to the user; it goes straight on to the
        // embedding, which reports its own errors.
        if (auto input = subgridPictureInput(factory_, *grid)) {
            GeoidGridPreviewDialog dialog(&dialogs_, geoidSubgridPicture(*input));
            preview->run(dialog);
            if (!dialog.wasAccepted())
                return;
        }
    }
    if (!system.EmbedGeoidGridData(*grid, geoidGridName(*grid))) {
        dialogs_.inform(system.errorText(), MessageIcon::Error, "Geoid Grid Embedding Process Failed");
        dialogs_.inform("Rigwell was unable to embed the geoid grid data into the loaded coordinate system",
                        MessageIcon::Warning);
        return;
    }
    holdGeoidResult(system, true,
                    "Internal Error: Embedding the geoid succeeded, but now Rigwell is unable to create the "
                    "configuration file.");
}

// False means either that the user declined or that the removal failed. With ask false only
// failure is left, and editSettings relies on this to decide whether to drop the system.
bool LoadedCoordinateSystem::clearGeoidGrid(bool ask)
{
    if (ask && !dialogs_.askYesNo("Are you sure that you want to remove the embedded geoid grid from the coordinate "
                                  "system? \nThis may give you invalid vertical results! Only do this if you added the "
                                  "geoid in error, \nor if you are replacing the geoid with a vertical height "
                                  "adjustment.",
                                  MessageIcon::Question, "Remove Geoid?"))
        return false;
    CoordSys system(factory_, dialogs_);
    // The order matters: the record must be attached before its grid can be removed, and a missing
    // record stops the chain before either call.
    if (!record_ || !system.attachRecord(database_, record_) || !system.RemoveEmbeddedGeoidGrid()) {
        dialogs_.inform(system.errorText(), MessageIcon::Error, "Geoid Grid Removal Process Failed");
        dialogs_.inform("Internal Error: Rigwell was unable to remove the geoid grid from the current coordinate system.",
                        MessageIcon::Warning, "Internal Error");
        return false;
    }
    return holdGeoidResult(system, false,
                           "Internal Error: Removing the geoid succeeded, but now Rigwell is unable to create the "
                           "configuration file.");
}

void LoadedCoordinateSystem::saveGeoidGrid()
{
    CoordSys system(factory_, dialogs_);
    if (record_)
        system.attachRecord(database_, record_);
    auto path = dialogs_.saveFile(gridFileDialog(true));
    if (!path)
        return;
    // The grid is taken out and checked first, so that a failure leaves no file behind.
    cs::Bytes grid;
    if (!system.ReturnEmbeddedGeoidGridData(grid)) {
        dialogs_.inform(system.errorText(), MessageIcon::Error, "Geoid Extraction Failed");
        dialogs_.inform("Internal Error: Could not extract geoid grid information from the loaded coordinate system.",
                        MessageIcon::Error, "Internal Error");
        return;
    }
    // The same limit as in applyGeoidGrid, so a file saved here is not too large to be embedded
    // again.
    if (grid.size() > kMaxGeoidGridFileSize) {
        dialogs_.inform("Internal Error: The geoid grid that was extracted out of the loaded coordinate system was "
                        "larger than 1 KB in size. \nThis configuration file may have been created in a newer version "
                        "of Rigwell.",
                        MessageIcon::Error);
        return;
    }
    if (!files_.replaceFile(*path, grid))
        dialogs_.inform("Rigwell was unable to create a new file with the filename and path that you specified. "
                        "\nPlease check that you have remaining disk space and that your disk is not read-only.",
                        MessageIcon::Warning, "Geoid operation failed");
}

// --- Settings and store -------------------------------------------------------------------------

bool LoadedCoordinateSystem::editSettings(CoordinateSettings& settings, DeviceType deviceType, ModalDialogs& modal,
                                          HelpViewer* help, ApplicationFile& file, bool dcBatchMode)
{
    // Taken before the dialog's result overwrites settings, which is the caller's own object; both
    // steps below compare against these values.
    const double oldVersion = settings.csibVersion();
    const bool oldGrids = settings.geoidGridsSupported();
    if (record_ &&
        !dialogs_.askYesNo(
            "WARNING: Changing the Coordinate Settings will alter the coordinate system that is already loaded. \n"
            "It is much safer to change the Coordinate Settings before loading a coordinate system, \n"
            "Alterations due to Coordinate Settings changes may result in unexpected height tranformation values \n"
            "if a Geoid Grid is removed, or may cause the current coordinate system to be removed completely from "
            "this \nappfile if it contains features that are not available in the newly selected CSIB version. \n\n"
            "Are you sure that you want to edit the CSIB Settings?",
            MessageIcon::Question, "Edit CSIB Settings with Coordinate System already loaded?"))
        return false;
    CoordinateSettingsDialog dialog(&dialogs_, help, deviceType, settings);
    modal.run(dialog);
    if (!dialog.wasAccepted())
        return false;
    settings = dialog.result();
    // Returning false here skips the store, although settings already carries the dialog's result.
    if (settings.csibVersion() == oldVersion && settings.geoidGridsSupported() == oldGrids)
        return false;

    // Grid removal comes before the version change, so that the second step checks and rewrites a
    // system already without its grid. If the removal fails, drop empties record_ and the second
    // step is skipped.
    if (!settings.geoidGridsSupported() && embeddedGrid_ && record_) {
        dialogs_.inform("Due to the new Coordinate System settings, \nthe Geoid Grid will be removed from the currently "
                        "loaded Coordinate System. \nThis may leave you with incorrect heights in the transformation!",
                        MessageIcon::Warning, "Geoid Grid removed.");
        if (!clearGeoidGrid(false)) {
            dialogs_.inform("Internal Error: The Embedded Geoid Grid removal failed. This means that the loaded "
                            "coordinate system is likely corrupt. \nTherefore, the current Coordinate System will be "
                            "removed from the appfile",
                            MessageIcon::Warning, "Coordinate System removed.");
            drop();
        }
        embeddedGrid_ = false;
    }

    // From here the system is either rewritten for the new version or dropped; a block of the old
    // version is not kept.
    if (settings.csibVersion() != oldVersion && record_) {
        CoordSys system(factory_, dialogs_);
        const bool newCsib = settings.newCsib();
        if (!system.attachRecord(database_, record_) ||
            !system.checkReceiverSupport(settings.geoidGridsSupported(), newCsib)) {
            dialogs_.inform("The existing coordinate system cannot be supported using the new CSIB Version! \nTherefore "
                            "it is being removed from the appfile.",
                            MessageIcon::Warning, "Coordinate system being cleared");
            drop();
        } else {
            std::vector<std::uint8_t> block = block_;
            // The flags are those the support check has just set, so this must follow it. With
            // newCsib the result is kCsibVersion1050, otherwise needsAdjustment decides between
            // kCsibVersion140 and kCsibVersion100.
            const double version = versionToWrite(CsibSource::SettingsChanged, system.flags(), newCsib);
            if (system.GetCSIBBlob(version, block)) {
                takeNewCsib(CsibSource::SettingsChanged, newCsib, std::move(block), system.flags(),
                            system.hasEmbeddedGeoidGrid());
            } else {
                dialogs_.inform("An internal error occurred when trying to change an existing coordinate system to the "
                                "new CSIB settings. \nTherefore, the existing coordinate system is being removed from "
                                "the appfile.",
                                MessageIcon::Warning, "Coordinate system being cleared");
                drop();
            }
        }
    }
    // Does nothing if no step above, and no earlier action, set modified_; the method still
    // returns true because the settings changed.
    store(file, settings, dcBatchMode);
    return true;
}

void LoadedCoordinateSystem::store(ApplicationFile& file, const CoordinateSettings& settings, bool dcBatchMode)
{
    if (!modified_)
        return;
    // Presence is set before the data is written, and if that fails the write is not tried.
    auto write = [&file](RecordType type, const std::vector<std::uint8_t>& block) {
        return file.setPresence(type, 0, true) &&
               file.writeCoordinateSystem(
                   type, ApplicationFile::makeCoordinateSystemHeader(type, static_cast<std::uint16_t>(block.size())),
                   block);
    };
    // Only the older CSIB form needs the pair of records. With newCsib the block is written as it
    // stands, adjustment included.
    if (flags_.needsAdjustment && haveBlock_ && !settings.newCsib()) {
        CoordSys system(factory_, dialogs_);
        // The folded version gets its own buffer, because block_ must stay the unadjusted original
        // that is written beside it.
        std::vector<std::uint8_t> adjusted;
        bool ok = record_ && system.attachRecord(database_, record_) && system.adjustGroundScale() &&
                  system.GetCSIBBlob(dcBatchMode ? kCsibVersion110 : kCsibVersion100, adjusted);
        ok = ok && write(recordtype::kOriginalCoordinateSystem, block_) && write(recordtype::kCoordinateSystem, adjusted);
        // If any step fails, both presences are cleared, so that one record of the pair is not
        // left marked present without the other.
        if (!ok) {
            file.setPresence(recordtype::kCoordinateSystem, 0, false);
            file.setPresence(recordtype::kOriginalCoordinateSystem, 0, false);
            dialogs_.inform("Internal error: Unable to adjust Ground Scale Factor in Coordinate System from DC file.",
                            MessageIcon::None, "");
        }
    } else if (haveBlock_) {
        write(recordType_, block_);
    } else {
        // Nothing is held, so the record is marked absent. Any type other than the original's is
        // treated as kCoordinateSystem.
        file.setPresence(recordType_ == recordtype::kOriginalCoordinateSystem ? recordtype::kOriginalCoordinateSystem : recordtype::kCoordinateSystem, 0,
                         false);
    }
    modified_ = false;
}

}  // namespace rigwell
