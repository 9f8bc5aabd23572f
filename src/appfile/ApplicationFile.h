#pragma once

#include "appfile/PresenceState.h"
#include "appfile/RecordImages.h"
#include "base/LocalDateTime.h"
#include "receivers/RecordType.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// The record set: the one application file the program works on. Every record is held as its file
// image (multi-byte numbers big-endian); callers exchange records in host order and the record set
// converts the fields that the record catalog marks. A slot is empty until a record is first read
// into or written to it, and keeps its image while the record is not present.
//
// Every operation fails (false, changing nothing) while the busy flag is raised; the container's
// reader and writer, which raise it, work through raw() instead.
class ApplicationFile {
public:
    static constexpr int kSerialPortInstances = 4;
    static constexpr int kReferenceNodeInstances = 32;
    static constexpr int kOutputMessageInstances = 40;
    static constexpr int kDeviceControlInstances = 10;
    static constexpr int kCustomAntennaModelInstances = 10;
    static constexpr int kUnknownRecordInstances = 200;

    // Which slot of an instance: Serial Port instances have a primary and a secondary slot,
    // Reference Node instances a base and an extension slot (record bytes 4 to 38).
    enum class SlotPart { Main, Secondary, Extension };

    // Starts in the initial state: File Control 3/0/1/0, File Storage "untitled" stamped with
    // clock(), both coordinate system headers with length 0, everything else empty, nothing present.
    explicit ApplicationFile(LocalClock clock = systemLocalTime);

    ApplicationFile(const ApplicationFile&) = delete;
    ApplicationFile& operator=(const ApplicationFile&) = delete;

    // Number of slots (instances) of a type: 1 for a single-instance record type and for 15, 39
    // and 58, the table size for 2, 3, 7, 9 and 35, 0 for a code with no slot (unknown records
    // have their own operations).
    static int instanceCount(RecordType type);

    // The clock used for the initial File Storage record; the file flows stamp with it too.
    LocalDateTime now() const;

    // --- Flags -------------------------------------------------------------------------------
    bool isModified() const { return modified_; }
    void setModified(bool value) { modified_ = value; }
    bool isBusy() const { return busy_; }
    void setBusy(bool value) { busy_ = value; }

    // --- Presence ----------------------------------------------------------------------------
    // index counts for multi-instance types only: -1 answers the any-instance flag, an index at or
    // beyond the slot count answers false. 58: the File Control flag; 59: record count above 0.
    bool isPresent(RecordType type, int index = 0) const;
    // Marks the record set modified (when not busy, even if the call then fails). Multi-instance
    // types: index >= 0 sets one instance, index < 0 all of them. 58 accepts only true. 59 sets
    // the record count to index.
    bool setPresence(RecordType type, int index, bool value);
    bool isUnknownPresent(int index) const;              // index -1: any unknown record
    bool setUnknownPresence(int index, bool value);      // same rules as setPresence
    std::int32_t recordCount() const { return presence_.recordCount; }

    bool savePresence(PresenceState& copy) const;
    // Clears the whole presence state, copies the block in, then sets the File Control flag.
    bool restorePresence(const PresenceState& copy);
    // The reset for a new file: everything cleared, then the File Control flag set.
    bool restorePresence();

    // --- Records (host order) ------------------------------------------------------------------
    // Reads fail when the slot is empty or the record set is busy; they ignore presence. Writes
    // fail while busy, fill an empty slot, convert to file order and set the modified flag; they
    // never change presence.
    bool readFileControl(FileControlImage& image) const;
    bool writeFileControl(const FileControlImage& image);
    bool writeFileControl(); // 4 zero bytes, then version 3

    bool readFileStorage(FileStorageImage& image) const;
    bool writeFileStorage(const FileStorageImage& image, bool modified);
    std::string storedName() const; // at most 8 characters, cut at the first NUL; "" when not readable
    bool setStoredName(std::string_view name); // at most 8 characters, NUL behind a shorter name

    bool readGeneralControls(GeneralControlsImage& image) const;

    bool readPrimary(int index, SerialPortImage& image) const;   // index 0 to 3
    bool writePrimary(int index, const SerialPortImage& image);
    bool readSecondary(int index, SerialPortImage& image) const;
    bool writeSecondary(int index, const SerialPortImage& image);

    // Bytes 0 to 3 come from the base. When the kind byte (2) is 0 and an extension is held, bytes
    // 4 to 38 are the extension and *withExtension becomes true; otherwise they are zero.
    bool readReferenceNode(int index, ReferenceNodeImage& image, bool* withExtension = nullptr) const;
    // Stores bytes 0 to 3 as the base; bytes 4 to 38 replace the held extension only when
    // withExtension is true and the kind byte is 0, otherwise the held extension stays.
    bool writeReferenceNode(int index, const ReferenceNodeImage& image, bool withExtension);

    bool readOperationalAlarms(OperationalAlarmsImage& image) const;
    bool readDataLogging(DataLoggingImage& image) const;
    bool readSvEnable(SvEnableImage& image) const;
    bool readGlonassSvEnable(GlonassSvEnableImage& image) const;
    bool readOutputMessage(int index, OutputMessageImage& image) const; // index 0 to 39
    bool readAntenna(AntennaImage& image) const;
    bool readDeviceControl(int index, DeviceControlImage& image) const; // index 0 to 9
    bool readStaticKinematic(StaticKinematicImage& image) const;
    bool readTimedActivation(TimedActivationImage& image) const;
    bool readRtcmInput(RtcmInputImage& image) const;
    bool readChannelControl(ChannelControlImage& image) const;
    bool readWaas(WaasImage& image) const;
    bool readTestMode(TestModeImage& image) const;
    bool readShutdown(ShutdownImage& image) const;
    bool readCmrInput(CmrInputImage& image) const;
    bool readNmeaHeadingAdjustment(NmeaHeadingAdjustmentImage& image) const;
    bool writeNmeaHeadingAdjustment(const NmeaHeadingAdjustmentImage& image);
    bool readRtkNetwork(RtkNetworkImage& image) const;
    // index 0 to 9; a write (writeRecord) whose length byte claims more than 195 fails.
    bool readCustomAntennaModel(int index, CustomAntennaModelImage& image) const;
    bool readReceiverMode(ReceiverModeImage& image) const;
    bool writeReceiverMode(const ReceiverModeImage& image);
    bool readPositionMode(PositionModeImage& image) const;

    // Generic form of the fixed-size reads above, and the write of every such record, for code that
    // walks the catalog:
    // type 58 and every record type except 2, 3, 15 and 39. image must be exactly the slot size
    // (RecordCatalog::record(type)->imageSize).
    bool readRecord(RecordType type, int index, std::span<std::uint8_t> image) const;
    bool writeRecord(RecordType type, int index, std::span<const std::uint8_t> image);

    // Coordinate system records, type 15 or 39. The read gives the header and a copy of the data
    // block (block is replaced); it fails while no block is held. The write takes the header and
    // a block of exactly the header's length (at most 32767 bytes).
    bool readCoordinateSystem(RecordType type, CoordinateSystemHeader& header,
                              std::vector<std::uint8_t>& block) const;
    bool writeCoordinateSystem(RecordType type, const CoordinateSystemHeader& header,
                               std::span<const std::uint8_t> block);
    static CoordinateSystemHeader makeCoordinateSystemHeader(RecordType type, std::uint16_t length);
    static std::uint16_t coordinateSystemLength(const CoordinateSystemHeader& header);

    // Unknown records, index 0 to 199: a copy of type, length and data as read. No write: they
    // enter only through the container's reader (raw().storeUnknown).
    bool readUnknown(int index, std::vector<std::uint8_t>& record) const;

    // The transaction number for the next written file: 0, 1 ... 254, 0 ... (255 is never used).
    std::uint8_t takeTransactionNumber();

    // File-order access for the container's reader and writer, and only for them. It ignores the
    // busy flag (the container holds it raised while it works), converts nothing, and never
    // touches the modified flag; presence changes here follow setPresence's rules otherwise.
    class RawAccess {
    public:
        // The held image in file order; empty when the slot is empty or there is no such slot.
        // Type 58 is the File Control slot (4 bytes); Custom Antenna Model slots are 197 bytes
        // whatever their length byte says.
        std::span<const std::uint8_t> image(RecordType type, int index = 0, SlotPart part = SlotPart::Main) const;
        bool isFilled(RecordType type, int index = 0, SlotPart part = SlotPart::Main) const;
        // Fills the slot with zeros (whether it was empty or not) and returns all of its bytes to
        // be written in file order; empty when there is no such slot or no memory for it.
        std::span<std::uint8_t> clearSlot(RecordType type, int index = 0, SlotPart part = SlotPart::Main);
        // The held bytes for editing in place, filling an empty slot with zeros first.
        std::span<std::uint8_t> slot(RecordType type, int index = 0, SlotPart part = SlotPart::Main);

        bool isPresent(RecordType type, int index = 0) const;
        bool setPresence(RecordType type, int index, bool value);
        bool isUnknownPresent(int index) const;
        bool setUnknownPresence(int index, bool value);
        void clearPresence();   // the whole presence state, count included
        void countRecord();     // one more record taken in
        // The whole presence state, for a reader that edits it in one piece (merge modes).
        PresenceState& presence();

        // The data block of a coordinate system record (15, 39); nullptr while none is held.
        const std::vector<std::uint8_t>* coordinateBlock(RecordType type) const;
        // Starts a new, empty data block (header length 0).
        bool startCoordinateBlock(RecordType type);
        // Appends to the held block and updates the header's length; fails without a block or
        // beyond 32767 bytes.
        bool appendCoordinateData(RecordType type, std::span<const std::uint8_t> data);

        // An unknown record exactly as read (type, length byte, data); fails for a bad index, a
        // record shorter than its length byte claims, or no memory. Presence is not touched.
        bool storeUnknown(int index, std::span<const std::uint8_t> record);
        std::span<const std::uint8_t> unknown(int index) const;

    private:
        friend class ApplicationFile;
        explicit RawAccess(ApplicationFile& file) : file_(file) {}
        ApplicationFile& file_;
    };

    RawAccess raw() { return RawAccess(*this); }
    const RawAccess raw() const { return RawAccess(const_cast<ApplicationFile&>(*this)); }

private:
    struct Slot {
        std::vector<std::uint8_t> bytes; // empty: the slot was never filled
    };
    struct CoordinateSystem {
        CoordinateSystemHeader header{};
        std::optional<std::vector<std::uint8_t>> block;
    };

    Slot* findSlot(RecordType type, int index, SlotPart part);
    const Slot* findSlot(RecordType type, int index, SlotPart part) const;
    CoordinateSystem* findCoordinateSystem(RecordType type);
    const CoordinateSystem* findCoordinateSystem(RecordType type) const;
    static bool fill(Slot& slot, std::size_t size);

    bool readSlot(RecordType type, int index, SlotPart part, std::span<std::uint8_t> image) const;
    bool writeSlot(RecordType type, int index, SlotPart part, std::span<const std::uint8_t> image);

    bool* presenceFlags(RecordType type, int& count);
    bool presentRaw(RecordType type, int index) const;
    bool setPresenceRaw(RecordType type, int index, bool value);
    bool unknownPresentRaw(int index) const;
    bool setUnknownPresenceRaw(int index, bool value);

    LocalClock clock_;
    bool modified_ = false;
    bool busy_ = false;
    std::uint8_t transactionNumber_ = 0;
    PresenceState presence_;

    Slot fileControl_;
    std::array<std::vector<Slot>, 256> slots_;        // per type, one per instance
    std::array<Slot, kSerialPortInstances> serialSecondary_;
    std::array<Slot, kReferenceNodeInstances> referenceExtension_;
    CoordinateSystem coordinateSystem_;
    CoordinateSystem originalCoordinateSystem_;
    std::array<std::vector<std::uint8_t>, kUnknownRecordInstances> unknown_;
};

} // namespace rigwell
