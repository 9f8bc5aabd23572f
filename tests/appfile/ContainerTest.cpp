/*
 * Tests the Container that turns an ApplicationFile into a stream of framed pages and back. The
 * writing tests take the stream apart with helpers that check the framing of each page, then look
 * at the payload: the File Control record followed by type, length and data of each record. The
 * reading tests feed hand-built payloads either as a whole image through readImage or page by page
 * through takePage, and look at which records the file then holds. Both ways share one busy state,
 * so a transfer has to complete or fail before the file can be used or written again.
 */
#include "AppFileBytes.h"
#include "ExampleFiles.h"
#include "ScriptedDialogs.h"

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using test::Bytes;
using test::concat;
using test::fileOf;
using test::payloadOf;
using test::rec;
namespace rt = recordtype;

// The File Control record opens each payload as four bare bytes, without the type and length that
// precede other records. Its second byte is the device type.
const Bytes kFileControl{3, 0, 1, 0};

// The payload a page stream carries, unframed, with each page's header kept apart.
struct Page {
    // last is the index of the final page, not the number of pages: a single page has index 0 and
    // last 0.
    std::uint8_t transaction, index, last;
    Bytes data;
};

// Splits a stream into its pages and checks the frame of each. A frame is 0x02, one byte, 0x64,
// the count n, n bytes, a checksum and 0x03.
std::vector<Page> pagesIn(const Bytes& stream)
{
    std::vector<Page> pages;
    std::size_t at = 0;
    // Nine bytes are the smallest frame: four in front, the three page header bytes, then the
    // checksum and the end byte.
    while (at + 9 <= stream.size()) {
        const std::size_t n = stream[at + 3];
        // EXPECT is used throughout because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_EQ(stream[at], 0x02);
        EXPECT_EQ(stream[at + 2], 0x64);
        // The sum runs from the byte after 0x02 to the last counted byte and is compared modulo
        // 256.
        unsigned sum = 0;
        for (std::size_t i = at + 1; i < at + 4 + n; ++i)
            sum += stream[i];
        EXPECT_EQ(stream[at + 4 + n], static_cast<std::uint8_t>(sum)) << "checksum of page at " << at;
        EXPECT_EQ(stream[at + 5 + n], 0x03);
        // n also counts the transaction, index and last bytes, so the page's data starts at offset
        // 7 and is n - 3 bytes long.
        pages.push_back({stream[at + 4], stream[at + 5], stream[at + 6],
                         Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at + 7),
                               stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + n))});
        // Six bytes surround the n counted ones. For 19 data bytes n is 22 and the frame takes 28.
        at += n + 6;
    }
    // Fails when bytes are left over that do not make up a whole frame.
    EXPECT_EQ(at, stream.size());
    return pages;
}

// Joins the data of the pages, since a record may begin on one page and end on the next.
Bytes payloadIn(const Bytes& stream)
{
    Bytes payload;
    for (const auto& p : pagesIn(stream))
        payload.insert(payload.end(), p.data.begin(), p.data.end());
    return payload;
}

// The type bytes of the records behind the File Control record.
std::vector<int> recordTypes(const Bytes& payload)
{
    std::vector<int> types;
    // Starts behind the four File Control bytes and steps over each record by its length plus the
    // type and length bytes. A record of length 13 at offset 4 leads to offset 19.
    for (std::size_t at = 4; at + 1 < payload.size(); at += payload[at + 1] + 2u)
        types.push_back(payload[at]);
    return types;
}

class ContainerTest : public ::testing::Test {
protected:
    ApplicationFile file{[] { return test::exampleTime(); }};
    test::ScriptedDialogs dialogs;
    // Declared after the file and the dialogs because members are built in this order and the
    // container is given both.
    Container container{file, dialogs};

    bool read(const Bytes& image) { return container.readImage(image); }
    // Returns the bare page stream. writeFileImage gives the same kind of stream with two length
    // bytes in front, which pagesIn does not expect.
    Bytes write()
    {
        auto stream = container.writeFile();
        EXPECT_TRUE(stream.has_value());
        return stream.value_or(Bytes{});
    }

    // A record set that holds nothing but File Control and a coordinate system block.
    void onlyCoordinateSystem(std::size_t length)
    {
        // Takes the presence of earlier records away, so that calls with different lengths do not
        // add up. Contents and presence are separate, which is why the block is marked present at
        // the end.
        file.restorePresence();
        // The header stores the length in 16 bits, so length must not exceed 65535.
        file.writeCoordinateSystem(rt::kCoordinateSystem,
                                   ApplicationFile::makeCoordinateSystemHeader(rt::kCoordinateSystem,
                                                                               static_cast<std::uint16_t>(length)),
                                   Bytes(length, 0xC5));
        file.setPresence(rt::kCoordinateSystem, 0, true);
    }
};

// --- Writing ------------------------------------------------------------------------------------

TEST_F(ContainerTest, FileControlAndFileStorageMakeOne28BytePageInA30ByteFile)
{
    file.restorePresence();
    file.setPresence(rt::kFileStorage, 0, true);
    auto image = container.writeFileImage();
    ASSERT_TRUE(image);
    // Four File Control bytes and a record of 2 + 13 bytes make 19. The frame adds 9 to give 28,
    // and the length in front adds 2.
    ASSERT_EQ(image->size(), 30u);
    // The length goes out low byte first and does not count its own two bytes.
    EXPECT_EQ((*image)[0], 28);
    EXPECT_EQ((*image)[1], 0);
    const Bytes stream(image->begin() + 2, image->end());
    auto pages = pagesIn(stream);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(stream[3], 19 + 3);
    EXPECT_EQ(pages[0].index, 0);
    EXPECT_EQ(pages[0].last, 0);
    ASSERT_EQ(pages[0].data.size(), 19u);
    EXPECT_EQ(Bytes(pages[0].data.begin(), pages[0].data.begin() + 4), kFileControl);
    EXPECT_EQ(pages[0].data[4], rt::kFileStorage);
    EXPECT_EQ(pages[0].data[5], 13);
}

TEST_F(ContainerTest, PayloadIsCutInto245BytePages)
{
    struct Case {
        std::size_t block;  // coordinate system bytes behind the File Control record
        std::size_t payload;
        std::vector<std::size_t> pageSizes;
    };
    // Each row follows from the block: 239 + 2 + 4 is 245 and fills one page exactly. A block
    // above 246 bytes is split into two records, so 482 gives 4 + 248 + 238 = 490, exactly two
    // pages. One more byte in either case opens a page for itself.
    const Case cases[] = {
        {239, 245, {245}},
        {240, 246, {245, 1}},
        {482, 490, {245, 245}},
        {483, 491, {245, 245, 1}},
    };
    for (const auto& c : cases) {
        onlyCoordinateSystem(c.block);
        const auto pages = pagesIn(write());
        ASSERT_EQ(pages.size(), c.pageSizes.size()) << c.payload;
        std::size_t total = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].data.size(), c.pageSizes[i]) << c.payload << " page " << i;
            EXPECT_EQ(pages[i].index, i);
            EXPECT_EQ(pages[i].last, pages.size() - 1);
            EXPECT_EQ(pages[i].transaction, pages[0].transaction);
            total += pages[i].data.size();
        }
        // Ties the page sizes to the payload worked out by hand, so both columns of the table are
        // checked.
        EXPECT_EQ(total, c.payload);
    }
}

TEST_F(ContainerTest, TransactionNumbersRunTo254AndNeverUse255)
{
    // 255 writes use up the numbers 0 to 254. The next one must start again at 0, because the
    // reader refuses a transfer numbered 255.
    for (int expected = 0; expected <= 254; ++expected)
        ASSERT_EQ(pagesIn(write())[0].transaction, expected);
    EXPECT_EQ(pagesIn(write())[0].transaction, 0);
    EXPECT_EQ(pagesIn(write())[0].transaction, 1);
}

TEST_F(ContainerTest, CoordinateSystemBlockIsCutInto246ByteRecordsAndJoinedAgain)
{
    onlyCoordinateSystem(500);
    const Bytes payload = payloadIn(write());
    // 500 is 246 + 246 + 8, and each piece gets its own type and length byte.
    ASSERT_EQ(payload.size(), 4u + 248 + 248 + 10);
    EXPECT_EQ(recordTypes(payload), (std::vector<int>{15, 15, 15}));
    // 0xF6 is 246, the length byte of a full piece. The next pieces start 248 and 496 bytes
    // further on.
    EXPECT_EQ(payload[5], 0xF6);
    EXPECT_EQ(payload[4 + 248 + 1], 0xF6);
    EXPECT_EQ(payload[4 + 496 + 1], 8);

    ApplicationFile other;
    test::ScriptedDialogs quiet;
    Container reader(other, quiet);
    ASSERT_TRUE(reader.readImage(fileOf(payload)));
    CoordinateSystemHeader header{};
    Bytes block;
    ASSERT_TRUE(other.readCoordinateSystem(rt::kCoordinateSystem, header, block));
    EXPECT_EQ(ApplicationFile::coordinateSystemLength(header), 500);
    EXPECT_EQ(block, Bytes(500, 0xC5));
    // The three pieces are joined into one block and count as one record.
    EXPECT_EQ(other.recordCount(), 1);
}

TEST_F(ContainerTest, WritesPresentRecordsInTheWriterOrder)
{
    test::fillEveryRecordType(file);
    // This order is not that of the type numbers: 55 stands between 6 and 7, and 16 comes after
    // 30. A type is listed once for each record that goes out.
    const std::vector<int> expected = {
        0, 1, 2, 2, 2, 2, 2, 3, 3, 4, 5, 6, 55, 7, 7, 7, 7, 7, 7, 8, 9, 9, 9, 9, 9, 10,
        15, 15, 15, 39, 39, 14, 24, 30, 16, 22, 25, 26, 35, 35, 38, 23, 40};
    EXPECT_EQ(recordTypes(payloadIn(write())), expected);
}

TEST_F(ContainerTest, ReferenceNodeCarriesItsExtensionOnlyForKindZero)
{
    file.restorePresence();
    // An image begins with its type and length byte; the kind and the instance follow at offsets 2
    // and 3. With kind 0 the whole image is written, 2 + 37 bytes.
    ReferenceNodeImage node{rt::kReferenceNode, 37, 0, 4};
    node[4] = 'N';
    ASSERT_TRUE(file.writeReferenceNode(4, node, true));
    file.setPresence(rt::kReferenceNode, 4, true);
    Bytes payload = payloadIn(write());
    ASSERT_EQ(payload.size(), 4u + 39);
    EXPECT_EQ(payload[5], 37);
    // Image offset 4 lies at payload offset 8, behind the four File Control bytes.
    EXPECT_EQ(payload[8], 'N');

    // Kind 1 keeps the held position, but the record goes out short.
    node[2] = 1;
    ASSERT_TRUE(file.writeReferenceNode(4, node, false));
    payload = payloadIn(write());
    // Just the kind and the instance are left, so the record has length 2 although the image in
    // the file is longer.
    EXPECT_EQ(payload, payloadOf(kFileControl, {rec(3, {1, 4})}));
}

TEST_F(ContainerTest, SecondarySerialRecordIsWrittenOnlyForTransmitOnlyChannel)
{
    file.restorePresence();
    for (int channel : {0, 1, 2}) {
        SerialPortImage primary{rt::kSerialPort, 6, 0, 7, 0, 0, 1, 0};
        // Both images are stored each time and differ between the rounds in the channel byte
        // alone, so that byte decides whether the secondary one is written. Channel 2 is transmit
        // only.
        SerialPortImage secondary{rt::kSerialPort, 6, 0, 4, 0, 0, static_cast<std::uint8_t>(channel), 0};
        file.writePrimary(0, primary);
        file.writeSecondary(0, secondary);
        file.setPresence(rt::kSerialPort, 0, true);
        EXPECT_EQ(recordTypes(payloadIn(write())).size(), channel == 2 ? 2u : 1u) << channel;
    }
}

TEST_F(ContainerTest, WriteBeyondTheReadersLimitFailsAndTakesNoTransactionNumber)
{
    // Two blocks of 16500 bytes: a 33000-byte payload, more than any reader takes.
    onlyCoordinateSystem(16500);
    file.writeCoordinateSystem(rt::kOriginalCoordinateSystem,
                               ApplicationFile::makeCoordinateSystemHeader(rt::kOriginalCoordinateSystem, 16500),
                               Bytes(16500, 1));
    file.setPresence(rt::kOriginalCoordinateSystem, 0, true);
    // Both forms of writing must refuse, and neither may leave the file marked busy.
    EXPECT_FALSE(container.writeFile());
    EXPECT_FALSE(container.writeFileImage());
    EXPECT_FALSE(file.isBusy());

    file.setPresence(rt::kOriginalCoordinateSystem, 0, false);
    // This is the first successful write and it gets number 0, so the two refused ones used up
    // none.
    EXPECT_EQ(pagesIn(write())[0].transaction, 0);
}

TEST_F(ContainerTest, LargestWrittenFileIsReadBack)
{
    // Find the largest block the writer accepts; the file it makes must open.
    std::size_t block = 31000;
    while (true) {
        // Tries one byte more than the size known to work, so block is the largest accepted size
        // when the loop ends. With 4 + block + 2 bytes per started 246, the limit of 31928 is
        // reached at 31666.
        onlyCoordinateSystem(block + 1);
        if (!container.writeFile())
            break;
        ++block;
        // Keeps the loop finite if the writer should accept every size.
        ASSERT_LT(block, 32000u);
    }
    // The last round left a block that is one byte too large, so the accepted one has to be put
    // back.
    onlyCoordinateSystem(block);
    auto image = container.writeFileImage();
    ASSERT_TRUE(image);
    ApplicationFile other;
    Container reader(other, dialogs);
    EXPECT_TRUE(reader.readImage(*image)) << "block of " << block;
}

TEST_F(ContainerTest, WriteFailsWhileATransferIsBeingTaken)
{
    const Bytes payload = payloadOf(kFileControl, {rec(10, {1})});
    // Announces a second page, so the transfer stays open although the records are already
    // complete.
    const Bytes page0 = test::pagePayload(0, 0, 1, payload);
    ASSERT_EQ(container.takePage(page0.data(), page0.size()), PageResult::MorePagesExpected);
    EXPECT_FALSE(container.writeFile());
    // The refused write must not end the transfer that is still running.
    EXPECT_TRUE(file.isBusy());
}

// --- Reading ------------------------------------------------------------------------------------

TEST_F(ContainerTest, OutputMessagesLandInFileOrder)
{
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(7, {6, 0, 3, 0, 0, 0, 0, 0}),
                                                      rec(7, {13, 1, 3, 0, 0, 0, 0, 0})}))));
    OutputMessageImage first{}, second{};
    ASSERT_TRUE(file.readOutputMessage(0, first));
    ASSERT_TRUE(file.readOutputMessage(1, second));
    // Offset 2 of an image is the first data byte, here 6 and 13: the first record read goes to
    // instance 0 and the second to instance 1.
    EXPECT_EQ(first[2], 6);
    EXPECT_EQ(second[2], 13);
    EXPECT_FALSE(file.isPresent(rt::kOutputMessage, 2));
}

TEST_F(ContainerTest, LoneTransmitOnlySerialRecordFillsBothRecordsAndIsWrittenBackAsTwo)
{
    const Bytes record = rec(2, {1, 4, 0, 0, 2, 0});
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {record}))));
    SerialPortImage primary{}, secondary{};
    ASSERT_TRUE(file.readPrimary(0, primary));
    ASSERT_TRUE(file.readSecondary(0, secondary));
    EXPECT_EQ(Bytes(secondary.begin(), secondary.end()), record);
    // The primary record is made from the transmit-only one with its channel byte set to 0. The
    // next write therefore gives two records where one was read.
    EXPECT_EQ(Bytes(primary.begin(), primary.end()), rec(2, {1, 4, 0, 0, 0, 0}));
    EXPECT_EQ(recordTypes(payloadIn(write())), (std::vector<int>{2, 2}));
}

TEST_F(ContainerTest, SerialRecordsOfOnePortShareAnInstance)
{
    // Port 3 both ways, then port 0, then port 3's transmit settings apart.
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(2, {3, 7, 0, 0, 0, 0}), rec(2, {0, 5, 0, 0, 0, 0}),
                                                      rec(2, {3, 4, 0, 0, 2, 0}), rec(2, {9, 4, 0, 0, 0, 0})}))));
    SerialPortImage image{};
    // Instances are given out in the order in which ports first appear: port 3 gets instance 0,
    // port 0 gets instance 1, and the later transmit-only record of port 3 joins instance 0 as its
    // secondary part.
    ASSERT_TRUE(file.readPrimary(0, image));
    EXPECT_EQ(image[3], 7);
    ASSERT_TRUE(file.readSecondary(0, image));
    EXPECT_EQ(image[3], 4);
    EXPECT_EQ(image[6], 2);
    ASSERT_TRUE(file.readPrimary(1, image));
    EXPECT_EQ(image[2], 0);
    EXPECT_FALSE(file.isPresent(rt::kSerialPort, 2));  // port 9 does not exist
    // The two primary records and the secondary one count, and the record for port 9 does not.
    EXPECT_EQ(file.recordCount(), 3);
}

TEST_F(ContainerTest, LaterSingleRecordReplacesEarlierAndBothAreCounted)
{
    Bytes first(21, 0), second(21, 0);
    first[0] = 5;
    second[0] = 20;
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(1, first), rec(1, second)}))));
    GeneralControlsImage image{};
    ASSERT_TRUE(file.readGeneralControls(image));
    EXPECT_EQ(image[2], 20);
    // The count follows the records read, not the slots filled: both went into the same slot.
    EXPECT_EQ(file.recordCount(), 2);
}

TEST_F(ContainerTest, ShortRecordKeepsReaderDefaultsBehindItsEnd)
{
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(1, {20, 2, 9, 1, 2, 0, 1, 0})}))));
    ASSERT_TRUE(file.isPresent(rt::kGeneralControls));
    const Bytes held(file.raw().image(rt::kGeneralControls).begin(), file.raw().image(rt::kGeneralControls).end());
    // The eight data bytes fill offsets 2 to 9 and the rest comes from the defaults. The length
    // byte is 21 again, not the 8 of the record that was read.
    EXPECT_EQ(held, (Bytes{1, 21, 20, 2, 9, 1, 2, 0, 1, 0, 0, 0, 0, 0, 2, 1, 0x3E, 0x99, 0x99, 0x9A, 0x3E, 0x99,
                           0x99, 0x9A}));
}

TEST_F(ContainerTest, ShortRtcmInputKeepsTheSlotsEarlierBytes)
{
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(16, {1, 2, 3, 4, 5, 6})}))));
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(16, {9, 9})}))));
    const auto held = file.raw().image(rt::kRtcmInput);
    // The slot still has 3, 4, 5 and 6 from the first file, unlike General Controls, which falls
    // back to defaults. Reading a new file resets presence but does not clear this slot, and the
    // length byte stays 6.
    EXPECT_EQ(Bytes(held.begin(), held.end()), (Bytes{16, 6, 9, 9, 3, 4, 5, 6}));
}

TEST_F(ContainerTest, OlderAntennaRecordBringsOnlyItsHeight)
{
    Bytes older(35, 0x77);
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(8, older)}))));
    const auto held = file.raw().image(rt::kAntenna);
    // Eight of the 35 data bytes are taken over. The last four are not 0x77, and the length is
    // that of the current record, 12.
    EXPECT_EQ(Bytes(held.begin(), held.end()), (Bytes{8, 12, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0, 0, 0, 255}));
}

TEST_F(ContainerTest, ChannelControlIsDroppedAndReferenceNodesNeedAValidInstance)
{
    // Instance 32 is one past the last valid one, and the record holding just {0} is too short to
    // name an instance. Of these four records the one for instance 31 remains.
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(17, {12, 12}), rec(3, {1, 32}), rec(3, {1, 31}), rec(3, {0})}))));
    EXPECT_FALSE(file.isPresent(rt::kChannelControl));
    EXPECT_TRUE(file.isPresent(rt::kReferenceNode, 31));
    EXPECT_EQ(file.recordCount(), 1);
}

TEST_F(ContainerTest, UnknownRecordIsWrittenBackUnchangedBehindTheKnownRecords)
{
    const Bytes unknown = rec(200, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const Bytes payload = payloadOf(kFileControl, {unknown, rec(10, {1})});
    ASSERT_TRUE(read(fileOf(payload)));
    // The unknown record came first in the input but is written last, with its data untouched.
    EXPECT_EQ(payloadIn(write()), payloadOf(kFileControl, {rec(10, {1}), unknown}));
}

TEST_F(ContainerTest, UnknownRecordsBeyond200AreDroppedWithAMessageEach)
{
    Bytes payload = kFileControl;
    for (int i = 0; i < 202; ++i) {
        // The types repeat after 50 records, so the limit of 200 is on records and not on distinct
        // types.
        auto r = rec(static_cast<std::uint8_t>(100 + i % 50), {static_cast<std::uint8_t>(i)});
        payload.insert(payload.end(), r.begin(), r.end());
    }
    ASSERT_TRUE(read(fileOf(payload)));
    // Records 201 and 202 cause one message each, and the read as a whole still succeeds.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Error: There are more than the allowed: 200 unknown record types. Remainder will be dropped");
    EXPECT_EQ(dialogs.shown[0].caption, "Application file read error");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(file.isUnknownPresent(199));
    EXPECT_EQ(file.recordCount(), 200);
}

TEST_F(ContainerTest, InstanceTablesDropRecordsBeyondTheirSize)
{
    Bytes payload = kFileControl;
    for (int i = 0; i < 42; ++i) {
        auto r = rec(7, {static_cast<std::uint8_t>(i), 0, 3, 0, 0, 0, 0, 0});
        payload.insert(payload.end(), r.begin(), r.end());
    }
    ASSERT_TRUE(read(fileOf(payload)));
    OutputMessageImage last{};
    ASSERT_TRUE(file.readOutputMessage(39, last));
    // The table holds 40 messages. The one in the last slot is number 39, so it is the later
    // records that are dropped and not the earlier ones that are overwritten.
    EXPECT_EQ(last[2], 39);
    EXPECT_EQ(file.recordCount(), 40);
}

TEST_F(ContainerTest, CapabilityRulesFilterOnlyRecordsBehindTheFileStorageRecord)
{
    // Device type 2 has ports 1 and 2 only and no Custom Antenna Model records.
    const Bytes port4 = rec(2, {3, 7, 0, 0, 0, 0});
    const Bytes model = rec(35, Bytes(107, 0));
    const Bytes storage = rec(0, {'k', '2', '0', 0, 0, 0, 0, 0, 124, 1, 2, 3, 4});
    // The same port and model records stand before and after the File Storage record. The first
    // pair is kept and the second is refused, while port 1 behind them is allowed and takes
    // instance 1. With the File Storage record that makes four.
    ASSERT_TRUE(read(fileOf(payloadOf({3, 2, 1, 0}, {port4, model, storage, port4, model, rec(2, {1, 7, 0, 0, 0, 0})}))));
    EXPECT_TRUE(file.isPresent(rt::kSerialPort, 0));
    EXPECT_TRUE(file.isPresent(rt::kSerialPort, 1));
    EXPECT_FALSE(file.isPresent(rt::kSerialPort, 2));
    EXPECT_TRUE(file.isPresent(rt::kCustomAntennaModel, 0));
    EXPECT_FALSE(file.isPresent(rt::kCustomAntennaModel, 1));
    EXPECT_EQ(file.recordCount(), 4);

    // The rules last for one parse only.
    ASSERT_TRUE(read(fileOf(payloadOf({3, 2, 1, 0}, {port4}))));
    // Port 4 is accepted again because this file has no File Storage record to bring the rules
    // into force.
    EXPECT_TRUE(file.isPresent(rt::kSerialPort, 0));
}

TEST_F(ContainerTest, CapabilityRulesChooseDeviceControlRecordsByTheirDevice)
{
    // Device type 4 offers the power output (device 0) only; the 1 PPS (device 2) is refused.
    auto device = [](std::uint8_t code) {
        Bytes data(13, 0);
        data[0] = code;
        return rec(9, data);
    };
    const Bytes storage = rec(0, {'k', '4', 0, 0, 0, 0, 0, 0, 124, 1, 2, 3, 4});
    ASSERT_TRUE(read(fileOf(payloadOf({3, 4, 1, 0}, {device(2), storage, device(2), device(0)}))));
    DeviceControlImage first{};
    DeviceControlImage second{};
    ASSERT_TRUE(file.readDeviceControl(0, first));
    // The refused record takes up no instance: the power output moves up to 1.
    ASSERT_TRUE(file.readDeviceControl(1, second));
    EXPECT_EQ(first[2], 2);  // before the File Storage record: kept
    EXPECT_EQ(second[2], 0);
    EXPECT_FALSE(file.isPresent(rt::kDeviceControl, 2));
    EXPECT_EQ(file.recordCount(), 3);
}

TEST_F(ContainerTest, CustomAntennaModelLongerThanItsSlotIsCutTo197Bytes)
{
    Bytes data(230, 0x41);
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(35, data), rec(10, {1})}))));
    const auto held = file.raw().image(rt::kCustomAntennaModel, 0);
    ASSERT_EQ(held.size(), 197u);
    // The length byte is rewritten to the shortened data, 197 less the two header bytes.
    EXPECT_EQ(held[1], 195);
    EXPECT_TRUE(file.isPresent(rt::kStaticKinematic));  // the walk went on behind it
    // The model goes out in its shortened form and, by the writer's order, behind the type 10
    // record that followed it in the input.
    EXPECT_EQ(payloadIn(write()), payloadOf(kFileControl, {rec(10, {1}), rec(35, Bytes(195, 0x41))}));
}

// Records that end inside a record make a cut-off file: the file is refused and nothing of it is
// taken, on disk and from a receiver alike.
TEST_F(ContainerTest, RecordsEndingInsideARecordAreNotAFile)
{
    // The first tail announces 56 bytes and has three. The second ends after the type, before any
    // length byte.
    for (const Bytes& tail : {Bytes{6, 56, 1, 2, 3}, Bytes{6}}) {
        Bytes payload = payloadOf(kFileControl, {rec(10, {1})});
        payload.insert(payload.end(), tail.begin(), tail.end());
        EXPECT_FALSE(read(fileOf(payload)));
        // The record in front of the cut was complete, yet it must not be taken either.
        EXPECT_FALSE(file.isPresent(rt::kStaticKinematic));
        EXPECT_FALSE(file.isBusy());

        // The same records as a receiver sends them: the last page fails the transfer.
        const Bytes page = test::pagePayload(3, 0, 0, payload);
        EXPECT_EQ(container.takePage(page.data(), page.size()), PageResult::Failed);
        EXPECT_FALSE(file.isBusy());
    }
    // A record that ends exactly with the file is whole.
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(10, {1}), rec(6, Bytes(56, 0))}))));
    EXPECT_TRUE(file.isPresent(rt::kSvEnable));
}

TEST_F(ContainerTest, PageZeroResetsPresenceAndSetsTheFileControlRecord)
{
    test::fillEveryRecordType(file);
    // With no records behind it, this file shows what page 0 does alone: the earlier presence is
    // gone and the new File Control bytes are in place.
    ASSERT_TRUE(read(fileOf(payloadOf({2, 9, 0, 1}, {}))));
    EXPECT_FALSE(file.isPresent(rt::kGeneralControls));
    EXPECT_TRUE(file.isPresent(rt::kFileControl));
    FileControlImage fc{};
    ASSERT_TRUE(file.readFileControl(fc));
    EXPECT_EQ(fc, (FileControlImage{2, 9, 0, 1}));
    // The File Control record is present but is not included in the count.
    EXPECT_EQ(file.recordCount(), 0);
}

TEST_F(ContainerTest, MergeModeKeepsThePresenceState)
{
    file.setPresence(rt::kAntenna, 0, true);
    // In this mode page 0 does not reset presence, so the antenna record marked before the read
    // stays beside the one that was read.
    container.setMergeMode(true);
    ASSERT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(10, {1})}))));
    EXPECT_TRUE(file.isPresent(rt::kAntenna));
    EXPECT_TRUE(file.isPresent(rt::kStaticKinematic));
}

TEST_F(ContainerTest, PagesOutOfSequenceFailTheTransfer)
{
    const Bytes data = payloadOf(kFileControl, {rec(10, {1})});
    struct Case {
        const char* what;
        std::vector<Bytes> pages;  // takePage payloads; the last one must fail
    };
    // Arguments are the transaction, the index, the last index and the data. This page opens a
    // transfer of three pages.
    const Bytes page0 = test::pagePayload(7, 0, 2, data);
    const Case cases[] = {
        {"transaction number 255", {test::pagePayload(255, 0, 1, data), test::pagePayload(255, 1, 1, {6, 0})}},
        {"another transaction", {page0, test::pagePayload(8, 1, 2, {})}},
        {"a page skipped", {page0, test::pagePayload(7, 2, 2, {})}},
        {"a page repeated", {page0, test::pagePayload(7, 1, 2, {}), test::pagePayload(7, 1, 2, {})}},
        {"index above last index", {page0, test::pagePayload(7, 1, 0, {})}},
        {"no page 0", {test::pagePayload(7, 1, 2, {})}},
        {"page 0 too short", {test::pagePayload(7, 0, 0, {3, 0, 1})}},
        {"no page header", {Bytes{7, 0}}},
    };
    for (const auto& c : cases) {
        test::fillEveryRecordType(file);
        // The test data would set this byte to 1. Finding 0 afterwards shows that no record of the
        // failed transfer reached the file.
        file.writeRecord(recordtype::kStaticKinematic, 0, StaticKinematicImage{10, 1, 0});
        PageResult result = PageResult::MorePagesExpected;
        for (const auto& p : c.pages)
            result = container.takePage(p.data(), p.size());
        EXPECT_EQ(result, PageResult::Failed) << c.what;
        EXPECT_FALSE(file.isBusy()) << c.what;
        EXPECT_FALSE(container.transferInProgress()) << c.what;
        StaticKinematicImage sk{};
        ASSERT_TRUE(file.readStaticKinematic(sk));
        EXPECT_EQ(sk[2], 0) << c.what << ": nothing is parsed";
        // A new transfer starts cleanly afterwards.
        const Bytes whole = test::pagePayload(1, 0, 0, data);
        EXPECT_EQ(container.takePage(whole.data(), whole.size()), PageResult::Complete) << c.what;
    }
}

TEST_F(ContainerTest, TransferIsBusyFromPageZeroToItsLastPage)
{
    const Bytes data = payloadOf(kFileControl, {rec(10, {1})});
    // The cut lies behind the type byte of the record, so its length and data arrive on the second
    // page and the pages must be joined before records are read.
    const Bytes page0 = test::pagePayload(3, 0, 1, Bytes(data.begin(), data.begin() + 5));
    const Bytes page1 = test::pagePayload(3, 1, 1, Bytes(data.begin() + 5, data.end()));
    ASSERT_EQ(container.takePage(page0.data(), page0.size()), PageResult::MorePagesExpected);
    EXPECT_TRUE(file.isBusy());
    EXPECT_FALSE(file.isPresent(rt::kFileControl));  // pages see nothing while busy
    // The last page ends the busy state, and only then do the records show up in the file.
    ASSERT_EQ(container.takePage(page1.data(), page1.size()), PageResult::Complete);
    EXPECT_FALSE(file.isBusy());
    EXPECT_TRUE(file.isPresent(rt::kStaticKinematic));
}

TEST_F(ContainerTest, AssemblyBufferRefusesTheByteThatWouldFillIt)
{
    // 31999 record bytes fit; 32000 do not.
    for (std::size_t recordBytes : {31999u, 32000u}) {
        // The File Control bytes do not count towards the buffer, so they are added on top of
        // recordBytes.
        Bytes payload = kFileControl;
        std::size_t left = recordBytes;
        while (left > 0) {
            // Records of 250 bytes leave a last one of 249 for 31999 and none for 32000. The
            // remainder is thus never too small for a type and a length byte.
            const std::size_t n = std::min<std::size_t>(left, 250);
            Bytes r = rec(200, Bytes(n - 2, 0));
            payload.insert(payload.end(), r.begin(), r.end());
            left -= n;
        }
        const Bytes stream = test::pagesOf(payload);
        ApplicationFile other;
        test::ScriptedDialogs quiet;
        Container reader(other, quiet);
        PageResult result = PageResult::MorePagesExpected;
        // The framed stream is split again because takePage wants the page header and data without
        // the frame.
        const auto pages = pagesIn(stream);
        for (const auto& p : pages) {
            const Bytes pp = test::pagePayload(p.transaction, p.index, p.last, p.data);
            result = reader.takePage(pp.data(), pp.size());
        }
        EXPECT_EQ(result, recordBytes == 31999 ? PageResult::Complete : PageResult::Failed) << recordBytes;
    }
}

// A receiver may send more records than a file on disk holds (the assembly buffer takes 31999 record
// bytes, a written file at most 31928 bytes of payload): such a file is taken, but writing it is
// refused with its size, so the caller can say the file is too large instead of failing to write.
TEST_F(ContainerTest, TakenFileLargerThanAFileHoldsIsRefusedWithItsSize)
{
    EXPECT_EQ(Container::largestPayload(), 31928u);
    const std::size_t largest = Container::largestPayload() - kFileControl.size();
    // With the four File Control bytes these give payloads of 31928, 31929, 32001 and 32003 bytes:
    // the limit, one above it, and two near and at the end of what the buffer takes.
    for (std::size_t recordBytes : {largest, largest + 1, std::size_t{31997}, std::size_t{31999}}) {
        Bytes payload = kFileControl;
        for (std::size_t left = recordBytes; left > 0;) {
            // Takes 200 bytes while more than 250 are left, then the whole rest. At least 51 bytes
            // are then left for the last record, so no remainder is shorter than a record header.
            const std::size_t n = left > 250 || left < 3 ? std::min<std::size_t>(left, 200) : left;
            Bytes r = rec(200, Bytes(n - 2, 0));
            payload.insert(payload.end(), r.begin(), r.end());
            left -= n;
        }
        ASSERT_EQ(payload.size(), kFileControl.size() + recordBytes);
        ApplicationFile taken;
        test::ScriptedDialogs quiet;
        Container receiver(taken, quiet);
        PageResult result = PageResult::MorePagesExpected;
        for (const auto& p : pagesIn(test::pagesOf(payload))) {
            const Bytes pp = test::pagePayload(p.transaction, p.index, p.last, p.data);
            result = receiver.takePage(pp.data(), pp.size());
        }
        ASSERT_EQ(result, PageResult::Complete) << recordBytes;
        const auto image = receiver.writeFileImage();
        EXPECT_EQ(image.has_value(), recordBytes == largest) << recordBytes;
        // The size includes the File Control bytes, and it is 0 after a write that succeeded.
        EXPECT_EQ(receiver.refusedPayloadSize(), recordBytes == largest ? 0 : payload.size()) << recordBytes;
    }
    EXPECT_EQ(Container::tooLargeText(32003),
              "The application file is too large to be saved: its records take 32003 bytes, and an application file "
              "holds at most 31928.");
}

TEST_F(ContainerTest, ReadFileChecksTheLengthAndTheLastPacket)
{
    const Bytes payload = payloadOf(kFileControl, {rec(10, {1})});
    const Bytes good = fileOf(payload);
    EXPECT_TRUE(read(good));

    Bytes badChecksum = good;
    // The second byte from the end is the checksum of the last page, and the one behind it is the
    // end byte.
    badChecksum[badChecksum.size() - 2] ^= 1;
    // The length in front still counts the missing byte. The next two images get a length that
    // fits them, so they can fail only for what stands behind the last page.
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes trailingStx = test::withLength(concat({test::pagesOf(payload), Bytes{0x02}}));
    Bytes otherPacketBehind = test::withLength(concat({test::pagesOf(payload), test::packet(0x70, {0, 1})}));
    Bytes hugeLength = good;
    hugeLength[0] = 0xFF;
    hugeLength[1] = 0xFF;
    const Bytes twoPages = test::pagesOf(Bytes(300, 0));
    // A payload of 300 bytes makes pages of 245 and 55, and the first frame is 245 + 9 = 254
    // bytes. The cut leaves one faultless page that announces another.
    Bytes firstOfTwoPages = test::withLength(Bytes(twoPages.begin(), twoPages.begin() + 254));

    struct Case {
        const char* what;
        Bytes image;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {5}},
        {"bad checksum", badChecksum},
        {"truncated", truncated},
        {"STX behind the last page", trailingStx},
        {"another packet behind the last page", otherPacketBehind},
        {"length above the limit", hugeLength},
        {"a transfer that never ends", firstOfTwoPages},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(read(c.image)) << c.what;
        // A refused image must not leave the transfer open, or the following reads and writes
        // would be blocked.
        EXPECT_FALSE(file.isBusy()) << c.what;
    }
    // Bytes behind L are not looked at; stray bytes before a frame are skipped, and an ACK inside
    // a frame is frame data.
    EXPECT_TRUE(read(concat({good, Bytes{0x02, 0x00}})));
    // These four bytes are counted in the length, so it is the search for the start of a frame
    // that passes over them.
    EXPECT_TRUE(read(test::withLength(concat({Bytes{0x06, 0x15, 0x03, 0x99}, test::pagesOf(payload)}))));
    // Start and end bytes may occur in the data as well, because a frame is measured by its count
    // and not by looking for its end.
    EXPECT_TRUE(read(fileOf(payloadOf(kFileControl, {rec(200, {0x06, 0x15, 0x02, 0x03})}))));
    EXPECT_TRUE(file.isUnknownPresent(0));
}

TEST(ContainerLimits, LengthCheckOfAFileOnDisk)
{
    EXPECT_TRUE(Container::lengthAcceptable(0));
    // 33107 is the size of the largest written file: 31928 payload bytes take 131 pages, and 131
    // times 9 bytes of framing come on top.
    EXPECT_TRUE(Container::lengthAcceptable(33107));
    EXPECT_FALSE(Container::lengthAcceptable(33108));
    EXPECT_FALSE(Container::lengthAcceptable(65535));
}

TEST_F(ContainerTest, FileWithEveryRecordTypeRoundTripsByteForByte)
{
    test::fillEveryRecordType(file);
    const Bytes written = payloadIn(write());
    // An unknown record behind the known ones completes the set.
    const Bytes input = fileOf(concat({written, rec(201, {0xDE, 0xAD, 0xBE, 0xEF})}));

    ApplicationFile second{[] { return test::exampleTime(); }};
    // Each copy gets a container of its own, since the transaction number is part of the pages and
    // starts at 0 in a new one. A second write from the same container would differ from the
    // input.
    Container secondContainer(second, dialogs);
    ASSERT_TRUE(secondContainer.readImage(input));
    auto again = secondContainer.writeFileImage();
    ASSERT_TRUE(again);
    // Compared before the full bytes, so a failure shows first which record is missing or
    // misplaced.
    EXPECT_EQ(recordTypes(payloadIn(Bytes(again->begin() + 2, again->end()))),
              recordTypes(payloadIn(Bytes(input.begin() + 2, input.end()))));
    EXPECT_EQ(*again, input);

    ApplicationFile third{[] { return test::exampleTime(); }};
    Container thirdContainer(third, dialogs);
    ASSERT_TRUE(thirdContainer.readImage(*again));
    // Reading and writing once more must change nothing further, and none of it may raise a
    // message.
    EXPECT_EQ(thirdContainer.writeFileImage(), input);
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace rigwell
