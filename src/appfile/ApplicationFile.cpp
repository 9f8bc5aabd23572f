#include "appfile/ApplicationFile.h"

#include "appfile/RecordCatalog.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace rigwell {

namespace {

using namespace recordtype;

// A Reference Node record is 39 bytes, held in two slots: 4 bytes of base (0 to 3) and 35 bytes of
// extension (4 to 38).
constexpr std::size_t kReferenceBaseSize = 4;
constexpr std::size_t kReferenceExtensionSize = 35;
constexpr std::size_t kFileControlSize = 4;
// Two leading bytes plus 195 bytes of data fill the 197-byte slot exactly; a length byte of 196
// would need 198.
constexpr std::uint8_t kMaxCustomAntennaModelLength = 195;

// Types whose slots the record set keeps in slots_ (coordinate systems and File Control apart).
bool hasPlainSlots(const RecordInfo& info)
{
    return info.imageSize > 0 && info.type != kFileControl;
}

// Gives the size an image must have to be accepted for a slot. File Control and Reference Node are
// answered before the catalog is asked, because the first is held outside slots_ and the second is
// split in two. Both parts of a Serial Port use the same catalog size.
std::size_t slotSize(RecordType type, ApplicationFile::SlotPart part)
{
    if (type == kFileControl)
        return kFileControlSize;
    if (type == kReferenceNode)
        return part == ApplicationFile::SlotPart::Extension ? kReferenceExtensionSize : kReferenceBaseSize;
    const RecordInfo* info = RecordCatalog::record(type);
    return info != nullptr ? info->imageSize : 0;
}

bool anyFlag(const bool* flags, int count)
{
    return std::any_of(flags, flags + count, [](bool f) { return f; });
}

} // namespace

// The slot tables are sized first, because the File Storage image goes into element 0 of its
// table, which does not exist before the resize. A type that gets no table here keeps an empty
// one, and findSlot then refuses every index for it.
ApplicationFile::ApplicationFile(LocalClock clock) : clock_(std::move(clock))
{
    for (const RecordInfo& info : RecordCatalog::records())
        if (hasPlainSlots(info))
            slots_[info.type].resize(info.instances);

    // The default images are stored as the catalog delivers them, without convertByteOrder, so
    // they have to be in file order already.
    const FileControlImage control = RecordCatalog::fileControlDefaults();
    fileControl_.bytes.assign(control.begin(), control.end());

    const FileStorageImage storage = RecordCatalog::makeFileStorage(now());
    slots_[kFileStorage][0].bytes.assign(storage.begin(), storage.end());

    // Only the headers are set. The blocks stay unset, so readCoordinateSystem fails until a block
    // is written or started.
    coordinateSystem_.header = makeCoordinateSystemHeader(kCoordinateSystem, 0);
    originalCoordinateSystem_.header = makeCoordinateSystemHeader(kOriginalCoordinateSystem, 0);
}

int ApplicationFile::instanceCount(RecordType type)
{
    const RecordInfo* info = RecordCatalog::record(type);
    return info != nullptr ? info->instances : 0;
}

LocalDateTime ApplicationFile::now() const
{
    // An empty clock falls back to the system time instead of being called.
    return clock_ ? clock_() : systemLocalTime();
}

// --- Slots -------------------------------------------------------------------------------------

ApplicationFile::Slot* ApplicationFile::findSlot(RecordType type, int index, SlotPart part)
{
    // as_const selects the const overload, which does the work; without it this function would
    // call itself without end. Casting the const away is allowed because this object is not const
    // here.
    return const_cast<Slot*>(std::as_const(*this).findSlot(type, index, part));
}

const ApplicationFile::Slot* ApplicationFile::findSlot(RecordType type, int index, SlotPart part) const
{
    // File Control has one slot outside slots_, so any index but 0 and any part but Main finds
    // nothing.
    if (type == kFileControl)
        return index == 0 && part == SlotPart::Main ? &fileControl_ : nullptr;
    const std::vector<Slot>& slots = slots_[type];
    // This one check also guards the two side arrays below, since they are indexed with the same
    // number. The catalog's instance counts for Serial Port and Reference Node must therefore not
    // exceed kSerialPortInstances and kReferenceNodeInstances.
    if (index < 0 || index >= static_cast<int>(slots.size()))
        return nullptr;
    switch (part) {
    case SlotPart::Main: return &slots[static_cast<std::size_t>(index)];
    case SlotPart::Secondary: return type == kSerialPort ? &serialSecondary_[static_cast<std::size_t>(index)] : nullptr;
    case SlotPart::Extension: return type == kReferenceNode ? &referenceExtension_[static_cast<std::size_t>(index)] : nullptr;
    }
    return nullptr;
}

ApplicationFile::CoordinateSystem* ApplicationFile::findCoordinateSystem(RecordType type)
{
    return const_cast<CoordinateSystem*>(std::as_const(*this).findCoordinateSystem(type));
}

const ApplicationFile::CoordinateSystem* ApplicationFile::findCoordinateSystem(RecordType type) const
{
    if (type == kCoordinateSystem)
        return &coordinateSystem_;
    if (type == kOriginalCoordinateSystem)
        return &originalCoordinateSystem_;
    return nullptr;
}

// Brings a slot to its full size. A slot that already has the size keeps its bytes, so callers
// that need zeros must clear it themselves; any other size is replaced by zeros. Running out of
// memory is reported as false rather than thrown.
bool ApplicationFile::fill(Slot& slot, std::size_t size)
{
    if (slot.bytes.size() == size)
        return true;
    try {
        slot.bytes.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool ApplicationFile::readSlot(RecordType type, int index, SlotPart part, std::span<std::uint8_t> image) const
{
    const Slot* slot = findSlot(type, index, part);
    // The size must match exactly: a buffer that is longer than the slot is refused just as a
    // shorter one is.
    if (busy_ || slot == nullptr || slot->bytes.empty() || image.size() != slot->bytes.size())
        return false;
    std::copy(slot->bytes.begin(), slot->bytes.end(), image.begin());
    // The conversion runs on the caller's copy, so the held bytes stay in file order. An extension
    // starts at record byte 4, and passing that offset lets the fields be found by their position
    // in the whole record.
    RecordCatalog::convertByteOrder(type, image, part == SlotPart::Extension ? 4 : 0);
    return true;
}

bool ApplicationFile::writeSlot(RecordType type, int index, SlotPart part, std::span<const std::uint8_t> image)
{
    Slot* slot = findSlot(type, index, part);
    // fill stands last so that a refused write leaves an empty slot empty; filled with zeros, it
    // would count as readable from then on.
    if (busy_ || slot == nullptr || image.size() != slotSize(type, part) || !fill(*slot, image.size()))
        return false;
    std::copy(image.begin(), image.end(), slot->bytes.begin());
    RecordCatalog::convertByteOrder(type, slot->bytes, part == SlotPart::Extension ? 4 : 0);
    modified_ = true;
    return true;
}

// --- Presence ----------------------------------------------------------------------------------

bool* ApplicationFile::presenceFlags(RecordType type, int& count)
{
    switch (type) {
    case kSerialPort: count = kSerialPortInstances; return presence_.serialPort.data();
    case kReferenceNode: count = kReferenceNodeInstances; return presence_.referenceNode.data();
    case kOutputMessage: count = kOutputMessageInstances; return presence_.outputMessage.data();
    case kDeviceControl: count = kDeviceControlInstances; return presence_.deviceControl.data();
    case kCustomAntennaModel: count = kCustomAntennaModelInstances; return presence_.customAntennaModel.data();
    default: count = 0; return nullptr;
    }
}

bool ApplicationFile::presentRaw(RecordType type, int index) const
{
    if (type == kFileControl)
        return presence_.fileControl;
    if (type == kRecordCountQuery)
        return presence_.recordCount > 0;
    if (RecordCatalog::record(type) == nullptr)
        return false;
    int count = 0;
    // The cast only serves to share presenceFlags; nothing is written through the pointer here.
    const bool* flags = const_cast<ApplicationFile*>(this)->presenceFlags(type, count);
    // A type without instance flags ignores the index. For the others a negative index reads the
    // combined flag, which setPresenceRaw keeps in step with the instance flags.
    if (flags == nullptr || index < 0)
        return presence_.type[type];
    return index < count && flags[index];
}

bool ApplicationFile::setPresenceRaw(RecordType type, int index, bool value)
{
    if (type == kFileControl) {
        if (!value)
            return false;
        presence_.fileControl = true;
        return true;
    }
    // Here index carries the new record count and value is not looked at.
    if (type == kRecordCountQuery) {
        presence_.recordCount = index;
        return true;
    }
    if (RecordCatalog::record(type) == nullptr)
        return false;
    int count = 0;
    bool* flags = presenceFlags(type, count);
    if (flags == nullptr) {
        presence_.type[type] = value;
        return true;
    }
    if (index >= count)
        return false;
    if (index >= 0)
        flags[index] = value;
    else
        std::fill(flags, flags + count, value);
    // The combined flag is worked out again from all instances rather than copied from value:
    // clearing instance 2 while instance 5 is present must leave it true.
    presence_.type[type] = anyFlag(flags, count);
    return true;
}

bool ApplicationFile::unknownPresentRaw(int index) const
{
    if (index < 0)
        return presence_.anyUnknown;
    return index < kUnknownRecordInstances && presence_.unknown[static_cast<std::size_t>(index)];
}

bool ApplicationFile::setUnknownPresenceRaw(int index, bool value)
{
    if (index >= kUnknownRecordInstances)
        return false;
    if (index >= 0)
        presence_.unknown[static_cast<std::size_t>(index)] = value;
    else
        presence_.unknown.fill(value);
    // Same rule as for the record types: the combined flag stays true as long as one of the 200
    // entries is set.
    presence_.anyUnknown = anyFlag(presence_.unknown.data(), kUnknownRecordInstances);
    return true;
}

// While the busy flag is raised the answer is false, which a caller cannot tell from an absent
// record without asking isBusy.
bool ApplicationFile::isPresent(RecordType type, int index) const
{
    return !busy_ && presentRaw(type, index);
}

bool ApplicationFile::setPresence(RecordType type, int index, bool value)
{
    if (busy_)
        return false;
    modified_ = true;
    return setPresenceRaw(type, index, value);
}

bool ApplicationFile::isUnknownPresent(int index) const
{
    return !busy_ && unknownPresentRaw(index);
}

bool ApplicationFile::setUnknownPresence(int index, bool value)
{
    if (busy_)
        return false;
    modified_ = true;
    return setUnknownPresenceRaw(index, value);
}

bool ApplicationFile::savePresence(PresenceState& copy) const
{
    if (busy_)
        return false;
    copy = presence_;
    return true;
}

bool ApplicationFile::restorePresence(const PresenceState& copy)
{
    if (busy_)
        return false;
    presence_ = copy;
    // Set after the copy, so a saved state in which the flag was false still ends with File
    // Control present.
    presence_.fileControl = true;
    return true;
}

bool ApplicationFile::restorePresence()
{
    return restorePresence(PresenceState{});
}

// --- Records -----------------------------------------------------------------------------------

bool ApplicationFile::readFileControl(FileControlImage& image) const
{
    return readSlot(kFileControl, 0, SlotPart::Main, image);
}

bool ApplicationFile::writeFileControl(const FileControlImage& image)
{
    return writeSlot(kFileControl, 0, SlotPart::Main, image);
}

bool ApplicationFile::writeFileControl()
{
    return writeFileControl(FileControlImage{3, 0, 0, 0});
}

bool ApplicationFile::readFileStorage(FileStorageImage& image) const
{
    return readSlot(kFileStorage, 0, SlotPart::Main, image);
}

bool ApplicationFile::writeFileStorage(const FileStorageImage& image, bool modified)
{
    if (!writeSlot(kFileStorage, 0, SlotPart::Main, image))
        return false;
    // writeSlot has just raised the flag, so this has to come after it. Passing false also drops a
    // flag that was raised by earlier changes.
    modified_ = modified;
    return true;
}

std::string ApplicationFile::storedName() const
{
    FileStorageImage image{};
    if (!readFileStorage(image))
        return {};
    return RecordCatalog::text(FieldId::FileStorageName, image);
}

// Edits the name inside the stored image and leaves the other bytes as they are. The name takes
// bytes 2 to 9; characters need no byte order conversion, so they are written directly.
bool ApplicationFile::setStoredName(std::string_view name)
{
    Slot& slot = slots_[kFileStorage][0];
    if (busy_ || !fill(slot, std::tuple_size_v<FileStorageImage>))
        return false;
    std::size_t size = std::min<std::size_t>(name.size(), 8);
    std::memcpy(slot.bytes.data() + 2, name.data(), size);
    // "SITE1" fills bytes 2 to 6 and gets its NUL at byte 7, while bytes 8 and 9 keep what they
    // held. A name of 8 or more characters fills all eight bytes and has no NUL, so readers must
    // stop after eight.
    if (size < 8)
        slot.bytes[2 + size] = 0;
    modified_ = true;
    return true;
}

bool ApplicationFile::readGeneralControls(GeneralControlsImage& image) const
{
    return readSlot(kGeneralControls, 0, SlotPart::Main, image);
}

bool ApplicationFile::readPrimary(int index, SerialPortImage& image) const
{
    return readSlot(kSerialPort, index, SlotPart::Main, image);
}

bool ApplicationFile::writePrimary(int index, const SerialPortImage& image)
{
    return writeSlot(kSerialPort, index, SlotPart::Main, image);
}

bool ApplicationFile::readSecondary(int index, SerialPortImage& image) const
{
    return readSlot(kSerialPort, index, SlotPart::Secondary, image);
}

bool ApplicationFile::writeSecondary(int index, const SerialPortImage& image)
{
    return writeSlot(kSerialPort, index, SlotPart::Secondary, image);
}

// Joins base and extension into one 39-byte image in file order and then converts it as a whole.
// findSlot has checked the index by the time the extension array is used.
bool ApplicationFile::readReferenceNode(int index, ReferenceNodeImage& image, bool* withExtension) const
{
    const Slot* base = findSlot(kReferenceNode, index, SlotPart::Main);
    if (busy_ || base == nullptr || base->bytes.empty())
        return false;
    const Slot& extension = referenceExtension_[static_cast<std::size_t>(index)];
    // The kind byte is a single byte, so it can be tested before the conversion. An extension held
    // under another kind is not shown, but it stays stored and appears again once the kind returns
    // to 0.
    bool extended = base->bytes[2] == 0 && !extension.bytes.empty();
    image.fill(0);
    std::copy(base->bytes.begin(), base->bytes.end(), image.begin());
    if (extended)
        std::copy(extension.bytes.begin(), extension.bytes.end(), image.begin() + kReferenceBaseSize);
    RecordCatalog::convertByteOrder(kReferenceNode, image);
    if (withExtension != nullptr)
        *withExtension = extended;
    return true;
}

bool ApplicationFile::writeReferenceNode(int index, const ReferenceNodeImage& image, bool withExtension)
{
    Slot* base = findSlot(kReferenceNode, index, SlotPart::Main);
    if (busy_ || base == nullptr || !fill(*base, kReferenceBaseSize))
        return false;
    bool extended = withExtension && image[2] == 0;
    Slot& extension = referenceExtension_[static_cast<std::size_t>(index)];
    if (extended && !fill(extension, kReferenceExtensionSize))
        return false;
    ReferenceNodeImage fileOrder = image;
    RecordCatalog::convertByteOrder(kReferenceNode, fileOrder);
    std::copy(fileOrder.begin(), fileOrder.begin() + kReferenceBaseSize, base->bytes.begin());
    if (extended)
        std::copy(fileOrder.begin() + kReferenceBaseSize, fileOrder.end(), extension.bytes.begin());
    modified_ = true;
    return true;
}

#define RIGWELL_SINGLE_RECORD(Name, Type)                                                     \
    bool ApplicationFile::read##Name(Name##Image& image) const                                \
    {                                                                                         \
        return readSlot(Type, 0, SlotPart::Main, image);                                      \
    }

#define RIGWELL_INDEXED_RECORD(Name, Type)                                                    \
    bool ApplicationFile::read##Name(int index, Name##Image& image) const                     \
    {                                                                                         \
        return readSlot(Type, index, SlotPart::Main, image);                                  \
    }

RIGWELL_SINGLE_RECORD(OperationalAlarms, kOperationalAlarms)
RIGWELL_SINGLE_RECORD(DataLogging, kDataLogging)
RIGWELL_SINGLE_RECORD(SvEnable, kSvEnable)
RIGWELL_SINGLE_RECORD(GlonassSvEnable, kGlonassSvEnable)
RIGWELL_SINGLE_RECORD(Antenna, kAntenna)
RIGWELL_SINGLE_RECORD(StaticKinematic, kStaticKinematic)
RIGWELL_SINGLE_RECORD(TimedActivation, kTimedActivation)
RIGWELL_SINGLE_RECORD(RtcmInput, kRtcmInput)
RIGWELL_SINGLE_RECORD(ChannelControl, kChannelControl)
RIGWELL_SINGLE_RECORD(Waas, kWaas)
RIGWELL_SINGLE_RECORD(TestMode, kTestMode)
RIGWELL_SINGLE_RECORD(Shutdown, kShutdown)
RIGWELL_SINGLE_RECORD(CmrInput, kCmrInput)
RIGWELL_SINGLE_RECORD(NmeaHeadingAdjustment, kNmeaHeadingAdjustment)
RIGWELL_SINGLE_RECORD(RtkNetwork, kRtkNetwork)
RIGWELL_SINGLE_RECORD(ReceiverMode, kReceiverMode)
RIGWELL_SINGLE_RECORD(PositionMode, kPositionMode)
RIGWELL_INDEXED_RECORD(OutputMessage, kOutputMessage)
RIGWELL_INDEXED_RECORD(DeviceControl, kDeviceControl)
RIGWELL_INDEXED_RECORD(CustomAntennaModel, kCustomAntennaModel)

#undef RIGWELL_SINGLE_RECORD
#undef RIGWELL_INDEXED_RECORD

bool ApplicationFile::writeNmeaHeadingAdjustment(const NmeaHeadingAdjustmentImage& image)
{
    return writeSlot(kNmeaHeadingAdjustment, 0, SlotPart::Main, image);
}

bool ApplicationFile::writeReceiverMode(const ReceiverModeImage& image)
{
    return writeSlot(kReceiverMode, 0, SlotPart::Main, image);
}

bool ApplicationFile::readRecord(RecordType type, int index, std::span<std::uint8_t> image) const
{
    // These two types have two slots per instance, and this interface has no argument to choose
    // between them. Coordinate systems need no test here, since findSlot has no slot for them.
    if (type == kSerialPort || type == kReferenceNode)
        return false;
    return readSlot(type, index, SlotPart::Main, image);
}

bool ApplicationFile::writeRecord(RecordType type, int index, std::span<const std::uint8_t> image)
{
    if (type == kSerialPort || type == kReferenceNode)
        return false;
    // This path does not go through writeCustomAntennaModel, so the length check is repeated. The
    // size test comes first to keep image[1] within the span; an image of the wrong size is then
    // refused by writeSlot.
    if (type == kCustomAntennaModel && image.size() > 1 && image[1] > kMaxCustomAntennaModelLength)
        return false;
    return writeSlot(type, index, SlotPart::Main, image);
}

// Byte 0 is the type and bytes 1 and 2 are the length in host order, unlike the slot images: 300
// is stored as 2C 01 on a little-endian machine. memcpy is used because the length starts at an
// odd offset.
CoordinateSystemHeader ApplicationFile::makeCoordinateSystemHeader(RecordType type, std::uint16_t length)
{
    CoordinateSystemHeader header{type, 0, 0};
    std::memcpy(header.data() + 1, &length, sizeof length);
    return header;
}

std::uint16_t ApplicationFile::coordinateSystemLength(const CoordinateSystemHeader& header)
{
    std::uint16_t length = 0;
    std::memcpy(&length, header.data() + 1, sizeof length);
    return length;
}

bool ApplicationFile::readCoordinateSystem(RecordType type, CoordinateSystemHeader& header,
                                           std::vector<std::uint8_t>& block) const
{
    const CoordinateSystem* system = findCoordinateSystem(type);
    // A held block may be empty and still reads successfully with length 0; only an unset block
    // fails.
    if (busy_ || system == nullptr || !system->block)
        return false;
    try {
        // The block is copied before the header is assigned, so running out of memory leaves the
        // caller's header as it was.
        block = *system->block;
    } catch (const std::bad_alloc&) {
        return false;
    }
    header = system->header;
    return true;
}

bool ApplicationFile::writeCoordinateSystem(RecordType type, const CoordinateSystemHeader& header,
                                            std::span<const std::uint8_t> block)
{
    CoordinateSystem* system = findCoordinateSystem(type);
    std::uint16_t length = coordinateSystemLength(header);
    // The header's length and the block must agree: a header that says 40 with a block of 38 bytes
    // is refused. The type byte of the caller's header is not checked.
    if (busy_ || system == nullptr || length > kMaxCoordinateSystemLength || length != block.size())
        return false;
    try {
        system->block.emplace(block.begin(), block.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The held header always names its own slot, whichever record the caller copied it from.
    system->header = makeCoordinateSystemHeader(type, length);
    modified_ = true;
    return true;
}

bool ApplicationFile::readUnknown(int index, std::vector<std::uint8_t>& record) const
{
    // A stored record has at least its type and length bytes, so an empty entry can only mean that
    // nothing was stored at this index.
    if (busy_ || index < 0 || index >= kUnknownRecordInstances || unknown_[static_cast<std::size_t>(index)].empty())
        return false;
    try {
        record = unknown_[static_cast<std::size_t>(index)];
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::uint8_t ApplicationFile::takeTransactionNumber()
{
    // After 254 is handed out the counter stands at 255; the next call resets it to 0, returns 0
    // and leaves 1. The busy flag is not consulted, so a number can be taken while the container
    // works.
    if (transactionNumber_ == 255)
        transactionNumber_ = 0;
    return transactionNumber_++;
}

// --- Raw access for the container --------------------------------------------------------------

std::span<const std::uint8_t> ApplicationFile::RawAccess::image(RecordType type, int index, SlotPart part) const
{
    const Slot* slot = std::as_const(file_).findSlot(type, index, part);
    if (slot == nullptr)
        return {};
    return slot->bytes;
}

bool ApplicationFile::RawAccess::isFilled(RecordType type, int index, SlotPart part) const
{
    return !image(type, index, part).empty();
}

std::span<std::uint8_t> ApplicationFile::RawAccess::clearSlot(RecordType type, int index, SlotPart part)
{
    Slot* slot = file_.findSlot(type, index, part);
    if (slot == nullptr || !fill(*slot, slotSize(type, part)))
        return {};
    // fill leaves a slot of the right size alone, so bytes of an earlier record would survive
    // without this.
    std::fill(slot->bytes.begin(), slot->bytes.end(), std::uint8_t{0});
    return slot->bytes;
}

// Keeps the bytes already held, unlike clearSlot, for callers that change only part of a record.
std::span<std::uint8_t> ApplicationFile::RawAccess::slot(RecordType type, int index, SlotPart part)
{
    Slot* slot = file_.findSlot(type, index, part);
    if (slot == nullptr || !fill(*slot, slotSize(type, part)))
        return {};
    return slot->bytes;
}

bool ApplicationFile::RawAccess::isPresent(RecordType type, int index) const
{
    return file_.presentRaw(type, index);
}

bool ApplicationFile::RawAccess::setPresence(RecordType type, int index, bool value)
{
    return file_.setPresenceRaw(type, index, value);
}

bool ApplicationFile::RawAccess::isUnknownPresent(int index) const
{
    return file_.unknownPresentRaw(index);
}

bool ApplicationFile::RawAccess::setUnknownPresence(int index, bool value)
{
    return file_.setUnknownPresenceRaw(index, value);
}

// Does not set the File Control flag afterwards as restorePresence does; a caller that needs it
// has to set it.
void ApplicationFile::RawAccess::clearPresence() { file_.presence_ = PresenceState{}; }

void ApplicationFile::RawAccess::countRecord() { ++file_.presence_.recordCount; }

// Edits made through this reference bypass setPresenceRaw, so the caller must keep the combined
// flags (type and anyUnknown) in step with the instance flags.
PresenceState& ApplicationFile::RawAccess::presence() { return file_.presence_; }

const std::vector<std::uint8_t>* ApplicationFile::RawAccess::coordinateBlock(RecordType type) const
{
    const CoordinateSystem* system = std::as_const(file_).findCoordinateSystem(type);
    return system != nullptr && system->block ? &*system->block : nullptr;
}

// Has to be called before appendCoordinateData, which needs a block to add to. A block that was
// held before is dropped.
bool ApplicationFile::RawAccess::startCoordinateBlock(RecordType type)
{
    CoordinateSystem* system = file_.findCoordinateSystem(type);
    if (system == nullptr)
        return false;
    system->block.emplace();
    system->header = makeCoordinateSystemHeader(type, 0);
    return true;
}

bool ApplicationFile::RawAccess::appendCoordinateData(RecordType type, std::span<const std::uint8_t> data)
{
    CoordinateSystem* system = file_.findCoordinateSystem(type);
    // The limit is checked before anything is added: with 32000 bytes held, 800 more would make
    // 32800, so the call fails and the 32000 stay. The limit also ensures that the size fits the
    // 16-bit length in the header.
    if (system == nullptr || !system->block || system->block->size() + data.size() > kMaxCoordinateSystemLength)
        return false;
    try {
        system->block->insert(system->block->end(), data.begin(), data.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    system->header = makeCoordinateSystemHeader(type, static_cast<std::uint16_t>(system->block->size()));
    return true;
}

bool ApplicationFile::RawAccess::storeUnknown(int index, std::span<const std::uint8_t> record)
{
    // The size is tested against 2 before record[1] is read, because an even shorter span has no
    // length byte.
    if (index < 0 || index >= kUnknownRecordInstances || record.size() < 2 ||
        record.size() < 2u + record[1])
        return false;
    try {
        // Only the bytes the record claims are kept: a span of 10 bytes whose length byte is 5 is
        // stored as 7 bytes.
        file_.unknown_[static_cast<std::size_t>(index)].assign(record.begin(), record.begin() + 2 + record[1]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// An empty span means either an index out of range or an entry that was never stored.
std::span<const std::uint8_t> ApplicationFile::RawAccess::unknown(int index) const
{
    if (index < 0 || index >= kUnknownRecordInstances)
        return {};
    return file_.unknown_[static_cast<std::size_t>(index)];
}

} // namespace rigwell
