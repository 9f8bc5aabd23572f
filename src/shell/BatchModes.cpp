/*
 * Runs one conversion between application files, CSIB files and DC files through a hidden
 * configuration window, and returns 0 for success or 1 for failure. BatchRun owns the record set,
 * the flows and the window; run opens the window, takes over the settings and hands over to cfgIn,
 * blobsIn or dcIn. cfgIn extracts a coordinate system block to a file, while the other two fill
 * the record set and finish with the save. Failures end the mode at once, and most are reported
 * through the dialogs.
 */
#include "shell/BatchModes.h"

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "appfile/FileFlows.h"
#include "base/Dialogs.h"
#include "base/FileSystem.h"
#include "base/PendingPostQueue.h"
#include "coordsys/CoordSys.h"
#include "coordsys/CoordinateSettings.h"
#include "coordsys/CoordinateSystemPage.h"
#include "coordsys/CoordinateSystemServices.h"
#include "coordsys/DcSites.h"
#include "coordsys/LoadedCoordinateSystem.h"
#include "editor/ConfigurationFileWindow.h"
#include "receivers/ReceiverIdentity.h"
#include "shell/CommandLineOptions.h"
#include "shell/StandardPages.h"

#include <bit>
#include <cstring>

namespace rigwell {

namespace rt = recordtype;

namespace {

// Reads the double in bytes 8 to 15 in either byte order. The block must hold at least 16 bytes,
// which readCsibFile checks before calling.
double doubleAt(const std::vector<std::uint8_t>& block, bool reversed)
{
    std::uint64_t bits = 0;
    // Byte i of the result comes from block[8 + i], or from block[15 - i] when reversed, so a
    // big-endian value has its first byte shifted to the top by 56 bits.
    for (std::size_t i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(block[8 + (reversed ? 7 - i : i)]) << (8 * i);
    return std::bit_cast<double>(bits);
}

// The state of one conversion: the record set and the hidden window on it.
class BatchRun {
public:
    // Members are built in the order they are declared below, not in the order of this list: file_
    // and identity_ must come before container_ and flows_, and services_ before pages_. Options
    // and environment are kept by reference and must outlive the run.
    BatchRun(const CommandLineOptions& options, const BatchEnvironment& environment)
        : options_(options), env_(environment), openOptions_(options.openFlow()), editorOptions_(options.editor()),
          container_(file_, env_.dialogs, [this] { return options_.internalOnly; }),
          flows_(file_, container_, env_.dialogs, env_.files, openOptions_, identity_),
          services_{env_.components, settings_, env_.files, nullptr, nullptr, options.dcIn, options.getConfig},
          pages_(standardPageRegistry(nullptr, &services_))
    {
    }

    int run()
    {
        ConfigurationWindowServices windowServices{file_,  editorOptions_, env_.dialogs, env_.settings,
                                                   posts_, flows_};
        windowServices.pages = &pages_;
        // Only cfgIn works on an existing file. The other modes start from a new record set and
        // fill it themselves.
        window_ = std::make_unique<ConfigurationFileWindow>(std::move(windowServices),
                                                            options_.cfgIn ? OpenMode::FromFile : OpenMode::New);
        if (!window_->isOpened())
            return 1;
        // Must come before the modes, which ask settings_ about geoid grids and the CSIB version.
        settings_.fromCommandLine(options_.newCsib, options_.geoidSubgridGiven);
        bool ok = false;
        // cfgIn wins over blobsIn when both are set. dcIn is the remaining case and also runs
        // without the dcIn option; it then imports and saves but writes no CSIB files.
        if (options_.cfgIn)
            ok = cfgIn();
        else if (options_.blobsIn)
            ok = blobsIn();
        else
            ok = dcIn();
        // Work posted during the mode is run here whether it succeeded or not, while the window
        // still exists.
        posts_.runPending();
        return ok ? 0 : 1;
    }

private:
    void inform(const std::string& text, MessageIcon icon = MessageIcon::None, const std::string& caption = "")
    {
        env_.dialogs.inform(text, icon, caption);
    }

    bool writeCsibFile(RecordType type, const std::string& path)
    {
        CoordinateSystemHeader header{};
        std::vector<std::uint8_t> block;
        // The file is touched only after the record was found and read, so a missing coordinate
        // system leaves an existing file as it was.
        return file_.isPresent(type) && file_.readCoordinateSystem(type, header, block) &&
               env_.files.replaceFile(path, block);
    }

    // DC in: a CSIB file that cannot be written says which and why, so that the calling software
    // learns it (the flow ends after it).
    bool writeDcCsibFile(RecordType type, const std::string& path)
    {
        CoordinateSystemHeader header{};
        std::vector<std::uint8_t> block;
        if (!file_.isPresent(type) || !file_.readCoordinateSystem(type, header, block)) {
            inform("Unable to write the CSIB file \"" + path + "\": the coordinate system has no such block.",
                   MessageIcon::Error);
            return false;
        }
        if (env_.files.replaceFile(path, block))
            return true;
        const std::string why = env_.files.lastWriteError();
        inform("Unable to write the CSIB file \"" + path + "\"" + (why.empty() ? "." : ": " + why + "."),
               MessageIcon::Error);
        return false;
    }

    bool cfgIn()
    {
        // When both records are present, the original one is preferred: blobsIn stores the first
        // CSIB there unchanged and puts the adjusted or second one in the other record.
        const RecordType type = file_.isPresent(rt::kOriginalCoordinateSystem) ? rt::kOriginalCoordinateSystem
                                                                               : rt::kCoordinateSystem;
        if (writeCsibFile(type, options_.blob1File))
            return true;
        inform("Unable to extract a Coordinate System from the supplied Appfile " + options_.cfgFile,
               MessageIcon::Error);
        return false;
    }

    CoordinateSystemPage* coordinateSystemPage()
    {
        // Null means that the page list is disabled or has no coordinate system page; dcIn then
        // fails without a message of its own.
        window_->show();
        if (!window_->availableList().isEnabled())
            return nullptr;
        for (RecordPage* page : window_->pagesOf(window_->availableList()))
            if (page->recordType() == rt::kCoordinateSystem)
                return dynamic_cast<CoordinateSystemPage*>(page);
        return nullptr;
    }

    void removeBlobs()
    {
        env_.files.removeFile(options_.blob1File);
        env_.files.removeFile(options_.blob2File);
    }

    bool dcIn()
    {
        CoordinateSystemPage* page = coordinateSystemPage();
        if (page == nullptr || page->importDcFile(options_.dcFile) != 1)
            return false;
        // The page must be stored first, because the CSIB files below are written from the records
        // in file_ and not from the page.
        if (!page->store())
            return false;
        if (options_.dcIn) {
            if (settings_.geoidGridsSupported())
                inform("Applying a geoid grid to a DC file is not implemented yet.");
            const CsibCheckFlags& flags = page->loaded().flags();
            // One CSIB file is enough when no ground scale adjustment is needed or the new CSIB
            // form is wanted. With a grid geoid that file is taken from the original record.
            // Otherwise the original goes to the first file and the adjusted system to the second.
            if (!flags.needsAdjustment || options_.newCsib) {
                const RecordType type = flags.hasGridGeoid ? rt::kOriginalCoordinateSystem : rt::kCoordinateSystem;
                if (!writeDcCsibFile(type, options_.blob1File))
                    return false;
            } else {
                if (!writeDcCsibFile(rt::kOriginalCoordinateSystem, options_.blob1File))
                    return false;
                if (!writeDcCsibFile(rt::kCoordinateSystem, options_.blob2File)) {
                    // The two files belong together, so the first does not stay behind without the
                    // second.
                    env_.files.removeFile(options_.blob1File);
                    return false;
                }
            }
        }
        // The save comes last. If it fails, the CSIB files already written are removed, so the
        // calling software does not find them without their application file.
        if (save())
            return true;
        if (options_.dcIn)
            removeBlobs();
        return false;
    }

    bool mergeInput(const std::string& path, const char* failure)
    {
        // An input that was not given counts as merged, which makes both merge files optional.
        if (path.empty())
            return true;
        // The open flow: a file without a File Storage record is named after its file, an older
        // version is brought up to date, and /applyonly marks the result for applying only.
        FileLocation merged;  // the batch run saves nothing of its own: where the input was is not kept
        if (flows_.openPath(path, merged))
            return true;
        inform(failure + path, MessageIcon::Warning);
        return false;
    }

    void storeCsib(RecordType type, const std::vector<std::uint8_t>& block)
    {
        // Marks the record as present before its content is written. The header keeps the block's
        // size in 16 bits, so a larger block would not fit.
        file_.setPresence(type, 0, true);
        file_.writeCoordinateSystem(
            type, ApplicationFile::makeCoordinateSystemHeader(type, static_cast<std::uint16_t>(block.size())), block);
    }

    bool refused(int which)
    {
        // The result is false in every case, so that callers can report the refusal and leave in
        // one statement.
        inform(std::string("The selected Coordinate System (from PelmoraOffice ") + (which == 1 ? "1st" : "2nd") +
               " CSIB) is not supported on receivers. Please see \"Unsupported Coordinate System\" section in help "
               "file.");
        return false;
    }

    // The save flow says why it failed.
    bool save() { return window_->saveToPath(options_.cfgFile); }

    bool blobsIn();
    bool embedGeoidSubgrid(CoordSys& system);

    const CommandLineOptions& options_;
    const BatchEnvironment& env_;
    const OpenFlowOptions openOptions_;
    const EditorOptions editorOptions_;
    ApplicationFile file_;
    ReceiverIdentity identity_;
    Container container_;
    FileFlows flows_;
    PendingPostQueue posts_;
    CoordinateSettings settings_;
    CoordinateSystemServices services_;
    PageRegistry pages_;
    std::unique_ptr<ConfigurationFileWindow> window_;
};

// Checks the command line's geoid grid file and embeds it in the given system. Failures of the
// file or of the embedding are reported here; the callers then add their own message and stop.
bool BatchRun::embedGeoidSubgrid(CoordSys& system)
{
    // No message is given for this case, so the user sees only the caller's.
    if (!settings_.newCsib() || !settings_.geoidGridsSupported())
        return false;
    const std::string& path = options_.geoidSubgridFile;
    // Asking for one byte more than the limit shows that a file is too large without reading all
    // of it.
    auto grid = env_.files.readPrefix(path, kMaxGeoidGridFileSize + 1);
    if (!grid) {
        inform("Rigwell was unable to open the specified geoid grid file.", MessageIcon::Error, "Command Line Error");
        return false;
    }
    if (grid->size() > kMaxGeoidGridFileSize) {
        inform("The specified geoid grid file is larger than the allowable size of 1 KB. Process failed",
               MessageIcon::Error, "Command Line Error");
        return false;
    }
    // The signature is tested before geoidGridName takes the name from the same bytes.
    if (!hasGeoidGridSignature(*grid)) {
        inform("The specified geoid grid file is not in Veradyn Grid Format and cannot be used.", MessageIcon::Error,
               "Command Line Error");
        return false;
    }
    if (!system.EmbedGeoidGridData(*grid, geoidGridName(*grid))) {
        inform(system.errorText());
        inform("The process of embedding the geoid grid failed!", MessageIcon::Warning, kMainWindowTitle);
        return false;
    }
    return true;
}

// Merges the input application files, then stores one or two CSIBs as coordinate system records
// and saves. Each CSIB is attached and checked for receiver support before it is stored, and a
// failure returns before the save, so the output file is not written.
bool BatchRun::blobsIn()
{
    container_.setMergeMode(true);
    // If the first merge fails, the second file is not opened. Merge mode is switched off before
    // the result is tested, so it also ends after a failure.
    const bool merged = mergeInput(options_.cfg3File, "Unable to process input Gradrix Appfile ") &&
                        mergeInput(options_.cfg2File, "Unable to process input Appfile ");
    container_.setMergeMode(false);
    if (!merged)
        return false;
    std::string failure;
    auto database = openCurrentDatabase(env_.components, failure);
    if (!database) {
        inform(failure);
        return false;
    }
    const bool newCsib = options_.newCsib;
    const bool grids = settings_.geoidGridsSupported();
    const CsibFile first = readCsibFile(env_.files, options_.blob1File);
    const double v = first.version;
    // Without newCsib only three exact versions pass. With it, any version from the lowest to
    // kCsibVersion1050 does.
    if (!(v == kCsibVersion100 || v == kCsibVersion110 || v == kCsibVersion140 ||
          (newCsib && v >= kCsibVersion100 && v <= kCsibVersion1050)))
        return refused(1);
    CoordSys system(env_.components, env_.dialogs);
    if (cs::failed(system.attachBlob(database, first.block)) || !system.checkReceiverSupport(true, newCsib))
        return refused(1);

    // The first CSIB is enough here: it has no grid geoid, or grids are supported and no second
    // CSIB was given. Three outcomes follow: a system with an embedded subgrid, the block stored
    // as it was read, or the block stored together with a ground-scale adjusted copy.
    if (!system.flags().hasGridGeoid || (grids && !options_.blob2Given)) {
        if (grids) {
            if (!embedGeoidSubgrid(system)) {
                inform("Unable to load subgrided geoid grid into coordinate system.");
                return false;
            }
            std::vector<std::uint8_t> block;
            // The block is generated again because first.block does not contain the embedded grid.
            if (!system.GetCSIBBlob(settings_.csibVersion(), block))
                return refused(1);
            storeCsib(rt::kCoordinateSystem, block);
        } else if (!system.flags().needsAdjustment || newCsib) {
            storeCsib(rt::kCoordinateSystem, first.block);
        } else {
            if (!system.adjustGroundScale()) {
                inform("Internal error: Unable to do Ground Scale Factor adjustment on the Coordinate System (from "
                       "PelmoraOffice 1st CSIB).");
                return false;
            }
            std::vector<std::uint8_t> adjusted;
            if (!system.GetCSIBBlob(kCsibVersion100, adjusted))
                return refused(1);
            // The adjustment changed system but not first.block, which still holds the bytes as
            // read and so can serve as the original.
            storeCsib(rt::kOriginalCoordinateSystem, first.block);
            storeCsib(rt::kCoordinateSystem, adjusted);
        }
    } else {
        // Without a second CSIB this point is reached only when grids are not supported: the first
        // one has a grid geoid that needs a replacement.
        if (!options_.blob2Given) {
            inform("Internal error: A 2nd CSIB blob filename has not been specified for the PMO interface: "
                   "BlobsAndCFGsIn.",
                   MessageIcon::Warning);
            return false;
        }
        const CsibFile second = readCsibFile(env_.files, options_.blob2File);
        if (second.version == 0.0) {
            inform("Internal error: Unable to read any valid Coordinate System from 2nd CSIB blob filename: " +
                       options_.blob2File + " for the PMO interface: BlobsAndCFGsIn.",
                   MessageIcon::Warning);
            return false;
        }
        CoordSys other(env_.components, env_.dialogs);
        if (cs::failed(other.attachBlob(database, second.block)) || !other.checkReceiverSupport(grids, newCsib))
            return refused(2);
        std::vector<std::uint8_t> block;
        if (grids) {
            if (!embedGeoidSubgrid(other)) {
                inform("Unable to load subgrided geoid grid into coordinate system.");
                return false;
            }
            if (!other.GetCSIBBlob(settings_.csibVersion(), block))
                return refused(2);
        } else {
            // The order of the conditions matters: adjustGroundScale runs only when an adjustment
            // is needed and newCsib is off, so the message appears only when an attempted
            // adjustment failed.
            if (other.flags().needsAdjustment && !newCsib && !other.adjustGroundScale()) {
                inform("Unable to do Ground Scale Factor adjustment on the Coordinate System (from PelmoraOffice 2nd "
                       "CSIB).");
                return false;
            }
            if (!other.GetCSIBBlob(newCsib ? kCsibVersion1050 : kCsibVersion100, block))
                return refused(2);
        }
        // Both records are stored only after the second CSIB has passed its checks, so an earlier
        // failure leaves neither of them changed.
        storeCsib(rt::kOriginalCoordinateSystem, first.block);
        storeCsib(rt::kCoordinateSystem, block);
    }
    return save();
}

}  // namespace

// Reads a CSIB file and finds its version without being told the byte order. A file that is
// unreadable or too long gives an empty block; one under 16 bytes keeps its block but gets no
// version from it.
CsibFile readCsibFile(FileSystem& files, const std::string& path)
{
    CsibFile result;
    // The extra byte tells a file of exactly the largest size, which is accepted, from a longer
    // one.
    auto bytes = files.readPrefix(path, kMaxCsibSize + 1);
    // A CSIB's length is kept in 16 bits and stays below 32768: a longer file is not a CSIB file.
    if (!bytes || bytes->size() > kMaxCsibSize)
        return result;
    result.block = std::move(*bytes);
    if (result.block.size() < 16)
        return result;
    result.version = doubleAt(result.block, false);
    // A value outside 1 to 11 is taken as a sign of the other byte order. A big-endian 1.0 (3F F0,
    // then six zero bytes) first reads as about 3e-319, and the second reading gives 1.0. That
    // second value is not tested here, so callers must check the version themselves.
    if (result.version < 1.0 || result.version > 11.0)
        result.version = doubleAt(result.block, true);
    return result;
}

int runBatchMode(const CommandLineOptions& options, const BatchEnvironment& environment)
{
    BatchRun run(options, environment);
    return run.run();
}

}  // namespace rigwell
