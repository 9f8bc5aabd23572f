#include "appfile/ApplicationFile.h"
#include "appfile/RecordCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace rigwell {
namespace {

using namespace recordtype;
using Part = ApplicationFile::SlotPart;

// Stands in for the clock so that the date bytes stamped into File Storage are predictable. The
// year is stored less 1900, so 2024 becomes 124, and the 9 seconds do not appear in the record.
LocalDateTime fixedTime() { return {2024, 3, 7, 14, 25, 9}; }

class ApplicationFileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so flags and slots changed in one test do not
    // reach the next.
    ApplicationFile file{fixedTime};
};

// --- Initial state -----------------------------------------------------------------------------

TEST_F(ApplicationFileTest, StartsWithFileControlAndStampedUntitledFileStorage)
{
    FileControlImage control{};
    ASSERT_TRUE(file.readFileControl(control));
    // The third byte is 1 only in the initial record; writeFileControl() without an argument later
    // stores 0 there.
    EXPECT_EQ(control, (FileControlImage{3, 0, 1, 0}));

    FileStorageImage storage{};
    ASSERT_TRUE(file.readFileStorage(storage));
    // Length 13 is eight name bytes plus five date bytes. With the two head bytes, the name
    // occupies indexes 2 to 9 and the date 10 to 14.
    EXPECT_EQ(storage, (FileStorageImage{0, 13, 'u', 'n', 't', 'i', 't', 'l', 'e', 'd', 124, 3, 7, 14, 25}));
    EXPECT_EQ(file.storedName(), "untitled");

    PresenceState presence;
    ASSERT_TRUE(file.savePresence(presence));
    // The File Control flag is clear as well, although its slot is already filled: presence and
    // slot content are tracked separately.
    EXPECT_EQ(presence, PresenceState{});
    EXPECT_FALSE(file.isModified());
    EXPECT_FALSE(file.isBusy());
}

TEST_F(ApplicationFileTest, OtherSlotsStartEmptyAndCoordinateHeadersHaveNoBlock)
{
    // Reading a slot that was never written fails instead of returning zeros, so callers must
    // check the result before using the image.
    GeneralControlsImage general{};
    EXPECT_FALSE(file.readGeneralControls(general));
    SerialPortImage port{};
    EXPECT_FALSE(file.readPrimary(0, port));
    EXPECT_FALSE(file.readSecondary(0, port));
    ReferenceNodeImage reference{};
    EXPECT_FALSE(file.readReferenceNode(0, reference));
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(file.readUnknown(0, bytes));

    CoordinateSystemHeader header{};
    EXPECT_FALSE(file.readCoordinateSystem(kCoordinateSystem, header, bytes));
    EXPECT_EQ(file.raw().coordinateBlock(kCoordinateSystem), nullptr);
    EXPECT_EQ(file.raw().coordinateBlock(kOriginalCoordinateSystem), nullptr);
}

// --- Presence ----------------------------------------------------------------------------------

TEST_F(ApplicationFileTest, AnyInstanceFlagFollowsTheInstanceFlags)
{
    // Index -1 addresses all instances when setting and asks for any instance when querying.
    // Clearing port 1 of four therefore leaves the -1 query true until ports 0, 2 and 3 are
    // cleared too.
    ASSERT_TRUE(file.setPresence(kSerialPort, -1, true));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(file.isPresent(kSerialPort, i)) << i;
    EXPECT_TRUE(file.isPresent(kSerialPort, -1));

    ASSERT_TRUE(file.setPresence(kSerialPort, 1, false));
    EXPECT_FALSE(file.isPresent(kSerialPort, 1));
    EXPECT_TRUE(file.isPresent(kSerialPort, -1));

    for (int i : {0, 2, 3})
        ASSERT_TRUE(file.setPresence(kSerialPort, i, false));
    EXPECT_FALSE(file.isPresent(kSerialPort, -1));

    EXPECT_FALSE(file.isPresent(kReferenceNode, -1));
    ASSERT_TRUE(file.setPresence(kReferenceNode, 17, true));
    EXPECT_TRUE(file.isPresent(kReferenceNode, -1));
    EXPECT_FALSE(file.isPresent(kReferenceNode, 16));
}

TEST_F(ApplicationFileTest, InstanceIndexAtTheTableSizeIsRefused)
{
    // The slot count is itself the first refused index. For four serial ports, 4 must fail and 3
    // must succeed, which catches an off-by-one in either direction.
    struct Case {
        RecordType type;
        int slots;
    };
    for (Case c : {Case{kSerialPort, 4}, Case{kReferenceNode, 32}, Case{kOutputMessage, 40},
                   Case{kDeviceControl, 10}, Case{kCustomAntennaModel, 10}}) {
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(ApplicationFile::instanceCount(c.type), c.slots);
        EXPECT_FALSE(file.setPresence(c.type, c.slots, true));
        EXPECT_FALSE(file.isPresent(c.type, c.slots));
        EXPECT_FALSE(file.isPresent(c.type, -1)); // the failed call set nothing
        EXPECT_TRUE(file.setPresence(c.type, c.slots - 1, true));
        EXPECT_TRUE(file.isPresent(c.type, c.slots - 1));
    }
}

TEST_F(ApplicationFileTest, FileControlPresenceAcceptsOnlyTrueButAlwaysMarksModified)
{
    // A false return does not mean that nothing happened here: the refused clear still sets the
    // modified flag.
    EXPECT_FALSE(file.setPresence(kFileControl, 0, false));
    EXPECT_TRUE(file.isModified());
    EXPECT_FALSE(file.isPresent(kFileControl));

    EXPECT_TRUE(file.setPresence(kFileControl, 0, true));
    EXPECT_TRUE(file.isPresent(kFileControl));
}

TEST_F(ApplicationFileTest, QueryCodeSetsAndAsksTheRecordCount)
{
    EXPECT_FALSE(file.isPresent(kRecordCountQuery));
    // For this code the index argument carries the record count rather than an instance, so 3
    // stores a count of three and 0 makes the query report absence.
    ASSERT_TRUE(file.setPresence(kRecordCountQuery, 3, true));
    EXPECT_EQ(file.recordCount(), 3);
    EXPECT_TRUE(file.isPresent(kRecordCountQuery));
    ASSERT_TRUE(file.setPresence(kRecordCountQuery, 0, true));
    EXPECT_FALSE(file.isPresent(kRecordCountQuery));
}

TEST_F(ApplicationFileTest, UnknownCodesHaveNoPresenceButUnknownRecordsDo)
{
    // Code 200 names no known record type and is refused by the typed calls. Records of such types
    // have their own table, addressed by position: 199 is its last index, and -1 again means any
    // or all.
    EXPECT_FALSE(file.setPresence(200, 0, true));
    EXPECT_FALSE(file.isPresent(200, 0));

    EXPECT_FALSE(file.isUnknownPresent(-1));
    ASSERT_TRUE(file.setUnknownPresence(199, true));
    EXPECT_TRUE(file.isUnknownPresent(-1));
    EXPECT_FALSE(file.setUnknownPresence(200, true));
    ASSERT_TRUE(file.setUnknownPresence(-1, false));
    EXPECT_FALSE(file.isUnknownPresent(199));
}

TEST_F(ApplicationFileTest, RestorePresenceClearsCopiesInAndSetsTheFileControlFlag)
{
    // The File Control flag is not set before the save, so finding it set after the restore shows
    // that restorePresence sets it itself.
    ASSERT_TRUE(file.setPresence(kOutputMessage, 2, true));
    ASSERT_TRUE(file.setPresence(kRecordCountQuery, 5, true));
    PresenceState saved;
    ASSERT_TRUE(file.savePresence(saved));

    // Set after the save, this flag must disappear on restore; a restore that merely merged the
    // saved flags would leave it on.
    ASSERT_TRUE(file.setPresence(kWaas, 0, true));
    ASSERT_TRUE(file.restorePresence(saved));
    EXPECT_TRUE(file.isPresent(kOutputMessage, 2));
    EXPECT_FALSE(file.isPresent(kWaas));
    EXPECT_EQ(file.recordCount(), 5);
    EXPECT_TRUE(file.isPresent(kFileControl));

    // Without an argument all flags and the record count are reset, leaving File Control as the
    // sole flag set. The stored name survives because slots are not touched.
    ASSERT_TRUE(file.restorePresence());
    PresenceState reset;
    ASSERT_TRUE(file.savePresence(reset));
    PresenceState onlyFileControl;
    onlyFileControl.fileControl = true;
    EXPECT_EQ(reset, onlyFileControl);
    EXPECT_EQ(file.storedName(), "untitled"); // slots are kept
}

// --- Busy flag ---------------------------------------------------------------------------------

TEST_F(ApplicationFileTest, EveryOperationFailsWhileBusyAndChangesNothing)
{
    GeneralControlsImage general{1, 21};
    ASSERT_TRUE(file.writeRecord(recordtype::kGeneralControls, 0, general));
    ASSERT_TRUE(file.setPresence(kGeneralControls, 0, true));
    file.setModified(false);
    file.setBusy(true);

    PresenceState presence;
    FileControlImage control{};
    FileStorageImage storage{};
    std::vector<std::uint8_t> bytes;
    CoordinateSystemHeader header = ApplicationFile::makeCoordinateSystemHeader(kCoordinateSystem, 0);
    const std::vector<std::function<bool()>> refused = {
        [&] { return file.isPresent(kGeneralControls); },
        [&] { return file.setPresence(kGeneralControls, 0, false); },
        [&] { return file.setPresence(kFileControl, 0, false); },
        [&] { return file.setUnknownPresence(0, true); },
        [&] { return file.savePresence(presence); },
        [&] { return file.restorePresence(); },
        [&] { return file.readGeneralControls(general); },
        [&] { return file.writeRecord(recordtype::kGeneralControls, 0, general); },
        [&] { return file.readFileControl(control); },
        [&] { return file.writeFileControl(); },
        [&] { return file.writeFileStorage(storage, true); },
        [&] { return file.setStoredName("x"); },
        [&] { return file.writeCoordinateSystem(kCoordinateSystem, header, {}); },
        [&] { return file.readUnknown(0, bytes); },
    };
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_FALSE(refused[i]()) << "operation " << i;
    EXPECT_EQ(file.storedName(), "");

    EXPECT_FALSE(file.isModified());
    file.setBusy(false);
    EXPECT_TRUE(file.isPresent(kGeneralControls));
    EXPECT_EQ(file.storedName(), "untitled");
    EXPECT_EQ(file.raw().coordinateBlock(kCoordinateSystem), nullptr);
}

TEST_F(ApplicationFileTest, RawAccessWorksWhileBusyWithoutMarkingModified)
{
    file.setBusy(true);
    auto raw = file.raw();
    raw.clearPresence();
    // clearSlot hands out a writable view of the slot itself, so the bytes assigned below go
    // straight into storage without conversion. The size is asserted first because writing past a
    // shorter span would be undefined.
    std::span<std::uint8_t> slot = raw.clearSlot(kOutputMessage, 3);
    ASSERT_EQ(slot.size(), 10u);
    slot[0] = kOutputMessage;
    slot[1] = 8;
    EXPECT_TRUE(raw.setPresence(kOutputMessage, 3, true));
    raw.countRecord();
    EXPECT_TRUE(raw.isPresent(kOutputMessage, -1));
    // The second byte claims two data bytes and two follow. In the next call it claims three but
    // only one follows, so the record is refused.
    EXPECT_TRUE(raw.storeUnknown(0, std::vector<std::uint8_t>{200, 2, 7, 8}));
    EXPECT_FALSE(raw.storeUnknown(1, std::vector<std::uint8_t>{200, 3, 7})); // shorter than it claims
    // The ordinary read methods below fail while busy, so the flag has to be released before the
    // result can be inspected.
    file.setBusy(false);

    EXPECT_FALSE(file.isModified());
    EXPECT_EQ(file.recordCount(), 1);
    OutputMessageImage message{};
    ASSERT_TRUE(file.readOutputMessage(3, message));
    EXPECT_EQ(message[1], 8);
    std::vector<std::uint8_t> unknown;
    ASSERT_TRUE(file.readUnknown(0, unknown));
    EXPECT_EQ(unknown, (std::vector<std::uint8_t>{200, 2, 7, 8}));
}

// --- Records -----------------------------------------------------------------------------------

TEST_F(ApplicationFileTest, ReadAndWriteIgnorePresenceAndWritesMarkModified)
{
    AntennaImage antenna{8, 12};
    antenna[13] = 255;
    ASSERT_TRUE(file.writeRecord(recordtype::kAntenna, 0, antenna));
    EXPECT_TRUE(file.isModified());
    EXPECT_FALSE(file.isPresent(kAntenna));

    ASSERT_TRUE(file.setPresence(kAntenna, 0, false));
    AntennaImage back{};
    ASSERT_TRUE(file.readAntenna(back));
    EXPECT_EQ(back, antenna);
}

TEST_F(ApplicationFileTest, FileStorageWriteSetsTheModifiedFlagAsTold)
{
    FileStorageImage storage{};
    ASSERT_TRUE(file.readFileStorage(storage));
    // The second argument is assigned to the modified flag, not combined with it: passing false
    // clears a flag that was already set.
    file.setModified(true);
    ASSERT_TRUE(file.writeFileStorage(storage, false));
    EXPECT_FALSE(file.isModified());
    ASSERT_TRUE(file.writeFileStorage(storage, true));
    EXPECT_TRUE(file.isModified());
}

TEST_F(ApplicationFileTest, FileControlWriteWithoutArgumentIsVersion3AndZeros)
{
    // Non-default bytes go in first, so the zeros read back must come from the call without an
    // argument.
    ASSERT_TRUE(file.writeFileControl(FileControlImage{2, 9, 1, 1}));
    ASSERT_TRUE(file.writeFileControl());
    FileControlImage control{};
    ASSERT_TRUE(file.readFileControl(control));
    EXPECT_EQ(control, (FileControlImage{3, 0, 0, 0}));
}

TEST_F(ApplicationFileTest, StoredNameIsCutToEightCharactersAndEndsAtNul)
{
    struct Case {
        const char* name;
        const char* stored;
    };
    // power_up fills all eight places and leaves no room for a NUL, so reading the name must stop
    // at eight characters as well as at a NUL.
    for (Case c : {Case{"abc", "abc"}, Case{"power_up", "power_up"}, Case{"longername", "longerna"},
                   Case{"", ""}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(file.setStoredName(c.name));
        EXPECT_EQ(file.storedName(), c.stored);
    }
    // A shorter name gets one NUL behind it; the date bytes behind the name stay.
    ASSERT_TRUE(file.setStoredName("abc"));
    FileStorageImage storage{};
    ASSERT_TRUE(file.readFileStorage(storage));
    // The name starts at index 2, so the NUL after the three letters of abc lands on index 5.
    // Index 10 is the first date byte.
    EXPECT_EQ(storage[5], 0);
    EXPECT_EQ(storage[10], 124);
}

TEST_F(ApplicationFileTest, GeneralControlsKeepAllTwentyFourBytes)
{
    GeneralControlsImage general{};
    std::iota(general.begin(), general.end(), std::uint8_t{1});
    general[0] = kGeneralControls;
    general[1] = 21;
    ASSERT_TRUE(file.writeRecord(recordtype::kGeneralControls, 0, general));
    GeneralControlsImage back{};
    ASSERT_TRUE(file.readGeneralControls(back));
    EXPECT_EQ(back, general);
    EXPECT_EQ(file.raw().image(kGeneralControls).size(), 24u);
    EXPECT_EQ(RecordCatalog::record(kGeneralControls)->fileSize, 23);
}

TEST_F(ApplicationFileTest, ReferenceNodeExtensionOnlyForKindZero)
{
    // Byte 2 is the kind and byte 3 the node index. Length 37 plus the two head bytes makes 39:
    // four base bytes and the 35-byte extension.
    ReferenceNodeImage full{kReferenceNode, 37, 0, 4};
    RecordCatalog::setText(FieldId::ReferenceName, full, "CREF0001");
    RecordCatalog::setReal(FieldId::ReferenceLatitude, full, -0.5);
    RecordCatalog::setInteger(FieldId::ReferenceRtcmStationId, full, 1023);
    ASSERT_TRUE(file.writeReferenceNode(4, full, true));

    ReferenceNodeImage back{};
    bool extended = false;
    ASSERT_TRUE(file.readReferenceNode(4, back, &extended));
    EXPECT_TRUE(extended);
    EXPECT_EQ(back, full);
    std::span<const std::uint8_t> heldExtension = file.raw().image(kReferenceNode, 4, Part::Extension);
    ASSERT_EQ(heldExtension.size(), 35u);
    // 1023 is 0x03FF, so the high byte 0x03 comes first. Extension index 32 corresponds to index
    // 36 of the full image.
    EXPECT_EQ(heldExtension[32], 0x03); // RTCM station ID, big-endian
    EXPECT_EQ(heldExtension[33], 0xFF);

    // Kind 1 with an extension: only the base changes.
    std::vector<std::uint8_t> before(heldExtension.begin(), heldExtension.end());
    ReferenceNodeImage shortForm{kReferenceNode, 2, 1, 4};
    // This byte lies in the extension part. It must neither reach storage nor come back, since a
    // kind 1 read returns zeros after the four base bytes.
    shortForm[20] = 0x55;
    ASSERT_TRUE(file.writeReferenceNode(4, shortForm, true));
    std::span<const std::uint8_t> after = file.raw().image(kReferenceNode, 4, Part::Extension);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin(), after.end()));
    ASSERT_TRUE(file.readReferenceNode(4, back, &extended));
    EXPECT_FALSE(extended);
    EXPECT_EQ(back, (ReferenceNodeImage{kReferenceNode, 2, 1, 4}));

    // Back to kind 0 without an extension: the held one comes back.
    full[1] = 2;
    ASSERT_TRUE(file.writeReferenceNode(4, full, false));
    ASSERT_TRUE(file.readReferenceNode(4, back, &extended));
    EXPECT_TRUE(extended);
    EXPECT_DOUBLE_EQ(RecordCatalog::real(FieldId::ReferenceLatitude, back), -0.5);
    EXPECT_EQ(RecordCatalog::text(FieldId::ReferenceName, back), "CREF0001");
}

TEST_F(ApplicationFileTest, SerialPortPrimaryAndSecondaryAreSeparate)
{
    // Both images go to port 3 but differ in bytes 3 and 6, so a shared slot would return the
    // secondary values from readPrimary.
    SerialPortImage primary{kSerialPort, 6, 1, 7, 0, 0, 0, 0};
    SerialPortImage secondary{kSerialPort, 6, 1, 4, 0, 0, 2, 0};
    ASSERT_TRUE(file.writePrimary(3, primary));
    ASSERT_TRUE(file.writeSecondary(3, secondary));
    EXPECT_FALSE(file.writePrimary(4, primary));
    SerialPortImage back{};
    ASSERT_TRUE(file.readPrimary(3, back));
    EXPECT_EQ(back, primary);
    ASSERT_TRUE(file.readSecondary(3, back));
    EXPECT_EQ(back, secondary);
}

TEST_F(ApplicationFileTest, IndexedRecordsRefuseIndexesBeyondTheirTables)
{
    OutputMessageImage message{kOutputMessage, 8};
    DeviceControlImage devices{kDeviceControl, 13};
    CustomAntennaModelImage model{kCustomAntennaModel, 107};
    EXPECT_TRUE(file.writeRecord(recordtype::kOutputMessage, 39, message));
    EXPECT_FALSE(file.writeRecord(recordtype::kOutputMessage, 40, message));
    EXPECT_FALSE(file.writeRecord(recordtype::kOutputMessage, -1, message));
    EXPECT_TRUE(file.writeRecord(recordtype::kDeviceControl, 9, devices));
    EXPECT_FALSE(file.writeRecord(recordtype::kDeviceControl, 10, devices));
    EXPECT_TRUE(file.writeRecord(recordtype::kCustomAntennaModel, 9, model));
    EXPECT_FALSE(file.writeRecord(recordtype::kCustomAntennaModel, 10, model));
    EXPECT_FALSE(file.readOutputMessage(40, message));
}

TEST_F(ApplicationFileTest, CustomAntennaModelLengthMayNotClaimMoreThanTheSlot)
{
    CustomAntennaModelImage model{kCustomAntennaModel, 196};
    file.setModified(false);
    EXPECT_FALSE(file.writeRecord(recordtype::kCustomAntennaModel, 0, model));
    EXPECT_FALSE(file.isModified());
    EXPECT_FALSE(file.raw().isFilled(kCustomAntennaModel, 0));
    model[1] = 195;
    EXPECT_TRUE(file.writeRecord(recordtype::kCustomAntennaModel, 0, model));
}

// A write followed by a read gives back the caller's values for every fixed-size record type,
// and the held image has exactly the catalog's converted fields reversed.
TEST_F(ApplicationFileTest, EveryRecordTypeRoundTripsThroughFileOrder)
{
    for (const RecordInfo& info : RecordCatalog::records()) {
        // Types without a fixed image size are skipped, as are the two whose slots are split into
        // parts, primary and secondary or base and extension; those have their own tests.
        if (info.imageSize == 0 || info.type == kSerialPort || info.type == kReferenceNode)
            continue;
        SCOPED_TRACE(info.name);
        std::vector<std::uint8_t> image(info.imageSize);
        // Steps of 7 make neighbouring bytes differ, so a field left unreversed, or reversed at
        // the wrong width, shows up in the comparison.
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i * 7 + 1);
        // File Control has no type and length bytes in front, so its pattern stays untouched. The
        // other images need a valid head, and the antenna model gets the largest length its slot
        // accepts.
        if (info.type != kFileControl) {
            image[0] = info.type;
            image[1] = info.type == kCustomAntennaModel ? 195 : info.lengthByte;
        }
        if (info.type == kDeviceControl)
            image[2] = 6; // the radio, whose TDM slot is converted
        // The last instance is used, so the slot at the far end of each table is covered.
        int last = info.instances - 1;
        ASSERT_TRUE(file.writeRecord(info.type, last, image));

        std::vector<std::uint8_t> back(info.imageSize);
        ASSERT_TRUE(file.readRecord(info.type, last, back));
        EXPECT_EQ(back, image);

        // The round trip alone would also pass if nothing were converted. Comparing the held bytes
        // with an independently reversed copy proves that the conversion took place.
        std::span<const std::uint8_t> held = file.raw().image(info.type, last);
        std::vector<std::uint8_t> expected = image;
        for (const FieldInfo* field : RecordCatalog::fields(info.type)) {
            if (!field->converted)
                continue;
            for (int e = 0; e < field->count; ++e) {
                // Each element of an array field is reversed on its own. Two elements of width 4
                // at offset 16 reverse bytes 16 to 19 and 20 to 23, keeping the element order.
                auto begin = expected.begin() + field->offset + e * field->width;
                std::reverse(begin, begin + field->width);
            }
        }
        EXPECT_TRUE(std::equal(held.begin(), held.end(), expected.begin(), expected.end()));
    }
}

TEST_F(ApplicationFileTest, ConvertedFieldsAreBigEndianInTheRecordSet)
{
    GeneralControlsImage general{kGeneralControls, 21};
    RecordCatalog::setReal(FieldId::GeneralFirstFloat, general, 0.3);
    ASSERT_TRUE(file.writeRecord(recordtype::kGeneralControls, 0, general));
    std::span<const std::uint8_t> held = file.raw().image(kGeneralControls);
    EXPECT_EQ(std::vector<std::uint8_t>(held.begin() + 16, held.begin() + 20),
              (std::vector<std::uint8_t>{0x3E, 0x99, 0x99, 0x9A}));

    RtcmInputImage rtcm{kRtcmInput, 6};
    RecordCatalog::setInteger(FieldId::RtcmSeparationRange, rtcm, 0x01020304);
    RecordCatalog::setInteger(FieldId::RtcmStationId, rtcm, -1);
    ASSERT_TRUE(file.writeRecord(recordtype::kRtcmInput, 0, rtcm));
    held = file.raw().image(kRtcmInput);
    EXPECT_EQ(std::vector<std::uint8_t>(held.begin(), held.end()),
              (std::vector<std::uint8_t>{16, 6, 1, 2, 3, 4, 0xFF, 0xFF}));

    // The bandwidth limit is big-endian on both sides.
    OutputMessageImage message{kOutputMessage, 8, 2, 0, 3, 0, 0, 0, 0x01, 0xF4};
    ASSERT_TRUE(file.writeRecord(recordtype::kOutputMessage, 0, message));
    held = file.raw().image(kOutputMessage, 0);
    EXPECT_EQ(held[8], 0x01);
    EXPECT_EQ(held[9], 0xF4);
    EXPECT_EQ(RecordCatalog::integer(FieldId::OutputMessageBandwidth, message), 500);
}

TEST_F(ApplicationFileTest, DeviceControlTdmSlotIsConvertedForTheRadioOnly)
{
    DeviceControlImage radio{kDeviceControl, 13, 6};
    radio[12] = 0x12;
    radio[13] = 0x34;
    DeviceControlImage canDelay = radio;
    canDelay[2] = 10;
    ASSERT_TRUE(file.writeRecord(recordtype::kDeviceControl, 0, radio));
    ASSERT_TRUE(file.writeRecord(recordtype::kDeviceControl, 1, canDelay));
    EXPECT_EQ(file.raw().image(kDeviceControl, 0)[12], 0x34);
    EXPECT_EQ(file.raw().image(kDeviceControl, 1)[12], 0x12);
}

TEST_F(ApplicationFileTest, CoordinateSystemBlocksAreCopiedInAndOut)
{
    std::vector<std::uint8_t> block(500);
    std::iota(block.begin(), block.end(), std::uint8_t{0});
    // The header is built for one type and written under the other. The type argument wins, so the
    // header read back carries kOriginalCoordinateSystem.
    CoordinateSystemHeader header = ApplicationFile::makeCoordinateSystemHeader(kCoordinateSystem, 500);
    ASSERT_TRUE(file.writeCoordinateSystem(kOriginalCoordinateSystem, header, block));
    EXPECT_TRUE(file.isModified());

    CoordinateSystemHeader back{};
    // The stale bytes show that the read replaces the caller's vector; appending would give 502
    // bytes instead of 500.
    std::vector<std::uint8_t> copy{9, 9};
    ASSERT_TRUE(file.readCoordinateSystem(kOriginalCoordinateSystem, back, copy));
    EXPECT_EQ(copy, block);
    EXPECT_EQ(ApplicationFile::coordinateSystemLength(back), 500);
    EXPECT_EQ(back[0], kOriginalCoordinateSystem);
    std::vector<std::uint8_t> other;
    EXPECT_FALSE(file.readCoordinateSystem(kCoordinateSystem, back, other));

    // A header that disagrees with the block, or a block that is too long, is refused.
    file.setModified(false);
    // The header says 500 and the span holds 499, so a single missing byte is enough for refusal.
    EXPECT_FALSE(file.writeCoordinateSystem(kCoordinateSystem, header, std::span(block).first(499)));
    std::vector<std::uint8_t> huge(32768);
    EXPECT_FALSE(file.writeCoordinateSystem(
        kCoordinateSystem, ApplicationFile::makeCoordinateSystemHeader(kCoordinateSystem, 32768), huge));
    // Header and block agree here, so the refusal comes from the record type, which has no
    // coordinate block.
    EXPECT_FALSE(file.writeCoordinateSystem(kFileStorage, header, block));
    EXPECT_FALSE(file.isModified());
}

TEST_F(ApplicationFileTest, ReaderJoinsCoordinateSystemDataThroughRawAccess)
{
    auto raw = file.raw();
    std::vector<std::uint8_t> piece(246, 0xAB);
    // Appending does not create a block by itself; startCoordinateBlock has to come first.
    EXPECT_FALSE(raw.appendCoordinateData(kCoordinateSystem, piece)); // no block started
    ASSERT_TRUE(raw.startCoordinateBlock(kCoordinateSystem));
    ASSERT_TRUE(raw.appendCoordinateData(kCoordinateSystem, piece));
    ASSERT_TRUE(raw.appendCoordinateData(kCoordinateSystem, std::span(piece).first(8)));
    CoordinateSystemHeader header{};
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(file.readCoordinateSystem(kCoordinateSystem, header, block));
    // No header was supplied, so its length must follow from the joined data: 246 + 8 = 254.
    EXPECT_EQ(ApplicationFile::coordinateSystemLength(header), 254);
    EXPECT_EQ(block.size(), 254u);
}

TEST_F(ApplicationFileTest, TransactionNumbersSkip255)
{
    // The loop takes 0 to 254. The next number is 0 instead of 255, and counting then goes on from
    // there.
    for (int expected = 0; expected < 255; ++expected)
        ASSERT_EQ(file.takeTransactionNumber(), expected);
    EXPECT_EQ(file.takeTransactionNumber(), 0);
    EXPECT_EQ(file.takeTransactionNumber(), 1);
}

} // namespace
} // namespace rigwell
