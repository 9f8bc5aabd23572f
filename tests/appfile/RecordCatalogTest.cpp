/*
 * Checks the catalog of record types: record layouts, default bytes, typed access to fields in a
 * byte image, and the words shown for codes. An image is a plain byte array, in file order when
 * taken from readerDefaults and in host order once converted or taken from defaults(); the field
 * accessors expect host order. A FieldId tells them where the field lies, so they need only the
 * image and, for repeated fields, an index.
 */
#include "appfile/RecordCatalog.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace rigwell {
namespace {

using namespace recordtype;

TEST(RecordCatalogTest, RecordsHaveConsistentLayouts)
{
    std::set<int> seen;
    for (const RecordInfo& info : RecordCatalog::records()) {
        SCOPED_TRACE(info.name);
        // The second member of insert's result is false for a type already seen, so two entries
        // with one type fail here. Comparing addresses then shows that lookup answers this very
        // entry and not a copy.
        EXPECT_TRUE(seen.insert(info.type).second);
        EXPECT_EQ(RecordCatalog::record(info.type), &info);
        // The length byte counts what follows the type and length bytes, hence the 2: an RTCM
        // input record with length 6 takes 8 bytes in the file. Records with a length byte of 0
        // are exempt.
        if (info.lengthByte != 0) {
            EXPECT_EQ(info.lengthByte + 2, info.fileSize);
        }
        for (const FieldInfo* field : RecordCatalog::fields(info.type))
            EXPECT_LE(field->offset + field->width * field->count, info.imageSize) << field->name;
    }
    EXPECT_EQ(RecordCatalog::records().front().type, kFileControl);
    EXPECT_EQ(RecordCatalog::record(kRecordCountQuery), nullptr);
    EXPECT_EQ(RecordCatalog::record(200), nullptr);
    // File control is a listed record, the first one, yet the answer for it is false: being in
    // records() and being known in a file are separate questions.
    EXPECT_FALSE(RecordCatalog::isKnownInFile(kFileControl));
    EXPECT_FALSE(RecordCatalog::isKnownInFile(11));
    EXPECT_TRUE(RecordCatalog::isKnownInFile(kChannelControl));
}

TEST(RecordCatalogTest, ReaderDefaultsAreTheListedValues)
{
    auto defaults = [](RecordType type) { return RecordCatalog::record(type)->readerDefaults; };
    std::span<const std::uint8_t> general = defaults(kGeneralControls);
    ASSERT_EQ(general.size(), 24u);
    EXPECT_EQ(general[2], 13);
    EXPECT_EQ(general[14], 2);
    EXPECT_EQ(general[15], 1);
    // The listed defaults are read-only and in file byte order, so they are copied and the copy is
    // converted in place before the floats are read from it.
    std::array<std::uint8_t, 24> host{};
    std::copy(general.begin(), general.end(), host.begin());
    RecordCatalog::convertByteOrder(kGeneralControls, host);
    EXPECT_FLOAT_EQ(static_cast<float>(RecordCatalog::real(FieldId::GeneralFirstFloat, host)), 0.3f);
    EXPECT_FLOAT_EQ(static_cast<float>(RecordCatalog::real(FieldId::GeneralSecondFloat, host)), 0.3f);

    std::span<const std::uint8_t> logging = defaults(kDataLogging);
    EXPECT_EQ(std::vector<std::uint8_t>(logging.begin() + 12, logging.end()),
              (std::vector<std::uint8_t>{255, 255, 0, 0, 20, 15, 8, 0}));
    EXPECT_EQ(defaults(kAntenna)[13], 255);
    EXPECT_EQ(RecordCatalog::text(FieldId::FileStorageName, defaults(kFileStorage)), "untitled");
    // Having no reader defaults does not mean having no page defaults: defaults() gives a serial
    // port image with a baud rate code.
    EXPECT_TRUE(defaults(kSerialPort).empty());
    EXPECT_FALSE(RecordCatalog::record(kRtcmInput)->defaultsBeforeRead);
}

TEST(RecordCatalogTest, FieldAccessOnHostImages)
{
    // Type and length come first, then the fields. The values -1 and -20000 must come back with
    // their sign, so reading has to extend the sign from the field's own width.
    std::array<std::uint8_t, 8> rtcm{kRtcmInput, 6};
    ASSERT_TRUE(RecordCatalog::setInteger(FieldId::RtcmStationId, rtcm, -1));
    EXPECT_EQ(RecordCatalog::integer(FieldId::RtcmStationId, rtcm), -1);
    ASSERT_TRUE(RecordCatalog::setInteger(FieldId::RtcmSeparationRange, rtcm, -20000));
    EXPECT_EQ(RecordCatalog::integer(FieldId::RtcmSeparationRange, rtcm), -20000);

    std::array<std::uint8_t, 197> model{};
    ASSERT_TRUE(RecordCatalog::setInteger(FieldId::ModelL2Block, model, -123, 21));
    EXPECT_EQ(RecordCatalog::integer(FieldId::ModelL2Block, model, 21), -123);
    // Indexes start at 0: 21 is the last element, and 22 is refused rather than written past the
    // field.
    EXPECT_FALSE(RecordCatalog::setInteger(FieldId::ModelL2Block, model, 1, 22));
    ASSERT_TRUE(RecordCatalog::setText(FieldId::ModelRinexName, model, "TRM41249.00     NONE"));
    EXPECT_EQ(RecordCatalog::text(FieldId::ModelRinexName, model), "TRM41249.00     NONE");

    // A short image reads 0 and is not written.
    std::array<std::uint8_t, 10> shortModel{};
    EXPECT_EQ(RecordCatalog::integer(FieldId::ModelL1Block, shortModel), 0);
    EXPECT_FALSE(RecordCatalog::setInteger(FieldId::ModelL1Block, shortModel, 5));

    std::array<std::uint8_t, 20> logging{};
    // The filler shows where writing stops. The name field takes eight characters, so the 16 of
    // the long name are cut to a_very_l, and byte 10, outside the field, keeps its x.
    logging.fill('x');
    ASSERT_TRUE(RecordCatalog::setText(FieldId::LoggingFileName, logging, "a_very_long_name"));
    EXPECT_EQ(RecordCatalog::text(FieldId::LoggingFileName, logging), "a_very_l");
    EXPECT_EQ(logging[10], 'x');
    ASSERT_TRUE(RecordCatalog::setText(FieldId::LoggingFileName, logging, "ab"));
    EXPECT_EQ(RecordCatalog::text(FieldId::LoggingFileName, logging), "ab");
}

TEST(RecordCatalogTest, ValueWords)
{
    struct Case {
        TextTable table;
        int value;
        const char* text;
    };
    // Codes may have gaps: baud rate 107 has a word and 102 has none. What an unlisted code gives
    // depends on the table: a fixed word, a text with the number in it, or an empty string.
    const Case cases[] = {
        {TextTable::BaudRate, 0, "9600"},
        {TextTable::BaudRate, 107, "256000"},
        {TextTable::BaudRate, 102, "unknown"},
        {TextTable::MeasurementRate, 0, "1"},
        {TextTable::FrequencySource, 2, "10"},
        {TextTable::GpsL2TrackingType, 0, "L2E"},
        {TextTable::TrackingType, 3, "L1P-L2P"},
        {TextTable::SvState, 7, "Use if healthy"},
        {TextTable::LoggingRate, 0, "Off"},
        {TextTable::MessageType, 6, "NMEA-GGA"},
        {TextTable::MessageType, 36, "Pelmora CAN"},
        {TextTable::MessageType, 24, "Unknown (Type 24)"},
        {TextTable::OutputRate, 255, "Once only"},
        {TextTable::GsofMessage, 39, "Quality Indicator"},
        {TextTable::GsofMessage, 40, "Unknown (Subtype 40)"},
        {TextTable::CanMessage, 147, "Position Error Statistics"},
        {TextTable::CanMessage, 5, ""},
        {TextTable::CmrFormat, 3, ""},
        {TextTable::MinimumSolution, 9, "(Unknown)"},
        {TextTable::DeviceName, 8, "Clarion JX-1100a Radio"},
        {TextTable::DeviceName, 10, "CAN Delay"},
        {TextTable::WaasMode, 7, "Unknown: 7"},
        {TextTable::DisplayMode, 5, "AutoBase"},
        {TextTable::StartFlag, 2, "Force immediate use of file"},
        {TextTable::SettingsFlag, 0, "Only alter included settings"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordCatalog::valueText(c.table, c.value), c.text)
            << static_cast<int>(c.table) << "/" << c.value;

    // 0x81 has bits 0 and 7 set and gives two texts: one for each set bit, none for the clear
    // ones.
    EXPECT_EQ(RecordCatalog::bitTexts(TextTable::Rt17OptionBits, 0x81),
              (std::vector<std::string>{"Compact Format", "Streamed GLONASS Almanac"}));
    EXPECT_EQ(RecordCatalog::bitTexts(TextTable::RtcmOptionBits, 0x03),
              (std::vector<std::string>{"RTK", "DGPS Type 1"}));

    std::array<std::uint8_t, 58> sv{kSvEnable, 56};
    sv[2 + 31] = 1;
    EXPECT_EQ(RecordCatalog::valueText(FieldId::SvEnableState, sv, 31), "Never use");
    EXPECT_TRUE(RecordCatalog::isNmeaMessage(23));
    EXPECT_FALSE(RecordCatalog::isNmeaMessage(10));
}

TEST(RecordCatalogTest, PageDefaultsAreHostImagesWithTheDeviceTypesOwnValues)
{
    struct Case {
        RecordType type;
        int deviceType;
        FieldId field;
        double value;
    };
    // Some defaults depend on the device type: LoggingFastStatic4 is 20 on type 0 and 30 on type
    // 2. The file control rows show the device type itself being written into the image.
    const Case cases[] = {
        {kGeneralControls, 0, FieldId::GeneralElevationMask, 13},
        {kGeneralControls, 0, FieldId::GeneralGlonassL1TrackingType, 2},
        {kGeneralControls, 0, FieldId::GeneralFirstFloat, 0.3F},  // host order, not file order
        {kGeneralControls, 0, FieldId::GeneralSecondFloat, 0.3F},
        {kSerialPort, 0, FieldId::SerialPortBaudRate, 5},
        {kSerialPort, 3, FieldId::SerialPortBaudRate, 0},
        {kSerialPort, 6, FieldId::SerialPortBaudRate, 5},
        {kDataLogging, 0, FieldId::LoggingFastStatic4, 20},
        {kDataLogging, 2, FieldId::LoggingFastStatic4, 30},
        {kDataLogging, 2, FieldId::LoggingFastStatic6, 20},
        {kFileControl, 11, FieldId::FileControlDeviceType, 11},
        {kFileControl, 11, FieldId::FileControlVersion, 3},
        {kFileControl, 11, FieldId::FileControlStartFlag, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RecordCatalog::field(c.field).name + std::string(" on device type ") +
                     std::to_string(c.deviceType));
        const auto image = RecordCatalog::defaults(c.type, c.deviceType);
        ASSERT_EQ(image.size(), RecordCatalog::record(c.type)->imageSize);
        EXPECT_FLOAT_EQ(static_cast<float>(RecordCatalog::real(c.field, image)), static_cast<float>(c.value));
        if (c.type != kFileControl) {
            EXPECT_EQ(image[0], c.type);
            EXPECT_EQ(image[1], RecordCatalog::record(c.type)->lengthByte);
        }
    }
    EXPECT_TRUE(RecordCatalog::defaults(kCoordinateSystem).empty());
}

TEST(RecordCatalogTest, FileStorageIsMadeAndStampedWithTheYearClamped)
{
    const FileStorageImage made = RecordCatalog::makeFileStorage({2024, 3, 5, 14, 7, 0});
    // The year is stored as one byte counted from 1900, so 2024 gives 124. The length 13 covers
    // eight name characters and five date and time bytes.
    EXPECT_EQ(made, (FileStorageImage{0, 13, 'u', 'n', 't', 'i', 't', 'l', 'e', 'd', 124, 3, 5, 14, 7}));

    FileStorageImage image = RecordCatalog::makeFileStorage({2000, 1, 1, 0, 0, 0}, "power_up");
    EXPECT_EQ(RecordCatalog::text(FieldId::FileStorageName, image), "power_up");
    // The year 2300 would need 400 and 1850 would need -50. Both are held at the ends of the
    // byte's range, 255 and 0, instead of wrapping round to 144 and 206.
    RecordCatalog::stampFileStorage(image, {2300, 12, 31, 23, 59, 0});
    EXPECT_EQ(image[10], 255);
    RecordCatalog::stampFileStorage(image, {1850, 1, 1, 0, 0, 0});
    EXPECT_EQ(image[10], 0);
}

TEST(RecordCatalogTest, PageItemsAreWordedAsThePagesShowThem)
{
    auto texts = [](ChoiceTable table) {
        std::vector<std::pair<int, std::string>> out;
        for (const ValueText& item : RecordCatalog::choices(table))
            out.emplace_back(item.code, item.text);
        return out;
    };
    using Items = std::vector<std::pair<int, std::string>>;
    // The order is part of the result: code 1 comes before code 0, so an item's position must not
    // be taken for its code.
    EXPECT_EQ(texts(ChoiceTable::RtkMode), (Items{{1, "Low latency"}, {0, "Synchronized"}}));
    EXPECT_EQ(texts(ChoiceTable::PositionType)[2].second, "Code And Float RTK");
    // The report words the same value otherwise.
    EXPECT_EQ(RecordCatalog::valueText(TextTable::PositionType, 2), "Code and Float RTK");
    for (int t = 0; t < static_cast<int>(ChoiceTable::Count); ++t)
        EXPECT_FALSE(RecordCatalog::choices(static_cast<ChoiceTable>(t)).empty()) << t;
}

TEST(RecordCatalogTest, PortNamesByDeviceType)
{
    struct Case {
        int deviceType;
        int messageType;
        int port;
        const char* name;
    };
    // A port number alone does not settle the name; the message type decides too. On device type
    // 6, port 1 is Port B-1 for message type 6 and CAN-A for 30.
    const Case cases[] = {
        {6, 6, 0, "Port A-1"},   {6, 6, 1, "Port B-1"},  {6, 30, 1, "CAN-A"},
        {6, 36, 2, "CAN-B"},     {6, 6, 3, "Unsupported"}, {6, 6, 5, "CAN-B"},
        {10, 6, 1, "Port 2"},    {11, 36, 1, "CAN1"},    {52, 6, 2, "Unsupported"},
        {52, 36, 2, "CAN2"},     {10, 6, 4, "CAN1"},     {10, 36, 5, "[Port 5] Unsupported"},
        {20, 6, 3, "Internal Radio"}, {20, 6, 2, "Port 3"}, {9, 6, 3, "Port 4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordCatalog::portName(c.deviceType, c.messageType, c.port), c.name)
            << c.deviceType << "/" << c.messageType << "/" << c.port;

    // serialPortName takes no message type and must not be swapped for portName: 3 on device type
    // 6 is B-2 here, where portName answers Unsupported for message type 6.
    EXPECT_EQ(RecordCatalog::serialPortName(6, 0), "A-1");
    EXPECT_EQ(RecordCatalog::serialPortName(6, 3), "B-2");
    EXPECT_EQ(RecordCatalog::serialPortName(9, 0), "1");
}

} // namespace
} // namespace rigwell
