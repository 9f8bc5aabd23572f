#include "appfile/Container.h"

#include "appfile/FileFrameReader.h"
#include "appfile/FrameAssembler.h"
#include "appfile/RecordCatalog.h"
#include "base/Dialogs.h"
#include "base/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace rigwell {

namespace rt = recordtype;

namespace {

using frame::kEtx;
using frame::kStx;
constexpr std::uint8_t kApplicationFilePage = 0x64;
constexpr std::size_t kPageHeader = 3;  // transaction number, page index, last page index
constexpr std::size_t kFileControlSize = 4;
// What a page adds to its data: STX, a zero byte, the type and the length in front, the three
// bytes of kPageHeader, then the checksum and ETX, so 4 + 3 + 2 = 9. It has to agree with what
// appendPage pushes, because the size check relies on it.
constexpr std::size_t kPageOverhead = 9;
constexpr std::size_t kFrameSpan = frame::kBufferSize;  // the frame buffer the length check is made against

// A length byte counts what follows the type and length bytes, so the whole record is two bytes
// longer: 6 gives 8 here, 2 gives 4 for a plain reference node and 195 gives 197 for a custom
// antenna model.
constexpr std::uint8_t kSerialPortLength = 6;
constexpr std::size_t kSerialPortSize = 8;
constexpr std::size_t kSerialChannelByte = 6;
constexpr std::uint8_t kChannelTransmitOnly = 2;

constexpr std::size_t kReferenceBaseSize = 4;
constexpr std::size_t kReferenceExtensionSize = 35;
constexpr std::uint8_t kReferenceBaseLength = 2;
constexpr std::size_t kReferenceKindByte = 2;
constexpr std::size_t kReferenceInstanceByte = 3;

constexpr std::size_t kCustomAntennaModelSize = 197;
constexpr std::uint8_t kCustomAntennaModelMaxLength = 195;

// The older form is recognised by its exact total size of 37 bytes; the 10 bytes taken from it
// include the type and length bytes.
constexpr std::size_t kOlderAntennaSize = 37;
constexpr std::size_t kOlderAntennaTaken = 10;

constexpr const char* kReadErrorCaption = "Application file read error";

// Copies at most limit bytes of from into to; what to holds behind them stays.
void copyOver(std::span<std::uint8_t> to, std::span<const std::uint8_t> from, std::size_t limit)
{
    // The smallest of the three sizes bounds the copy, so callers may pass a short record or a
    // short slot without checking first; an empty one copies nothing.
    std::size_t n = std::min({to.size(), from.size(), limit});
    std::copy_n(from.begin(), n, to.begin());
}

// A byte of the record, 0 when the record is too short to carry it.
std::uint8_t byteAt(std::span<const std::uint8_t> record, std::size_t i)
{
    return i < record.size() ? record[i] : 0;
}

// Index into coordinateStarted_. Any type other than kCoordinateSystem gives 1, so only the two
// coordinate types may be passed.
int coordinateSlot(RecordType type)
{
    return type == rt::kCoordinateSystem ? 0 : 1;
}

// Appends one complete frame. The caller keeps n at 245 or less, which makes the length byte at
// most 248, and keeps index and last below 256; the casts to one byte would otherwise cut them
// silently.
void appendPage(std::vector<std::uint8_t>& stream, std::uint8_t transaction, std::size_t index, std::size_t last,
                const std::uint8_t* data, std::size_t n)
{
    const std::size_t start = stream.size();
    stream.push_back(kStx);
    stream.push_back(0x00);
    stream.push_back(kApplicationFilePage);
    stream.push_back(static_cast<std::uint8_t>(n + kPageHeader));
    stream.push_back(transaction);
    stream.push_back(static_cast<std::uint8_t>(index));
    stream.push_back(static_cast<std::uint8_t>(last));
    stream.insert(stream.end(), data, data + n);
    // The sum runs from the byte after STX to the last data byte. It is counted from start because
    // the stream already holds the earlier pages.
    stream.push_back(frame::checksum(stream.data() + start + 1, stream.size() - start - 1));
    stream.push_back(kEtx);
}

}  // namespace

// The file and the dialogs are kept as references and must outlive the container. The base class
// gets the assembly buffer size, the same limit that lengthAcceptable applies to a file.
Container::Container(ApplicationFile& file, Dialogs& dialogs, InternalOnlyQuery internalOnly)
    : PagedTransfer(kAssemblyBufferSize), file_(file), dialogs_(dialogs), internalOnly_(std::move(internalOnly))
{
}

// --- Writing ----------------------------------------------------------------------------------

bool Container::lengthAcceptable(std::size_t length)
{
    // The reader's estimate of the payload, as the file format has always checked it.
    const long long estimate =
        static_cast<long long>(length) - static_cast<long long>(kPageOverhead * (length / kFrameSpan + 1));
    // The arithmetic is signed because a short length goes below zero: length 0 gives 0 - 9 = -9,
    // which passes here and leaves it to the frame reader to find no page.
    return estimate <= static_cast<long long>(kAssemblyBufferSize);
}

namespace {

// What writeFile accepts, for a payload of this size.
bool writable(std::size_t payload)
{
    // Rounds up to whole pages: 32000 bytes need 131 pages and make a stream of 32000 + 131 * 9 =
    // 33179 bytes. That stream length, not the payload size, is what the reader's check sees.
    const std::size_t pages = std::max<std::size_t>(1, (payload + Container::kMaxPagePayload - 1) / Container::kMaxPagePayload);
    return payload <= Container::kMaxWrittenPayload && pages <= Container::kMaxPages &&
           Container::lengthAcceptable(payload + pages * kPageOverhead);
}

}  // namespace

// Searches down from the upper limit for the first size that passes, once per program run. The
// reader's estimate falls by 8 where the stream length reaches a multiple of kFrameSpan, so sizes
// do not pass or fail in one clean step; writeFile therefore tests its own payload with writable.
std::size_t Container::largestPayload()
{
    static const std::size_t largest = [] {
        std::size_t size = kMaxWrittenPayload;
        while (size > 0 && !writable(size))
            --size;
        return size;
    }();
    return largest;
}

std::string Container::tooLargeText(std::size_t payloadSize)
{
    return "The application file is too large to be saved: its records take " + std::to_string(payloadSize) +
           " bytes, and an application file holds at most " + std::to_string(largestPayload()) + ".";
}

std::optional<std::vector<std::uint8_t>> Container::writeFile()
{
    // Cleared before the busy check, so a write turned away as busy does not report the size of an
    // earlier refusal.
    refusedPayloadSize_ = 0;
    if (file_.isBusy())
        return std::nullopt;
    file_.setBusy(true);
    auto raw = file_.raw();

    std::vector<std::uint8_t> payload;
    payload.reserve(kMaxWrittenPayload);
    // File Control opens the payload whatever its presence flag says, because startTransfer takes
    // the first bytes of page 0 as that record. A slot that is not filled is cleared before it is
    // written.
    if (!raw.isFilled(rt::kFileControl))
        raw.clearSlot(rt::kFileControl);
    auto fileControl = raw.image(rt::kFileControl);
    payload.insert(payload.end(), fileControl.begin(), fileControl.end());
    appendRecords(payload);

    const std::size_t pages = std::max<std::size_t>(1, (payload.size() + kMaxPagePayload - 1) / kMaxPagePayload);
    // The size is known only once all records are gathered, so the check comes here, before a
    // transaction number is taken. Both this exit and the normal one have to release the busy
    // flag.
    if (!writable(payload.size())) {
        refusedPayloadSize_ = payload.size();
        file_.setBusy(false);
        return std::nullopt;
    }

    const std::uint8_t transaction = file_.takeTransactionNumber();
    std::vector<std::uint8_t> stream;
    stream.reserve(payload.size() + pages * kPageOverhead);
    for (std::size_t p = 0; p < pages; ++p) {
        const std::size_t offset = p * kMaxPagePayload;
        // The last page takes what is left: a payload of 500 bytes becomes pages of 245, 245 and
        // 10 bytes, numbered 0 to 2 with 2 as the last index in each.
        const std::size_t n = std::min(kMaxPagePayload, payload.size() - offset);
        appendPage(stream, transaction, p, pages - 1, payload.data() + offset, n);
    }
    file_.setBusy(false);
    return stream;
}

std::optional<std::vector<std::uint8_t>> Container::writeFileImage()
{
    auto stream = writeFile();
    if (!stream)
        return std::nullopt;
    std::vector<std::uint8_t> image;
    image.reserve(stream->size() + 2);
    // Two bytes are enough, since an accepted stream has at most 33179 bytes. A stream of 527
    // bytes (0x020F) is stored as 0F 02.
    image.push_back(static_cast<std::uint8_t>(stream->size() & 0xFF));
    image.push_back(static_cast<std::uint8_t>(stream->size() >> 8));
    image.insert(image.end(), stream->begin(), stream->end());
    return image;
}

// Appends the records behind the File Control record in catalog order, skipping absent instances.
// Types whose stored form differs from their file form have their own case; the others are copied
// from the slot as they are.
void Container::appendRecords(std::vector<std::uint8_t>& payload) const
{
    const auto raw = file_.raw();
    auto append = [&payload](std::span<const std::uint8_t> bytes) {
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    };

    for (const RecordInfo& info : RecordCatalog::records()) {
        const RecordType type = info.type;
        switch (type) {
        case rt::kFileControl:
            break;  // always first, written by the caller
        case rt::kSerialPort:
            for (int i = 0; i < ApplicationFile::kSerialPortInstances; ++i) {
                if (!raw.isPresent(type, i))
                    continue;
                if (raw.isFilled(type, i))
                    append(raw.image(type, i).first(kSerialPortSize));
                // Secondary is written only when its channel byte is 2, as otherwise it merely
                // mirrors Main. Main has to come first: takeSerialPort copies a channel 0 record
                // over both parts, so in the other order it would wipe out the transmit-only
                // settings.
                auto secondary = raw.image(type, i, ApplicationFile::SlotPart::Secondary);
                if (secondary.size() >= kSerialPortSize && secondary[kSerialChannelByte] == kChannelTransmitOnly)
                    append(secondary.first(kSerialPortSize));
            }
            break;
        case rt::kReferenceNode:
            for (int i = 0; i < ApplicationFile::kReferenceNodeInstances; ++i) {
                if (!raw.isPresent(type, i) || !raw.isFilled(type, i))
                    continue;
                auto base = raw.image(type, i).first(kReferenceBaseSize);
                auto extension = raw.image(type, i, ApplicationFile::SlotPart::Extension);
                // The extension belongs to kind 0 only. The length byte is worked out here rather
                // than taken from base[1]: 2 + 35 = 37 with the extension, 2 without.
                const bool withExtension =
                    base[kReferenceKindByte] == 0 && extension.size() >= kReferenceExtensionSize;
                payload.push_back(base[0]);
                payload.push_back(static_cast<std::uint8_t>(
                    withExtension ? kReferenceBaseLength + kReferenceExtensionSize : kReferenceBaseLength));
                append(base.subspan(2));
                if (withExtension)
                    append(extension.first(kReferenceExtensionSize));
            }
            break;
        case rt::kCoordinateSystem:
        case rt::kOriginalCoordinateSystem: {
            const auto* block = raw.coordinateBlock(type);
            if (!raw.isPresent(type) || block == nullptr)
                break;
            // A block longer than one record can carry is spread over several of the same type:
            // 500 bytes go out as 246, 246 and 8. takeCoordinateSystem joins them again in order
            // of arrival.
            for (std::size_t offset = 0; offset < block->size(); offset += kCoordinateRecordData) {
                const std::size_t n = std::min(kCoordinateRecordData, block->size() - offset);
                payload.push_back(type);
                payload.push_back(static_cast<std::uint8_t>(n));
                payload.insert(payload.end(), block->begin() + static_cast<std::ptrdiff_t>(offset),
                               block->begin() + static_cast<std::ptrdiff_t>(offset + n));
            }
            break;
        }
        case rt::kCustomAntennaModel:
            for (int i = 0; i < ApplicationFile::kCustomAntennaModelInstances; ++i) {
                if (!raw.isPresent(type, i) || !raw.isFilled(type, i))
                    continue;
                auto image = raw.image(type, i);
                // The held image never claims more than its slot; a length byte beyond it is cut.
                const std::uint8_t length = std::min(image[1], kCustomAntennaModelMaxLength);
                payload.push_back(image[0]);
                payload.push_back(length);
                append(image.subspan(2, length));
            }
            break;
        default:
            for (int i = 0; i < info.instances; ++i) {
                if (!raw.isPresent(type, i) || !raw.isFilled(type, i))
                    continue;
                auto image = raw.image(type, i);
                // The catalog's file size cuts off whatever the slot holds beyond the file form;
                // the slot's own size guards against reading past its end.
                append(image.first(std::min<std::size_t>(info.fileSize, image.size())));
            }
            break;
        }
    }
    // Unknown records were stored whole, type and length bytes included, so they go out unchanged,
    // after all the known ones.
    for (int i = 0; i < ApplicationFile::kUnknownRecordInstances; ++i) {
        if (raw.isUnknownPresent(i))
            append(raw.unknown(i));
    }
}

// --- Taking pages -----------------------------------------------------------------------------

void Container::transferFailed(bool started)
{
    // The busy flag is left alone when the base class reports that no transfer had started.
    if (started)
        file_.setBusy(false);
    capabilities_.reset();
}

// Takes the File Control record off the front of page 0 and moves data past it, so that only the
// remaining records are joined. On success the busy flag stays set until finishTransfer or
// transferFailed releases it.
bool Container::startTransfer(std::span<const std::uint8_t>& data)
{
    file_.setBusy(true);
    auto raw = file_.raw();
    if (!mergeMode_)
        raw.clearPresence();
    auto fileControl = raw.clearSlot(rt::kFileControl);
    if (fileControl.size() < kFileControlSize)
        return false;
    // The defaults go in before the size check, so a page 0 with fewer than 4 bytes leaves default
    // values in the slot, though not marked present.
    const FileControlImage defaults = RecordCatalog::fileControlDefaults();
    std::copy_n(defaults.begin(), kFileControlSize, fileControl.begin());
    if (data.size() < kFileControlSize)
        return false;
    std::copy_n(data.begin(), kFileControlSize, fileControl.begin());
    raw.setPresence(rt::kFileControl, 0, true);
    data = data.subspan(kFileControlSize);
    return true;
}

bool Container::recordsEndTogether(std::span<const std::uint8_t> joined)
{
    std::size_t offset = 0;
    while (offset + 2 <= joined.size())
        offset += static_cast<std::size_t>(joined[offset + 1]) + 2;
    return offset == joined.size();
}

bool Container::finishTransfer(std::span<const std::uint8_t> joined)
{
    // Each record is its length byte plus 2 bytes. Records that end inside a record (the last one
    // claims more than the file holds, or a lone type byte) are a cut-off file, not a file: nothing
    // of it is taken.
    if (!recordsEndTogether(joined))
        return false;
    capabilities_.reset();
    coordinateStarted_[0] = coordinateStarted_[1] = false;
    nextFree_.fill(0);
    nextFreeUnknown_ = 0;
    for (std::size_t offset = 0; offset < joined.size();) {
        const std::size_t size = static_cast<std::size_t>(joined[offset + 1]) + 2;
        parseRecord(joined.subspan(offset, size));
        offset += size;
    }
    capabilities_.reset();
    file_.setBusy(false);
    return true;
}

bool Container::refused(const std::function<bool(const ReceiverCapabilities&)>& allowed) const
{
    return capabilities_ && !allowed(*capabilities_);
}

void Container::parseRecord(std::span<const std::uint8_t> record)
{
    const RecordType type = record[0];
    switch (type) {
    case rt::kFileStorage:
        takeFileStorage(record);
        return;
    case rt::kSerialPort:
        takeSerialPort(record);
        return;
    case rt::kReferenceNode:
        takeReferenceNode(record);
        return;
    case rt::kOutputMessage:
        takeInstance(type, record);
        return;
    case rt::kDeviceControl:
        if (!refused([device = byteAt(record, 2)](const ReceiverCapabilities& rules) {
                return rules.deviceOffered(device);
            }))
            takeInstance(type, record);
        return;
    case rt::kCustomAntennaModel:
        if (!refused([type](const ReceiverCapabilities& rules) { return rules.allowsRecord(type); }))
            takeInstance(type, record);
        return;
    case rt::kCoordinateSystem:
    case rt::kOriginalCoordinateSystem:
        takeCoordinateSystem(type, record);
        return;
    case rt::kChannelControl:
        return;  // recognised, never kept
    default:
        break;
    }
    if (RecordCatalog::isKnownInFile(type))
        takeSingle(type, record);
    else
        takeUnknown(record);
}

// Takes a type that has one instance. A second record of the same type overwrites the first, and
// countRecord counts both.
void Container::takeSingle(RecordType type, std::span<const std::uint8_t> record)
{
    const RecordInfo* info = RecordCatalog::record(type);
    if (info == nullptr)
        return;
    auto raw = file_.raw();
    std::span<std::uint8_t> slot;
    if (info->defaultsBeforeRead) {
        // With the defaults laid down first, the bytes that a short record does not reach have
        // default values instead of those of an earlier file.
        slot = raw.clearSlot(type);
        copyOver(slot, info->readerDefaults, info->readerDefaults.size());
    } else {
        slot = raw.slot(type);  // a short record keeps the slot's earlier bytes behind its end
    }
    if (slot.size() < 2)
        return;
    // An Antenna record of the older, longer form brings only its height.
    const std::size_t limit =
        type == rt::kAntenna && record.size() == kOlderAntennaSize ? kOlderAntennaTaken : info->fileSize;
    copyOver(slot, record, limit);
    // The copy has just brought in the record's own length byte; the slot keeps the catalog's,
    // whatever length the file's form had.
    slot[1] = info->lengthByte;
    raw.setPresence(type, 0, true);
    raw.countRecord();
}

void Container::takeFileStorage(std::span<const std::uint8_t> record)
{
    auto raw = file_.raw();
    const RecordInfo* info = RecordCatalog::record(rt::kFileStorage);
    auto slot = raw.clearSlot(rt::kFileStorage);
    if (info == nullptr || slot.size() < 15)
        return;
    // Three layers, each over the one before: defaults, the current time, the record. A record
    // that ends early thus keeps the current time in the stamp bytes it does not reach.
    copyOver(slot, info->readerDefaults, info->readerDefaults.size());
    RecordCatalog::stampFileStorage(slot, file_.now());
    copyOver(slot, record, info->fileSize);
    slot[1] = info->lengthByte;
    raw.setPresence(rt::kFileStorage, 0, true);
    raw.countRecord();

    // From here to the end of the parse, the rules of the file's device type filter records.
    const auto fileControl = raw.image(rt::kFileControl);
    // Byte 1 of File Control picks the rules. It is already in place, because startTransfer stored
    // that record before any other was parsed.
    capabilities_ = makeCapabilities(fileControl.size() > 1 ? fileControl[1] : kAnyReceiver, internalOnly_);
}

void Container::takeSerialPort(std::span<const std::uint8_t> record)
{
    using Part = ApplicationFile::SlotPart;
    const RecordType type = rt::kSerialPort;
    const std::uint8_t port = byteAt(record, 2);
    if (port >= ApplicationFile::kSerialPortInstances ||
        refused([port](const ReceiverCapabilities& rules) { return rules.serialPortOffered(port); }))
        return;
    const std::uint8_t channel = record.size() > kSerialChannelByte ? record[kSerialChannelByte] : 0;

    auto raw = file_.raw();
    auto holdsPort = [&](int i, Part part) {
        auto image = raw.image(type, i, part);
        return image.size() > 2 && image[2] == port;
    };
    int instance = -1;
    for (int i = 0; i < ApplicationFile::kSerialPortInstances && instance < 0; ++i) {
        if (raw.isPresent(type, i) && (holdsPort(i, Part::Main) || holdsPort(i, Part::Secondary)))
            instance = i;
    }
    for (int i = 0; i < ApplicationFile::kSerialPortInstances && instance < 0; ++i) {
        if (!raw.isPresent(type, i))
            instance = i;
    }
    if (instance < 0)
        return;  // every instance holds another port

    const bool wasPresent = raw.isPresent(type, instance);
    if (!wasPresent) {
        raw.clearSlot(type, instance, Part::Main);
        raw.clearSlot(type, instance, Part::Secondary);
    }
    auto target = raw.slot(type, instance, channel == kChannelTransmitOnly ? Part::Secondary : Part::Main);
    auto other = raw.slot(type, instance, channel == kChannelTransmitOnly ? Part::Main : Part::Secondary);
    if (target.size() < kSerialPortSize || other.size() < kSerialPortSize)
        return;
    copyOver(target, record, kSerialPortSize);
    target[1] = kSerialPortLength;
    if (channel == 0 || !wasPresent) {
        std::copy_n(target.begin(), kSerialPortSize, other.begin());
        other[kSerialChannelByte] = 0;
    }
    raw.setPresence(type, instance, true);
    raw.countRecord();
}

// The record names its own instance in byte 3, so a repeated record replaces the earlier one
// instead of taking the next free place.
void Container::takeReferenceNode(std::span<const std::uint8_t> record)
{
    const RecordType type = rt::kReferenceNode;
    const std::uint8_t instance = byteAt(record, kReferenceInstanceByte);
    if (record.size() <= kReferenceInstanceByte || instance >= ApplicationFile::kReferenceNodeInstances)
        return;
    auto raw = file_.raw();
    auto base = raw.slot(type, instance);
    if (base.size() < kReferenceBaseSize)
        return;
    copyOver(base, record, kReferenceBaseSize);
    base[1] = kReferenceBaseLength;
    // Bytes behind the first four count as an extension only for kind 0. The slot is cleared
    // first, so a short extension leaves no old bytes at its end, and the length byte becomes 2 +
    // 35 = 37.
    if (record[kReferenceKindByte] == 0 && record.size() > kReferenceBaseSize) {
        auto extension = raw.clearSlot(type, instance, ApplicationFile::SlotPart::Extension);
        copyOver(extension, record.subspan(kReferenceBaseSize), kReferenceExtensionSize);
        base[1] = static_cast<std::uint8_t>(base[1] + kReferenceExtensionSize);
    }
    raw.setPresence(type, instance, true);
    raw.countRecord();
}

// Output Message, Device Control and Custom Antenna Model records: the first free instance.
void Container::takeInstance(RecordType type, std::span<const std::uint8_t> record)
{
    const RecordInfo* info = RecordCatalog::record(type);
    if (info == nullptr)
        return;
    auto raw = file_.raw();
    // A reference into the table, so the search resumes where the last record of this type ended.
    // Instances already present, as in merge mode, are stepped over.
    int& i = nextFree_[type];
    while (i < info->instances && raw.isPresent(type, i))
        ++i;
    if (i >= info->instances)
        return;  // the instance table is full: the record is dropped
    auto slot = raw.clearSlot(type, i);
    if (slot.size() < 2)
        return;
    copyOver(slot, record, slot.size());
    // This type keeps the record's own length byte, since its length varies. A record of 200 bytes
    // claims 198; 197 are kept and the byte becomes 195.
    if (type == rt::kCustomAntennaModel) {
        // The slot holds 197 bytes; a longer record is cut and its length byte says so.
        if (record.size() > kCustomAntennaModelSize)
            slot[1] = kCustomAntennaModelMaxLength;
    } else {
        slot[1] = info->lengthByte;
    }
    raw.setPresence(type, i, true);
    raw.countRecord();
}

// The first record of a type in a parse begins a new block, and the following ones add their data
// to it. Presence and the record count are therefore set once per block, not per record.
void Container::takeCoordinateSystem(RecordType type, std::span<const std::uint8_t> record)
{
    auto raw = file_.raw();
    bool& started = coordinateStarted_[coordinateSlot(type)];
    if (!started) {
        if (!raw.startCoordinateBlock(type))
            return;
        started = true;
        raw.setPresence(type, 0, true);
        raw.countRecord();
    }
    raw.appendCoordinateData(type, record.subspan(2));
}

void Container::takeUnknown(std::span<const std::uint8_t> record)
{
    auto raw = file_.raw();
    int& instance = nextFreeUnknown_;
    while (instance < ApplicationFile::kUnknownRecordInstances && raw.isUnknownPresent(instance))
        ++instance;
    if (instance >= ApplicationFile::kUnknownRecordInstances) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "Error: There are more than the allowed: %d unknown record types. Remainder will be dropped",
                      ApplicationFile::kUnknownRecordInstances);
        dialogs_.inform(text, MessageIcon::Error, kReadErrorCaption);
        return;
    }
    // Presence is set only after the bytes are stored, so after a failure the instance stays free
    // and the next unknown record tries it again.
    if (!raw.storeUnknown(instance, record)) {
        dialogs_.inform("Error: Ran out of memory loading this file.", MessageIcon::Error, kReadErrorCaption);
        return;
    }
    raw.setUnknownPresence(instance, true);
    raw.countRecord();
}

// --- Reading from disk ------------------------------------------------------------------------

bool Container::readImage(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 2)
        return false;
    const std::size_t length = static_cast<std::size_t>(bytes[0]) | (static_cast<std::size_t>(bytes[1]) << 8);
    if (!lengthAcceptable(length))
        return false;
    // Bytes behind the announced length are ignored, and a file shorter than announced is read as
    // far as it goes.
    const auto pages = bytes.subspan(2, std::min(length, bytes.size() - 2));

    // The whole file is in memory: one pass, so that no frame is split between two chunks and every
    // frame takes the reader's bulk path.
    FileFrameReader reader(*this);
    reader.feedAll(pages.data(), pages.size());
    // A file that stops inside a transfer must not leave the record set busy.
    dropPartialTransfer();
    // The answer rests on the type of the last packet the reader met, not on how many records were
    // kept.
    return reader.lastPacketType() == kApplicationFilePage;
}

bool Container::readFile(const std::string& path)
{
    // A named pipe would hold the read until someone writes to it, a device read without end.
    if (!nonRegularFileKind(path).empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Room for the two length bytes and the most they can announce, 65537 bytes in all. Reaching
    // the end of the file earlier is the normal case, so the count read is used and not the
    // stream's state.
    std::vector<std::uint8_t> bytes(2 + 0xFFFF);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return readImage(bytes);
}

}  // namespace rigwell
