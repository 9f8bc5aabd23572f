#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/PagedTransfer.h"
#include "receivers/ReceiverCapabilities.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rigwell {

class Dialogs;

// The application file container: turns the record set into the page stream that is both saved
// and sent to a receiver (writeFile), and takes the pages of a file from a receiver or from disk
// back into the record set (takePage, readFile).
//
// A file on disk is L (16 bits, little-endian) followed by L bytes of pages; each page is one
// packet of type 0x64 whose payload is the transaction number, the page index, the last page
// index and at most 245 bytes of the file's payload (the File Control record, then the records).
class Container : public PagedTransfer {
public:
    static constexpr std::size_t kMaxPagePayload = 245;
    static constexpr std::size_t kMaxPages = 256;
    // The assembly buffer: the byte that would fill it fails the transfer.
    static constexpr std::size_t kAssemblyBufferSize = 32000;
    // The writer refuses a payload (File Control record included) above this.
    static constexpr std::size_t kMaxWrittenPayload = 32000;
    static constexpr std::size_t kCoordinateRecordData = 246;
    static constexpr std::size_t kFileChunk = 550;

    Container(ApplicationFile& file, Dialogs& dialogs, InternalOnlyQuery internalOnly = {});

    // --- Writing ------------------------------------------------------------------------------
    // The page stream of the record set (its size is L); nothing when the record set is busy or
    // the file would be larger than a reader takes (see docs/formats/appfile.md). A failed write
    // takes no transaction number.
    std::optional<std::vector<std::uint8_t>> writeFile();
    // The file as it is stored on disk: L, little-endian, then the page stream.
    std::optional<std::vector<std::uint8_t>> writeFileImage();
    // After a write that failed because the file would be larger than a reader takes: its payload
    // size (File Control record included), for the message; 0 after any other write.
    std::size_t refusedPayloadSize() const { return refusedPayloadSize_; }
    // The message for such a write, naming the payload size and the largest one a file holds.
    static std::string tooLargeText(std::size_t payloadSize);
    // The largest payload a written file holds (the page stream must pass the reader's length check).
    static std::size_t largestPayload();

    // --- Reading ------------------------------------------------------------------------------
    // takePage takes one checksum-correct 0x64 packet: transaction number, page index, last page
    // index, then the page's part of the file (page 0 begins with the File Control record).

    // Reads a file from disk; true when it held a complete application file.
    bool readFile(const std::string& path);
    // The same for a file's bytes already in memory (L, then the pages).
    bool readImage(std::span<const std::uint8_t> bytes);

    // The length check of a file on disk, made before any page is looked at.
    static bool lengthAcceptable(std::size_t length);

    // The merge mode of the batch flow that adds coordinate system records to a file: page 0 then
    // keeps the presence state instead of clearing it.
    void setMergeMode(bool on) { mergeMode_ = on; }

private:
    bool startTransfer(std::span<const std::uint8_t>& data) override;
    bool finishTransfer(std::span<const std::uint8_t> joined) override;
    void transferFailed(bool started) override;
    // Whether the records of the joined bytes end exactly where the bytes do.
    static bool recordsEndTogether(std::span<const std::uint8_t> joined);
    void parseRecord(std::span<const std::uint8_t> record);
    void takeSingle(RecordType type, std::span<const std::uint8_t> record);
    void takeFileStorage(std::span<const std::uint8_t> record);
    void takeSerialPort(std::span<const std::uint8_t> record);
    void takeReferenceNode(std::span<const std::uint8_t> record);
    void takeInstance(RecordType type, std::span<const std::uint8_t> record);
    void takeCoordinateSystem(RecordType type, std::span<const std::uint8_t> record);
    void takeUnknown(std::span<const std::uint8_t> record);
    // While a file is read: the file's rules do not allow what allowed asks.
    bool refused(const std::function<bool(const ReceiverCapabilities&)>& allowed) const;

    void appendRecords(std::vector<std::uint8_t>& payload) const;

    ApplicationFile& file_;
    Dialogs& dialogs_;
    InternalOnlyQuery internalOnly_;
    bool mergeMode_ = false;
    std::size_t refusedPayloadSize_ = 0;

    // The running parse.
    std::unique_ptr<ReceiverCapabilities> capabilities_;  // from the File Storage record on
    bool coordinateStarted_[2] = {false, false};          // types 15 and 39
    // The first instance that may still be free, per record type (and for unknown records): a parse
    // only ever sets presence, so the first free instance never moves back.
    std::array<int, 256> nextFree_{};
    int nextFreeUnknown_ = 0;
};

}  // namespace rigwell
