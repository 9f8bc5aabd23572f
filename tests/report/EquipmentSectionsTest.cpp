/*
 * Compares, line by line, the text that the report gives for equipment records: output messages,
 * device control, antennas and their calibration models, coordinate systems, correction inputs and
 * receiver modes. A test builds a raw record image, stores it with put or the file's own write
 * calls, and reads the resulting lines from body(). An image starts with its record type and its
 * payload length, so the first payload byte has index 2. Records stay in the fixture's file for
 * the whole test, so a later body() call also reports what earlier steps stored unless it was
 * overwritten or its presence cleared. A section closes with an empty line, which is why the
 * expected lists end in "" and why end()[-2] is the last line with text.
 */
#include "ReportTestSupport.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

using Lines = std::vector<std::string>;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::Not;

// Adds two shortcuts that store one record and return the whole report at once. Both depend on no
// other record being present, because callers index into the result as if it held a single
// section.
class EquipmentSectionsTest : public ReportTest {
protected:
    // The device type has to be set before body() runs, because port names, port rules and the
    // bandwidth line depend on it. It stays in force for later calls in the same test.
    Lines outputSection(int deviceType, OutputMessageImage image, int index = 0)
    {
        setDeviceType(deviceType);
        // Index -1 clears the presence of the output messages under whatever index they were
        // stored. Without this, a message stored under index 4 by one call would still be reported
        // after the next call stored index 0, and end()[-2] would read the wrong section.
        file.setPresence(recordtype::kOutputMessage, -1, false);
        [&] { put(recordtype::kOutputMessage, index, image); }();
        return body();
    }

    // Nothing needs clearing here: the record always goes to index 0, so a second call replaces
    // the first image and the report still holds one device section.
    Lines deviceSection(DeviceControlImage image)
    {
        [&] { put(recordtype::kDeviceControl, 0, image); }();
        return body();
    }
};

TEST_F(EquipmentSectionsTest, OutputMessageAllPortsOffAndPortOff)
{
    // Payload byte 2 is the message type, byte 3 the port counted from 0, byte 4 the frequency
    // code. Type 0 concerns no single port, so the section stops after the type line although the
    // port byte is 3. Type 255 with port byte 1 does name its target, as Port 2.
    EXPECT_THAT(outputSection(0, {7, 8, 0, 3, 3}),
                ElementsAreArray(Lines{"OUTPUT MESSAGE RECORD:", "Message number: 0", "Message type: All Ports Off", ""}));
    EXPECT_THAT(outputSection(0, {7, 8, 255, 1, 3}, 0),
                ElementsAreArray(Lines{"OUTPUT MESSAGE RECORD:", "Message number: 0", "Message type: Port Off",
                                       "Target I/O: Port 2", ""}));
}

TEST_F(EquipmentSectionsTest, OutputMessageCmrBandwidthLine)
{
    // Byte 6 selects the CMR flavour, where 0 is CMR+, and the last two bytes hold the bandwidth
    // limit. A limit of zero still gets a line of its own. The offset in byte 5 is zero here and
    // produces no line.
    EXPECT_THAT(outputSection(20, {7, 8, 2, 3, 3, 0, 0, 0, 0, 0}, 4),
                ElementsAreArray(Lines{"OUTPUT MESSAGE RECORD:", "Message number: 4", "Message type: CMR",
                                       "Target I/O: Internal Radio", "Frequency: 1 Hz", "Output flag(s): CMR+",
                                       "No Bandwidth Limit applied", ""}));
    // The limit is stored high byte first: 0x01 0xF4 is 1 * 256 + 244 = 500.
    EXPECT_THAT(outputSection(0, {7, 8, 2, 0, 2, 0, 0, 0, 0x01, 0xF4}),
                Contains("Bandwidth limit of 500 bytes per second"));
    // The same limit of 500 is stored for device type 9, yet the flags line is the last one with
    // text, so the bandwidth line depends on the device type and not just on the bytes.
    auto withoutSetB = outputSection(9, {7, 8, 2, 0, 3, 0, 0, 0, 0x01, 0xF4});
    EXPECT_EQ(withoutSetB.end()[-2], "Output flag(s): CMR+");
    // Device type 20 does report a bandwidth for CMR+, but with byte 6 set to 1 the section ends
    // at the flags line, so the flavour decides as well.
    auto fastUpdate = outputSection(20, {7, 8, 2, 0, 2, 0, 1, 0, 0x01, 0xF4});
    EXPECT_EQ(fastUpdate.end()[-2], "Output flag(s): CMR Fast Update");
    // Message type 1 has no text for flag value 7. The flags line is still written, with nothing
    // after the colon, and its trailing space is part of the comparison.
    auto otherFormat = outputSection(20, {7, 8, 1, 0, 2, 0, 7});
    EXPECT_EQ(otherFormat[2], "Message type: RFile");
    EXPECT_EQ(otherFormat.end()[-2], "Output flag(s): ");
}

TEST_F(EquipmentSectionsTest, OutputMessageOptionFlags)
{
    // For this message type byte 6 is a set of bits: 0x03 has two bits set and gives two indented
    // lines below an empty flags line. The offset of 7 is not zero, so it gets a line between
    // frequency and flags.
    EXPECT_THAT(outputSection(0, {7, 8, 3, 1, 5, 7, 0x03}),
                ElementsAreArray(Lines{"OUTPUT MESSAGE RECORD:", "Message number: 0", "Message type: RTCM",
                                       "Target I/O: Port 2", "Frequency: 5 seconds", "Offset: 7 seconds",
                                       "Output flag(s): ", "  RTK", "  DGPS Type 1", ""}));
    // Frequency code 255 means a single output, not an interval. 0x81 sets the lowest and the
    // highest bit, so both ends of the flag byte are covered. The comparison starts at index 4,
    // after heading, number, type and target.
    auto rt17 = outputSection(0, {7, 8, 4, 0, 255, 2, 0x81});
    EXPECT_THAT(Lines(rt17.begin() + 4, rt17.end()),
                ElementsAreArray(Lines{"Frequency: Once only", "Offset: 2 seconds", "Output flag(s): ",
                                       "  Compact Format", "  Streamed GLONASS Almanac", ""}));
}

TEST_F(EquipmentSectionsTest, OutputMessageTypeAndSubtypeTexts)
{
    // One row of the table: the image to store and the texts expected at fixed positions of its
    // section.
    struct Case {
        OutputMessageImage image;
        const char* typeLine;
        const char* flagsLine;  // nullptr: the section has no flags line
    };
    // For GSOF and type 36, byte 6 is a subtype. An unknown GSOF subtype is reported with its
    // number (99), while an unknown subtype of type 36 leaves the text empty. Types 24 and 200
    // have no name and are reported by number, without a flags line.
    const Case cases[] = {
        {{7, 8, 10, 0, 1, 0, 2}, "Message type: GSOF", "Output flag(s): Position WGS84 (LLH)"},
        {{7, 8, 10, 0, 1, 0, 99}, "Message type: GSOF", "Output flag(s): Unknown (Subtype 99)"},
        {{7, 8, 36, 4, 1, 0, 146}, "Message type: Pelmora CAN", "Output flag(s): Slave Position"},
        {{7, 8, 36, 4, 1, 0, 5}, "Message type: Pelmora CAN", "Output flag(s): "},
        {{7, 8, 7, 0, 1}, "Message type: NMEA-GGK", nullptr},
        {{7, 8, 23, 0, 1}, "Message type: NMEA-GGK Sync", nullptr},
        {{7, 8, 11, 0, 1}, "Message type: 1 PPS", nullptr},
        {{7, 8, 24, 0, 1}, "Message type: Unknown (Type 24)", nullptr},
        {{7, 8, 200, 0, 1}, "Message type: Unknown (Type 200)", nullptr},
    };
    for (const auto& c : cases) {
        auto lines = outputSection(0, c.image);
        // The checks below read up to index 5, and reading past the end of a vector is undefined,
        // so a short section has to stop the test here.
        ASSERT_GE(lines.size(), 6U);
        EXPECT_EQ(lines[2], c.typeLine);
        EXPECT_EQ(lines[4], "Frequency: 10 Hz");
        // Without a flags line, the closing empty line moves up to index 5, so nullptr is turned
        // into "". This also keeps a null pointer out of the string comparison.
        EXPECT_EQ(lines[5], c.flagsLine ? c.flagsLine : "") << c.typeLine;
    }
}

TEST_F(EquipmentSectionsTest, OutputTargetNamesByDeviceTypeGroup)
{
    // One combination of device type, message type and zero-based port, with the target name it
    // must give.
    struct Case {
        int deviceType;
        int messageType;
        int port;
        const char* name;
    };
    // The same port byte can mean different connectors. On device type 6, port 1 is Port B-1 for
    // message type 2 but CAN-A for message type 36. Types 10, 11 and 52 follow the same pattern
    // with other names, and there message type 36 on port 4 or 5 puts the port number into the
    // text. Elsewhere the name is the port plus one, except that port 3 is the internal radio on
    // types 22 and 58.
    const Case cases[] = {
        {6, 2, 0, "Port A-1"},      {6, 2, 1, "Port B-1"},      {6, 36, 1, "CAN-A"},     {6, 30, 2, "CAN-B"},
        {6, 2, 2, "Port B-2"},      {6, 2, 3, "Unsupported"},   {6, 2, 4, "CAN-A"},      {6, 2, 5, "CAN-B"},
        {6, 2, 9, "Unsupported"},   {10, 2, 0, "Port 1"},       {11, 2, 1, "Port 2"},    {52, 36, 1, "CAN1"},
        {10, 2, 2, "Unsupported"},  {11, 36, 2, "CAN2"},        {52, 2, 3, "Unsupported"}, {10, 2, 4, "CAN1"},
        {10, 36, 4, "[Port 4] Unsupported"}, {52, 36, 5, "[Port 5] Unsupported"}, {11, 2, 5, "CAN2"},
        {15, 2, 0, "Port 1"},       {22, 2, 3, "Internal Radio"}, {58, 2, 3, "Internal Radio"}, {33, 2, 5, "Port 6"},
        {9, 2, 3, "Port 4"},        {0, 2, 1, "Port 2"},        {45, 2, 3, "Port 4"},
    };
    for (const auto& c : cases) {
        // The casts are required: narrowing a non-constant int to a byte inside braces does not
        // compile. Some rows may use a port that the output rules refuse, but the error lines
        // follow the target line, so index 3 stays valid.
        auto lines = outputSection(c.deviceType, {7, 8, static_cast<std::uint8_t>(c.messageType),
                                                  static_cast<std::uint8_t>(c.port), 3});
        ASSERT_GE(lines.size(), 4U);
        EXPECT_EQ(lines[3], std::string("Target I/O: ") + c.name)
            << "device type " << c.deviceType << ", message " << c.messageType << ", port " << c.port;
    }
}

TEST_F(EquipmentSectionsTest, OutputPortThatTheRulesRefuseIsReported)
{
    // Device type 9 outputs on ports 1 and 2 only.
    EXPECT_THAT(outputSection(9, {7, 8, 2, 2, 3, 0, 2}),
                ElementsAreArray(Lines{"OUTPUT MESSAGE RECORD:", "Message number: 0", "Message type: CMR",
                                       "Target I/O: Port 3", "Error in Output Record trying to output CMR:",
                                       "This message cannot be output on the given port number 2.",
                                       "Therefore, it will be set to output on port 0 instead.", "Frequency: 1 Hz",
                                       "Output flag(s): CMR", ""}));
    // For GSOF the error names the subtype as well: subtype 1 is appended to the message name.
    auto gsof = outputSection(9, {7, 8, 10, 3, 3, 0, 1});
    EXPECT_THAT(gsof, Contains("Error in Output Record trying to output GSOF-Position time (GPS):"));
    // The report never changes the record.
    OutputMessageImage kept{};
    // Reads back the GSOF record stored last. Its port byte must still be 3, although the report
    // text speaks of port 0, and the refusal must appear in the report without opening a dialog.
    ASSERT_TRUE(file.readOutputMessage(0, kept));
    EXPECT_EQ(kept[3], 3);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EquipmentSectionsTest, NmeaSentenceIsCheckedAsAnNmeaMessage)
{
    // The rules know NMEA sentences as message type 254: on a Z6x they go out on ports 1 to 3 only,
    // so GGA on the internal radio port (3) is refused, while GGA on port 2 stays as it is.
    EXPECT_THAT(outputSection(20, {7, 8, 6, 3, 3}),
                Contains("Error in Output Record trying to output NMEA-GGA:"));
    EXPECT_THAT(outputSection(20, {7, 8, 6, 1, 3}), Not(Contains("Error in Output Record trying to output NMEA-GGA:")));
    // Q50: NMEA on ports 1 and 2 only, so the CAN port 4 is refused.
    EXPECT_THAT(outputSection(11, {7, 8, 13, 4, 3}),
                Contains("Error in Output Record trying to output NMEA-GST:"));
}

TEST_F(EquipmentSectionsTest, NmeaHeadingAdjustment)
{
    // Byte 6 holds the required solution: 4 is RTKFixed, and 9 has no name and gives (Unknown).
    // The padding before the number belongs to the expected text, three spaces before 12.250 and
    // five before 0.000, so a change of number format shows up here.
    NmeaHeadingAdjustmentImage heading{26, 5};
    RecordCatalog::setReal(FieldId::HeadingAdjustment, heading, 12.25);
    heading[6] = 4;
    put(recordtype::kNmeaHeadingAdjustment, 0, heading);
    EXPECT_THAT(body(), ElementsAreArray(Lines{"NMEA Heading Adjustment RECORD:", "Adjustment (deg):   12.250",
                                               "Min. Required Solution: RTKFixed", ""}));

    RecordCatalog::setReal(FieldId::HeadingAdjustment, heading, 0.0);
    heading[6] = 9;
    put(recordtype::kNmeaHeadingAdjustment, 0, heading);
    EXPECT_THAT(body(), ElementsAreArray(Lines{"NMEA Heading Adjustment RECORD:", "Adjustment (deg):     0.000",
                                               "Min. Required Solution: (Unknown)", ""}));
}

TEST_F(EquipmentSectionsTest, AntennaNamesFromTheLibrary)
{
    // Byte 12 is the group, with 0 for All and 1 for Veradyn, and byte 13 the measurement method.
    // The antenna type is looked up within the chosen group. A positive height is printed with a
    // plus sign.
    AntennaImage antenna{8, 12};
    RecordCatalog::setReal(FieldId::AntennaHeight, antenna, 1.5);
    RecordCatalog::setInteger(FieldId::AntennaType, antenna, 97);
    antenna[12] = 1;
    antenna[13] = 1;
    put(recordtype::kAntenna, 0, antenna);
    EXPECT_THAT(body(), ElementsAreArray(Lines{"ANTENNA RECORD:", "Antenna type: Test Antenna A", "Antenna group: Veradyn",
                                               "Meaurement method: Center of bumper",
                                               "True vertical height (m): +   1.500", ""}));

    // "All" searches every group; 255 is the true vertical height.
    RecordCatalog::setInteger(FieldId::AntennaType, antenna, 12);
    antenna[12] = 0;
    antenna[13] = 255;
    put(recordtype::kAntenna, 0, antenna);
    auto lines = body();
    EXPECT_THAT(Lines(lines.begin() + 1, lines.begin() + 4),
                ElementsAreArray(Lines{"Antenna type: Choke Ring", "Antenna group: All",
                                       "Meaurement method: True vertical height"}));

    // Not within the group, no such group, no such method: the texts stay empty.
    RecordCatalog::setInteger(FieldId::AntennaType, antenna, 12);
    // Antenna 12 was found a moment ago through group 0, but it does not belong to group 1, so its
    // name is empty while the group name is still printed.
    antenna[12] = 1;
    antenna[13] = 4;
    put(recordtype::kAntenna, 0, antenna);
    lines = body();
    EXPECT_THAT(Lines(lines.begin() + 1, lines.begin() + 4),
                ElementsAreArray(Lines{"Antenna type: ", "Antenna group: Veradyn", "Meaurement method: "}));
    antenna[12] = 7;
    put(recordtype::kAntenna, 0, antenna);
    lines = body();
    EXPECT_EQ(lines[2], "Antenna group: ");
}

// Builds a custom antenna model image with recognisable calibration values. Station is 0 for the
// base and 1 for the rover; in flags, bit 0 announces the L1 block and bit 1 the L2 block. Both
// blocks are filled whatever the flags say, so a block that is not announced must be left out by
// the report itself.
CustomAntennaModelImage modelRecord(std::uint8_t station, std::uint8_t flags, std::uint8_t use, const char* rinex,
                                    int antennaId)
{
    CustomAntennaModelImage model{35, 151, station, flags, use};
    RecordCatalog::setText(FieldId::ModelRinexName, model, rinex);
    // Lengths in this record are tenths of a millimetre, so 25 is reported as 2.5 mm.
    RecordCatalog::setInteger(FieldId::ModelReferenceOffset, model, 25);
    RecordCatalog::setInteger(FieldId::ModelAntennaId, model, antennaId);
    // A block has 22 values: north, east and up offsets, then 19 biases for elevations from 90
    // down to 0 in steps of 5. L1 holds i * 10 with -5 at the east offset, and L2 holds -i, so a
    // value in the wrong place or with a lost sign changes the text.
    for (int i = 0; i < 22; ++i) {
        RecordCatalog::setInteger(FieldId::ModelL1Block, model, i == 1 ? -5 : i * 10, i);
        RecordCatalog::setInteger(FieldId::ModelL2Block, model, -i, i);
    }
    return model;
}

// The shipped catalogue over the installed NGS file, as the program loads it.
TEST_F(EquipmentSectionsTest, AntennaSectionsOnTheInstalledCalibrations)
{
    // Replaces the fixture's antenna library for this test, so the identifiers and group numbers
    // below come from the loaded files. The test needs the NGS file to be present at this path.
    antennas = CalibrationFileLibrary::load(
        {RIGWELL_BINARY_DIR "/antenna/catalogue.txt", {"/usr/share/rtklib/ngs_abs.pcv"}});
    // GoogleTest evaluates the streamed message only when the assertion fails, so front() is not
    // called on an empty list.
    ASSERT_TRUE(antennas->problems().empty()) << antennas->problems().front();
    AntennaImage antenna{8, 12};
    RecordCatalog::setReal(FieldId::AntennaHeight, antenna, 2.0);
    RecordCatalog::setInteger(FieldId::AntennaType, antenna, 1001);  // the catalogue's AERAT2775_159
    antenna[12] = 2;                                                  // AER, after Veradyn
    antenna[13] = 0;
    put(recordtype::kAntenna, 0, antenna);
    EXPECT_THAT(body(), ElementsAreArray(Lines{"ANTENNA RECORD:", "Antenna type: AERAT2775_159", "Antenna group: AER",
                                               "Meaurement method: Bottom of antenna mount",
                                               "True vertical height (m): +   2.000", ""}));

    // A third-party base antenna named by its full RINEX name is found again.
    put(recordtype::kCustomAntennaModel, 0, modelRecord(0, 0, 0, "AERAT2775_159   SPKE", 0));
    auto lines = body();
    EXPECT_THAT(lines, Contains("The selected antenna ID was actually 1002 and antenna details below are for this "
                                "antenna ID."));
    EXPECT_THAT(lines, Contains("     Veradyn name : AERAT2775_159 SPKE"));
}

TEST_F(EquipmentSectionsTest, AntennaWithoutLibrary)
{
    // Must be set before body(), which then reports without the libraries. The type, group and
    // method texts stay empty while the height is still printed; it was never set, so it is zero
    // and carries no plus sign.
    withLibraries = false;
    AntennaImage antenna{8, 12};
    RecordCatalog::setInteger(FieldId::AntennaType, antenna, 97);
    antenna[12] = 2;
    antenna[13] = 0;
    put(recordtype::kAntenna, 0, antenna);
    EXPECT_THAT(body(), ElementsAreArray(Lines{"ANTENNA RECORD:", "Antenna type: ", "Antenna group: ",
                                               "Meaurement method: ", "True vertical height (m):     0.000", ""}));
}

TEST_F(EquipmentSectionsTest, RadioAsBaseAndAsRover)
{
    // After the device type in byte 2, byte 4 enables the port, byte 5 is 1 for base and 0 for
    // rover, bytes 6 to 9 hold the transmit and receive channels and the local and destination
    // addresses, byte 10 the repeater, byte 11 the period and byte 14 the time division switch.
    // Receive channel, destination and time division are set here too, yet a base does not report
    // them.
    DeviceControlImage radio{9, 13, 6, 1, 1, 1, 3, 4, 5, 6, 0, 7, 0, 0, 1};
    // A slot of 300 does not fit into one byte, so it is written through the catalogue.
    RecordCatalog::setInteger(FieldId::RadioTdmSlot, radio, 300);
    EXPECT_THAT(deviceSection(radio),
                ElementsAreArray(Lines{"DEVICE CONTROL RECORD:", "Device type: Clarion JX-1100a Radio",
                                       "Device state: ", "Port 2: Enabled", "Mode: Base", "Transmit Channel: 3",
                                       "Local Address: 5", "Repeater: Off", ""}));
    radio[5] = 0;
    radio[10] = 2;
    EXPECT_THAT(deviceSection(radio),
                ElementsAreArray(Lines{"DEVICE CONTROL RECORD:", "Device type: Clarion JX-1100a Radio",
                                       "Device state: ", "Port 2: Enabled", "Mode: Rover", "Transmit Channel: 3",
                                       "Receive Channel: 4", "Local Address: 5", "Destination Address: 6",
                                       "Repeater: 2", "Time Division Multiplexing: Enabled", "Period: 7",
                                       "Slot: 300", ""}));
    // With time division off, period and slot disappear although their bytes are still set.
    radio[14] = 0;
    auto lines = deviceSection(radio);
    EXPECT_EQ(lines.end()[-2], "Time Division Multiplexing: Disabled");
    // A disabled port ends the section at the port line; mode, channels and addresses are no
    // longer reported.
    radio[4] = 0;
    EXPECT_THAT(deviceSection(radio),
                ElementsAreArray(Lines{"DEVICE CONTROL RECORD:", "Device type: Clarion JX-1100a Radio",
                                       "Device state: ", "Port 2: Disabled", ""}));
}

TEST_F(EquipmentSectionsTest, OtherDevices)
{
    // An image and its expected lines without the heading and the closing empty line, which the
    // loop adds.
    struct Case {
        DeviceControlImage image;
        Lines lines;  // behind the heading
    };
    // Bytes left out of an image are zero, which explains the zeros after the unknown CAN port 4
    // and bus speed 9. For the CAN delay, byte 3 is a version: version 1 reads a port and a delay,
    // and port 0 means no delay. Version 2 is not interpreted; nine bytes from index 3 on are
    // listed instead, 2, 1, 2 and so on up to 8, and the final 9 is not among them.
    const Case cases[] = {
        {{9, 13, 0, 2}, {"Device type: Battery Charger/Power Output", "Device state: Power output"}},
        {{9, 13, 0, 0}, {"Device type: Battery Charger/Power Output", "Device state: Off"}},
        {{9, 13, 1, 1, 1}, {"Device type: Event Marker", "Device state: Enabled", "Triggering Edge: Negative"}},
        {{9, 13, 2, 0, 0}, {"Device type: 1 Pulse Per Second", "Device state: Disabled", "Slope: Positive"}},
        {{9, 13, 5, 1}, {"Device type: MSK Beacon", "Device state: Enabled"}},
        {{9, 13, 7, 1, 2, 5, 6, 7},
         {"Device type: CAN", "Port: CAN2", "Bus Speed: 500kbs", "J1939 Local Address: 5", "Function Instance: 6",
          "ECU Instance: 7"}},
        {{9, 13, 7, 4, 9}, {"Device type: CAN", "Port: Unknown", "Bus Speed: Unknown", "J1939 Local Address: 0",
                            "Function Instance: 0", "ECU Instance: 0"}},
        {{9, 13, 10, 1, 2, 50}, {"Device type: CAN Delay", "CAN delay between packets of 50 ms on CAN port 2"}},
        {{9, 13, 10, 1, 0, 50}, {"Device type: CAN Delay", "No CAN delay specified"}},
        {{9, 13, 10, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {"Device type: CAN Delay", "UNABLE TO INTERPRET THIS LATTER VERSION OF CAN DELAY RECORD!",
          "Values are as follows: 2, 1, 2, 3, 4, 5, 6, 7, 8"}},
        {{9, 13, 8, 1}, {"Device type: Clarion JX-1100a Radio"}},
    };
    for (const auto& c : cases) {
        Lines expected = {"DEVICE CONTROL RECORD:"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.push_back("");
        EXPECT_THAT(deviceSection(c.image), ElementsAreArray(expected)) << c.lines.front();
    }
}

TEST_F(EquipmentSectionsTest, CoordinateSystemSectionsReceiverUsedFirst)
{
    // The texts are keyed by the bytes of the block, so the two blocks have to differ. One text
    // ends with a line break and the other does not, and both sections must still close with
    // exactly one empty line.
    std::vector<std::uint8_t> used = {1, 2, 3};
    std::vector<std::uint8_t> original = {4, 5};
    coordinateSystems.texts[used] = "Zone: North\r\nDatum: WGS84\r\n";
    coordinateSystems.texts[original] = "Zone: South\n\r\nCSIB Version: 1.00";
    // These blocks are written by the file's own call instead of put, and presence is set as a
    // separate step below. The second argument of the header is the block's length, 3 and 2 bytes
    // here.
    ASSERT_TRUE(file.writeCoordinateSystem(15, ApplicationFile::makeCoordinateSystemHeader(15, 3), used));
    ASSERT_TRUE(file.writeCoordinateSystem(39, ApplicationFile::makeCoordinateSystemHeader(39, 2), original));
    ASSERT_TRUE(file.setPresence(15, 0, true));
    ASSERT_TRUE(file.setPresence(39, 0, true));

    EXPECT_THAT(body(), ElementsAreArray(Lines{"Receiver used COORDINATE SYSTEM INFORMATION:", "Zone: North",
                                               "Datum: WGS84", "", "Original COORDINATE SYSTEM INFORMATION:",
                                               "Zone: South", "", "CSIB Version: 1.00", ""}));

    // With record 39 absent there is nothing to tell the two systems apart, so the heading loses
    // its "Receiver used" prefix.
    ASSERT_TRUE(file.setPresence(39, 0, false));
    EXPECT_THAT(body(), ElementsAreArray(Lines{"COORDINATE SYSTEM INFORMATION:", "Zone: North", "Datum: WGS84", ""}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(EquipmentSectionsTest, CoordinateSystemThatCannotBeInterpreted)
{
    // No text is registered for this block, so interpreting it fails. The section is left out
    // completely and one dialog appears, while the shutdown record shows that the rest of the
    // report is still produced.
    std::vector<std::uint8_t> block = {9, 9};
    ASSERT_TRUE(file.writeCoordinateSystem(15, ApplicationFile::makeCoordinateSystemHeader(15, 2), block));
    ASSERT_TRUE(file.setPresence(15, 0, true));
    put(recordtype::kShutdown, 0, ShutdownImage{24, 2, 0, 0});

    EXPECT_THAT(body(), ElementsAreArray(Lines{"SHUTDOWN RECEIVER RECORD:", "Enabled: No", ""}));
    EXPECT_THAT(dialogs.texts(),
                ElementsAreArray(Lines{"Internal error: Report has failed to interpret CSIB from Coordinate System"}));

    // Until the coordinate system components exist every block takes this road.
    withLibraries = false;
    coordinateSystems.texts[block] = "Zone: North";
    body();
    // The dialogs add up over the test: one from the first body() call and one from the second,
    // which fails despite the registered text.
    EXPECT_EQ(dialogs.shown.size(), 2U);
}

TEST_F(EquipmentSectionsTest, RtkNetworkAndCorrectionInputs)
{
    // Several values have a special meaning: network type 255 is the system default, and RTCM
    // station -1 and CMR station 255 both stand for any station. The sections do not follow the
    // record type numbers, as 30 comes before 16 and 25.
    put(recordtype::kRtkNetwork, 0, RtkNetworkImage{30, 7, 255, 4});
    RtcmInputImage rtcm{16, 6};
    RecordCatalog::setInteger(FieldId::RtcmSeparationRange, rtcm, 100000);
    RecordCatalog::setInteger(FieldId::RtcmStationId, rtcm, -1);
    put(recordtype::kRtcmInput, 0, rtcm);
    put(recordtype::kCmrInput, 0, CmrInputImage{25, 3, 255});
    EXPECT_THAT(body(), ElementsAreArray(Lines{"RTK NETWORK RECORD:", "Network Type: System Defaults",
                                               "Radio Port: 4", "", "RTCM INPUT RECORD:",
                                               "DGPS/RTK Separation Range (m): 100000", "Station ID: Any", "",
                                               "CMR INPUT RECORD:", "Station ID: Any", ""}));

    // Radio port 4 was accepted above, and 5 is refused. A wrong value replaces its own line with
    // an error and does not stop the section. The separation range is signed, so -5 is printed as
    // it is.
    put(recordtype::kRtkNetwork, 0, RtkNetworkImage{30, 7, 4, 5});
    RecordCatalog::setInteger(FieldId::RtcmSeparationRange, rtcm, -5);
    RecordCatalog::setInteger(FieldId::RtcmStationId, rtcm, 17);
    put(recordtype::kRtcmInput, 0, rtcm);
    put(recordtype::kCmrInput, 0, CmrInputImage{25, 3, 3});
    EXPECT_THAT(body(), ElementsAreArray(Lines{"RTK NETWORK RECORD:", "ERROR: Network Type is not correctly specified",
                                               "ERROR: Radio Port is not correctly specified", "",
                                               "RTCM INPUT RECORD:", "DGPS/RTK Separation Range (m): -5",
                                               "Station ID:   17", "", "CMR INPUT RECORD:", "Station ID:   3", ""}));

    put(recordtype::kRtkNetwork, 0, RtkNetworkImage{30, 7, 2, 0});
    // The RTCM and CMR records are still stored, but the network section comes first, so indexes 1
    // and 2 belong to it.
    auto lines = body();
    EXPECT_EQ(lines[1], "Network Type: VRS");
    EXPECT_EQ(lines[2], "Radio Port: None");
}

TEST_F(EquipmentSectionsTest, CustomAntennaModelWithBothCalibrationBlocks)
{
    put(recordtype::kCustomAntennaModel, 2, modelRecord(1, 3, 0, "VRDTESTA", 97));

    // The stored tenths can be followed into the text: L1 value 1 is -5 and gives East -0.5, value
    // 2 is 20 and gives Up 2.0, value 3 is 30 and starts the biases with 3.0 at 90 degrees. Value
    // 21 is 210 and ends them with 21.0 at 0 degrees. The line break in front of a calibration
    // heading is part of that one element, not an extra line.
    Lines expected = {
        "CUSTOM ANTENNA MODEL RECORD:",
        "Message number: 2",
        "Apply this model to rover observables.",
        "Antenna Details:",
        "     Rinex name   : VRDTESTA",
        "     Veradyn name : Test Antenna A",
        "     Veradyn ID   : 97",
        "     Reference point offset : 2.5 mm",
        "\r\nModel Calibration for L1 (mm):",
        "  Offset from mechanical phase center:",
        "    North: 0.0  \tEast: -0.5  \tUp: 2.0",
        "  Biases:",
        "     90: 3.0  \t85: 4.0  \t80: 5.0",
        "     75: 6.0  \t70: 7.0  \t65: 8.0",
        "     60: 9.0  \t55: 10.0  \t50: 11.0",
        "     45: 12.0  \t40: 13.0  \t35: 14.0",
        "     30: 15.0  \t25: 16.0  \t20: 17.0",
        "     15: 18.0  \t10: 19.0  \t 5: 20.0",
        "      0: 21.0",
        "\r\nModel Calibration for L2 (mm):",
        "  Offset from mechanical phase center:",
        "    North: 0.0  \tEast: -0.1  \tUp: -0.2",
        "  Biases:",
        "     90: -0.3  \t85: -0.4  \t80: -0.5",
        "     75: -0.6  \t70: -0.7  \t65: -0.8",
        "     60: -0.9  \t55: -1.0  \t50: -1.1",
        "     45: -1.2  \t40: -1.3  \t35: -1.4",
        "     30: -1.5  \t25: -1.6  \t20: -1.7",
        "     15: -1.8  \t10: -1.9  \t 5: -2.0",
        "      0: -2.1",
        "",
    };
    EXPECT_THAT(body(), ElementsAreArray(expected));

    put(recordtype::kCustomAntennaModel, 2, modelRecord(1, 2, 0, "VRDTESTA", 97));
    auto lines = body();
    EXPECT_THAT(lines, Not(Contains("\r\nModel Calibration for L1 (mm):")));
    // Eight lines up to the reference point offset, eleven for the L2 block (heading, offset
    // title, offsets, bias title and seven bias rows) and the closing empty line.
    EXPECT_EQ(lines.size(), 8U + 11U + 1U);
}

TEST_F(EquipmentSectionsTest, CustomAntennaModelUseLines)
{
    // Each row holds station, use value and expected text. The meaning of the use value depends on
    // the station: 1 applies the model at the rover, but at the base it means applying it without
    // matching antenna identifiers. Pairs without a meaning are reported with both numbers.
    const std::tuple<int, int, const char*> cases[] = {
        {1, 1, "Apply this model to rover observables."},
        {1, 255, "Use the default model (not this one) at the rover."},
        {0, 0, "Apply model at base to Rover observables only when Antenna IDs match."},
        {0, 1, "Apply model at base to Rover observables regardless of a matching Antenna ID."},
        {0, 255, "Use the default model (not this one) at the base."},
        {0, 7, "Internal error: Invalid Model Index (7) / Base/rover (0) combination"},
        {4, 2, "Internal error: Invalid Model Index (2) / Base/rover (4) combination"},
    };
    for (auto [station, use, text] : cases) {
        put(recordtype::kCustomAntennaModel, 0,
            modelRecord(static_cast<std::uint8_t>(station), 0, static_cast<std::uint8_t>(use), "", 97));
        auto lines = body();
        ASSERT_GE(lines.size(), 3U);
        EXPECT_EQ(lines[2], text);
    }
}

TEST_F(EquipmentSectionsTest, CustomAntennaModelThirdPartyBaseAntenna)
{

    // Identifier 0 at the base means that the antenna is known by its RINEX name alone. The name
    // leads to antenna 97, and the details then show 97 instead of the stored 0.
    put(recordtype::kCustomAntennaModel, 0, modelRecord(0, 0, 0, "VRDTESTA", 0));
    auto lines = body();
    EXPECT_THAT(Lines(lines.begin() + 3, lines.begin() + 9),
                ElementsAreArray(Lines{
                    "Reporting antenna model to receiver as Antenna ID 0 (third party base antenna).",
                    "The selected antenna ID was actually 97 and antenna details below are for this antenna ID.",
                    "Antenna Details:", "     Rinex name   : VRDTESTA", "     Veradyn name : Test Antenna A",
                    "     Veradyn ID   : 97"}));

    // When the name is not found, the report keeps identifier 0 and says so in one line more than
    // before, which is why the compared range ends at 10 instead of 9.
    put(recordtype::kCustomAntennaModel, 0, modelRecord(0, 0, 0, "OTHER ANT", 0));
    lines = body();
    EXPECT_THAT(Lines(lines.begin() + 3, lines.begin() + 10),
                ElementsAreArray(Lines{
                    "Reporting antenna model to receiver as Antenna ID 0 (third party base antenna).",
                    "Cannot find info for antenna given OTHER ANT as the antenna name in the appfile.",
                    "Therefore antenna details below assume that the antenna is actually ID 0.", "Antenna Details:",
                    "     Rinex name   : OTHER ANT", "     Veradyn name : Not known", "     Veradyn ID   : 0"}));

    // A rover model reports its identifier as it stands.
    put(recordtype::kCustomAntennaModel, 0, modelRecord(1, 0, 0, "VRDTESTA", 0));
    lines = body();
    // No explanation lines come first, so the details start at index 3. The name VRDTESTA would
    // lead to antenna 97, but at the rover it is not used for a search.
    EXPECT_EQ(lines[3], "Antenna Details:");
    EXPECT_EQ(lines[5], "     Veradyn name : Not known");
}

TEST_F(EquipmentSectionsTest, ReceiverModeWaasPositionModeAndUnknownRecords)
{
    put(recordtype::kReceiverMode, 0, ReceiverModeImage{38, 10, 1, 1});
    WaasImage waas{22, 24, 3, 1, 0, 5, 7};
    // The image has 26 bytes, two for the header and 24 of payload. Bytes 7 to 25 hold one state
    // for each of 19 satellites, and i % 4 runs through the three known states and the unknown
    // value 3.
    for (int i = 0; i < 19; ++i)
        waas[static_cast<std::size_t>(7 + i)] = static_cast<std::uint8_t>(i % 4);
    put(recordtype::kWaas, 0, waas);
    PositionModeImage position{40, 6, 0, 0, 1, 2, 3};
    RecordCatalog::setInteger(FieldId::PositionCutoffLength, position, 20000);
    put(recordtype::kPositionMode, 0, position);
    std::vector<std::uint8_t> unknown = {200, 3, 1, 2, 3};
    // The 7 is just the place where the record is kept and does not appear in the report. Type 200
    // and length 3 come from the first two bytes of the record, and its payload is not printed.
    // Presence is set separately.
    ASSERT_TRUE(file.raw().storeUnknown(7, unknown));
    ASSERT_TRUE(file.setUnknownPresence(7, true));

    Lines expected = {"Receiver Mode RECORD:",
                      "Display Mode: CMR RTK Base",
                      "Autobase turned on",
                      "",
                      "WAAS RECORD:",
                      "Mode: Auto",
                      "Use WAAS range for Position: On",
                      "Remap message 0 to message 2: Off",
                      "Max# WAAS satellites to trace: 5",
                      "Allow WAAS position with no ephem corrections: Unknown: 7"};
    const char* states[] = {"Disabled", "Enabled, health heed", "Enabled, Health Override", "Unknown: 3"};
    // Satellite numbers start at 120, so the last one is SV138 with state 18 % 4 = 2, Health
    // Override.
    for (int i = 0; i < 19; ++i)
        expected.push_back("SV" + std::to_string(120 + i) + ": " + states[i % 4]);
    Lines tail = {"",
                  "POSITION MODE RECORD:",
                  "Short Solution Type: Narrow Lane",
                  "Long Solution Type : Iono Free",
                  "Cutoff Length : 20000",
                  "Force Dual    : Yes",
                  "",
                  "Unknown RECORD:",
                  "Type: 200",
                  "Length: 3",
                  ""};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_THAT(body(), ElementsAreArray(expected));

    // Display mode 9 has no name and is reported by number. With the second byte at 0 there is no
    // autobase line at all, so the closing empty line follows directly at index 2.
    put(recordtype::kReceiverMode, 0, ReceiverModeImage{38, 10, 9, 0});
    auto lines = body();
    EXPECT_EQ(lines[1], "Display Mode: Unknown: 9");
    EXPECT_EQ(lines[2], "");
}

}  // namespace
}  // namespace rigwell::test
