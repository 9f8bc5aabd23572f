/*
 * Puts raw record images into an application file, composes the report and checks its lines, down
 * to wording, spacing and order. body() composes anew at each call, so a test can change the
 * device type and check the same records again. A record appears only once its presence is set:
 * put() writes and marks it, while setDeviceType() writes the file control record unmarked, so it
 * steers the other sections without adding its own.
 */
#include "ReportTestSupport.h"

#include <gmock/gmock.h>

namespace rigwell::test {
namespace {

using Lines = std::vector<std::string>;
using ::testing::ElementsAreArray;
using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::Contains;

class GeneralSectionsTest : public ReportTest {};

TEST_F(GeneralSectionsTest, FileControlAndFileStorageSections)
{
    ASSERT_TRUE(file.writeFileControl(FileControlImage{3, 22, 0, 1}));
    ASSERT_TRUE(file.setPresence(recordtype::kFileControl, 0, true));
    // The name starts at byte 2 and ends at the first null, so the two x behind it must not be
    // printed. The year counts from 1900: 99, 12, 31 is December 31, 1999, and hour 0 with minute
    // 5 reads 12:05AM.
    FileStorageImage storage{0, 13, 'b', 'a', 's', 'e', '1', 0, 'x', 'x', 99, 12, 31, 0, 5};
    put(recordtype::kFileStorage, 0, storage);

    EXPECT_THAT(body(), ElementsAreArray(Lines{
                            "FILE CONTROL INFORMATION:",
                            "Application file version: 3",
                            "Device type: Z9x",
                            "Start flag: Do not force immediate use of file",
                            "Settings flag: Default all settings, then apply",
                            "",
                            "FILE STORAGE RECORD:",
                            "Application filename: base1",
                            "Last modified date: December 31, 1999 12:05AM",
                            "",
                        }));
}

TEST_F(GeneralSectionsTest, DeviceTypeReportNames)
{
    // Types 15 and 36 share a name, and 16 and 99 print the same text as type 0.
    const std::pair<int, const char*> cases[] = {
        {0, "Any Receiver"}, {1, "K50"},  {6, "Q Series (Q1/Q2/Q3)"}, {14, "OB5"}, {15, "Z5x"}, {36, "Z5x"},
        {16, "Any Receiver"}, {32, "Z2x"}, {58, "Z6x"},             {50, "Z9x"}, {35, "Z3xH"}, {45, "Z7x"},
        {52, "Q52"},         {99, "Any Receiver"},
    };
    // Setting this once is enough: setDeviceType() rewrites the record's bytes for each case but
    // leaves the presence as it is.
    ASSERT_TRUE(file.setPresence(recordtype::kFileControl, 0, true));
    for (auto [type, name] : cases) {
        setDeviceType(type);
        auto lines = body();
        ASSERT_GE(lines.size(), 3U);
        EXPECT_EQ(lines[2], std::string("Device type: ") + name) << "device type " << type;
    }
}

TEST_F(GeneralSectionsTest, GeneralControlsWithTrackingSettings)
{
    setDeviceType(22);
    // Bytes 2 and 4 print as they are, mask 13 and PDOP 7. Byte 3 is a code for the rate: 2 reads
    // 10 Hz here, and 0 reads 1 Hz in the next test. The numbers in the comments are array
    // indexes.
    GeneralControlsImage general{1, 21, 13, 2, 7, 0, 1, 1, 3, /*9*/ 2, /*10*/ 1, /*11*/ 1, /*12*/ 0, /*13*/ 1,
                                 /*14*/ 0, /*15*/ 2};
    put(recordtype::kGeneralControls, 0, general);

    EXPECT_THAT(body(), ElementsAreArray(Lines{
                            "GENERAL CONTROLS RECORD:",
                            "Elevation mask (deg): 13",
                            "Measurement rate (Hz): 10",
                            "PDOP mask: 7",
                            "Frequency source (MHz): Internal",
                            "RTK mode: Low latency",
                            "Position Type: Code and Fixed RTK",
                            "TRACKING SETTINGS:",
                            "GPS L1 Tracking Type: L1P",
                            "GPS L2 Tracking Type: L2CS AND E",
                            "GPS L2CS Signal Type: CM",
                            "GPS L5 Tracking Enabled",
                            "GPS L5 Signal Type: I & Q",
                            "Glonass L1 Tracking Type: OFF",
                            "Glonass L2 Tracking Type: CA",
                            "",
                        }));
}

TEST_F(GeneralSectionsTest, GeneralControlsWithoutTrackingSettings)
{
    // Type 9 has no tracking settings, so one combined Tracking Type line takes the place of the
    // block with its own heading.
    setDeviceType(9);
    GeneralControlsImage general{1, 21, 10, 0, 4, 1, 2, 0, 0, /*9*/ 2, 0, /*11*/ 0};
    put(recordtype::kGeneralControls, 0, general);

    EXPECT_THAT(body(), ElementsAreArray(Lines{
                            "GENERAL CONTROLS RECORD:",
                            "Elevation mask (deg): 10",
                            "Measurement rate (Hz): 1",
                            "PDOP mask: 4",
                            "Frequency source (MHz): 5",
                            "Position source: GPS and GLONASS",
                            "RTK mode: Synchronized",
                            "Position Type: Best Available",
                            "Tracking Type: L1CA-L2P",
                            "",
                        }));
}

TEST_F(GeneralSectionsTest, GpsL5DisabledHasNoSignalTypeLine)
{
    setDeviceType(0);
    // Only the two leading bytes are given and the rest become zero, which reads as L5 disabled.
    // The signal type is then left out, not printed with a default.
    put(recordtype::kGeneralControls, 0, GeneralControlsImage{1, 21});
    auto lines = body();
    EXPECT_THAT(lines, Contains("GPS L5 Tracking Disabled"));
    EXPECT_THAT(lines, Not(Contains(::testing::StartsWith("GPS L5 Signal Type"))));
}

TEST_F(GeneralSectionsTest, SerialPortTargetByDeviceType)
{
    // Byte 2 is the port counted from 0 and byte 3 a baud rate code, with 7 for 115200. The 2, 1,
    // 1 after it select even parity, CTS and receive only.
    SerialPortImage port{2, 6, 0, 7, 2, 1, 1, 0};
    ASSERT_TRUE(file.writePrimary(0, port));
    ASSERT_TRUE(file.setPresence(recordtype::kSerialPort, 0, true));
    const Lines rest = {"Baud rate: 115200", "Parity: Even", "Flow control: CTS", "Channel: Receive Only", ""};

    // Type 6 names port 0 as A-1, while type 9 below prints the index plus one.
    setDeviceType(6);
    Lines qSeries = {"SERIAL PORT RECORD:", "Target I/O port: A-1"};
    qSeries.insert(qSeries.end(), rest.begin(), rest.end());
    EXPECT_THAT(body(), ElementsAreArray(qSeries));

    setDeviceType(9);
    Lines other = {"SERIAL PORT RECORD:", "Target I/O port: 1"};
    other.insert(other.end(), rest.begin(), rest.end());
    EXPECT_THAT(body(), ElementsAreArray(other));
}

TEST_F(GeneralSectionsTest, SerialPortSecondaryOnlyWhenTransmitOnly)
{
    setDeviceType(0);
    // Byte 6 is the channel: 0 both, 1 receive, 2 transmit. Port 1 has a receiving primary at
    // 19200 and a transmitting secondary at 38400, and both are printed under target 2. The
    // secondary of port 2 has channel 0, so only its primary appears.
    ASSERT_TRUE(file.writePrimary(1, SerialPortImage{2, 6, 1, 4, 0, 0, 1, 0}));
    ASSERT_TRUE(file.writeSecondary(1, SerialPortImage{2, 6, 1, 5, 0, 0, 2, 0}));
    ASSERT_TRUE(file.writePrimary(2, SerialPortImage{2, 6, 2, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(file.writeSecondary(2, SerialPortImage{2, 6, 2, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(file.setPresence(recordtype::kSerialPort, 1, true));
    ASSERT_TRUE(file.setPresence(recordtype::kSerialPort, 2, true));

    Lines channels;
    for (const auto& line : body()) {
        if (line.starts_with("Target") || line.starts_with("Baud") || line.starts_with("Channel"))
            channels.push_back(line);
    }
    EXPECT_THAT(channels, ElementsAreArray(Lines{
                              "Target I/O port: 2", "Baud rate: 19200", "Channel: Receive Only",
                              "Target I/O port: 2", "Baud rate: 38400", "Channel: Transmit Only",
                              "Target I/O port: 3", "Baud rate: 9600", "Channel: Both Receive and Transmit",
                          }));
}

TEST_F(GeneralSectionsTest, ReferenceNodeAngleAndHeightForms)
{
    ReferenceNodeImage node{3, 37, 0, 0, 'C', 'R', 'E', 'F', '0', '0', '0', '1'};
    // Angles are in radians: 0.5 is 28.64789 degrees, or 28 degrees, 38 minutes and 52.403
    // seconds, and the minus becomes the letter S. The longitude 2.0 is 114.59156 degrees and
    // prints three degree digits.
    RecordCatalog::setReal(FieldId::ReferenceLatitude, node, -0.5);
    RecordCatalog::setReal(FieldId::ReferenceLongitude, node, 2.0);
    RecordCatalog::setReal(FieldId::ReferenceHeight, node, 12.5);
    // The id is read as a signed 16-bit number, so 0xFFFE prints as -2.
    RecordCatalog::setInteger(FieldId::ReferenceRtcmStationId, node, 0xFFFE);
    node[38] = 31;
    ASSERT_TRUE(file.writeReferenceNode(0, node, true));
    ASSERT_TRUE(file.setPresence(recordtype::kReferenceNode, 0, true));

    EXPECT_THAT(body(), ElementsAreArray(Lines{
                            "REFERENCE NODE RECORD:",
                            "Name: CREF0001",
                            "Reference latitude  (DD MM S) : S28 38 52.40312",
                            "Reference longitude (DDD MM S): E114 35 29.61249",
                            "Reference height (HAE) (m): +  12.500",
                            "RTCM Station Id: -2",
                            "CMR Station Id: 31",
                            "",
                        }));
}

TEST_F(GeneralSectionsTest, ReferenceNodeHeightZeroAndShortKind)
{
    ReferenceNodeImage full{3, 37, 0, 0, 'A'};
    // Zero gets blanks where 12.5 in the test before has a plus sign. The latitude is not set, and
    // its zero bytes count as north.
    RecordCatalog::setReal(FieldId::ReferenceHeight, full, 0.0);
    ASSERT_TRUE(file.writeReferenceNode(0, full, true));
    // The third byte is 1 here and 0 in the full image, and the fourth repeats the index 5. The
    // last argument of writeReferenceNode() goes with the kind: true for full, false for short.
    ReferenceNodeImage shortNode{3, 2, 1, 5};
    ASSERT_TRUE(file.writeReferenceNode(5, shortNode, false));
    ASSERT_TRUE(file.setPresence(recordtype::kReferenceNode, 0, true));
    ASSERT_TRUE(file.setPresence(recordtype::kReferenceNode, 5, true));

    auto lines = body();
    EXPECT_THAT(lines, Contains("Reference height (HAE) (m):     0.000"));
    EXPECT_THAT(lines, Contains("Reference latitude  (DD MM S) : N00 00  0.00000"));
    // The short record is only its heading.
    ASSERT_GE(lines.size(), 2U);
    EXPECT_THAT(Lines(lines.end() - 2, lines.end()), ElementsAreArray(Lines{"REFERENCE NODE RECORD:", ""}));
}

TEST_F(GeneralSectionsTest, DataLoggingLinesByDeviceTypeSet)
{
    // Bytes 10, 11, 14 and 15 are rate codes: 3 reads 1 Hz, 12 reads 2 Hz, 8 reads 30 secs and 10
    // reads 5 mins. The timers 20, 15 and 8 in bytes 16 to 18 are plain minutes.
    DataLoggingImage logging{5, 18, 'L', 'O', 'G', 0, 0, 0, 0, 0, 3, 12, 1, 0xFE, 8, 10, 20, 15, 8, 0};
    put(recordtype::kDataLogging, 0, logging);
    const Lines head = {"DATA LOGGING RECORD:", "Logging filename: LOG", "Measurement logging rate: 1 Hz",
                        "Position logging rate: 2 Hz"};
    const Lines timers = {"Fast Static Timers:", "4  SVs:  20 minutes", "5  SVs:  15 minutes", "6+ SVs:  8 minutes",
                          ""};
    auto expected = [&](const Lines& middle) {
        Lines all = head;
        all.insert(all.end(), middle.begin(), middle.end());
        all.insert(all.end(), timers.begin(), timers.end());
        return all;
    };

    // Between the fixed head and timers, type 13 prints four lines, type 0 only the automatic
    // logging line and type 20 none, though the record's bytes stay the same.
    setDeviceType(13);
    EXPECT_THAT(body(), ElementsAreArray(expected({"Automatic data logging: Off", "Automation Deletion: On",
                                                   "Second Measurement logging rate: 30 secs",
                                                   "Second Position logging rate: 5 mins"})));
    setDeviceType(0);
    EXPECT_THAT(body(), ElementsAreArray(expected({"Automatic data logging: Off"})));
    setDeviceType(20);
    EXPECT_THAT(body(), ElementsAreArray(expected({})));
}

TEST_F(GeneralSectionsTest, SvEnableSectionsByTrackingSet)
{
    // Satellite n sits at byte n + 1, so SV01 is byte 2 and SVR24 below is byte 25. Both 0 and 7
    // read as use if healthy.
    SvEnableImage sv{6, 56};
    sv[2] = 1;   // SV01 never
    sv[3] = 2;   // SV02 always
    sv[4] = 7;   // SV03 unlisted value
    GlonassSvEnableImage glonass{55, 24};
    glonass[25] = 1;  // SVR24
    put(recordtype::kSvEnable, 0, sv);
    put(recordtype::kGlonassSvEnable, 0, glonass);

    setDeviceType(20);
    auto lines = body();
    ASSERT_EQ(lines.size(), 34U + 26U);
    EXPECT_EQ(lines[0], "GPS SV ENABLE/DISABLE RECORD:");
    EXPECT_EQ(lines[1], "SV01: Never use");
    EXPECT_EQ(lines[2], "SV02: Always use");
    EXPECT_EQ(lines[3], "SV03: Use if healthy");
    EXPECT_EQ(lines[32], "SV32: Use if healthy");
    EXPECT_EQ(lines[34], "GLONASS SV ENABLE/DISABLE RECORD:");
    EXPECT_EQ(lines[58], "SVR24: Never use");

    // Without tracking settings the GLONASS section is only its empty line.
    setDeviceType(9);
    lines = body();
    ASSERT_EQ(lines.size(), 34U + 1U);
    EXPECT_EQ(lines[0], "SV ENABLE/DISABLE RECORD:");
    EXPECT_EQ(lines[34], "");
}

TEST_F(GeneralSectionsTest, TimingAndSmallRecords)
{
    put(recordtype::kOperationalAlarms, 0, OperationalAlarmsImage{4, 2, 1, 0});
    put(recordtype::kStaticKinematic, 0, StaticKinematicImage{10, 1, 0});
    // The year counts from 1900 here too, so 124 is 2024, a leap year that has a February 29. The
    // record holds no weekday; the report has to work it out from the date.
    put(recordtype::kTimedActivation, 0, TimedActivationImage{14, 8, 1, 124, 2, 29, 23, 5, 9, 24});
    put(recordtype::kShutdown, 0, ShutdownImage{24, 2, 1, 0});
    // The same data bytes as in the shutdown record, 1 and 0, read Enabled: No here and Enabled:
    // Yes there, so the two records cannot share one reading.
    put(recordtype::kTestMode, 0, TestModeImage{23, 2, 1, 0});

    EXPECT_THAT(body(), ElementsAreArray(Lines{
                            "OPERATIONAL ALARMS RECORD:",
                            "PDOP exceeding mask alarm: On",
                            "Kinematic continuity loss alarm: Off",
                            "",
                            "STATIC/KINEMATIC RECORD:",
                            "Start mode: Kinematic",
                            "",
                            "TIMED ACTIVATION RECORD:",
                            "Enabled: Yes",
                            "Date: Thursday, February 29, 2024",
                            "Time: 23:05:09",
                            "Repeat Interval: 24(hrs)",
                            "",
                            "SHUTDOWN RECEIVER RECORD:",
                            "Enabled: Yes",
                            "",
                            "TEST MODE RECORD:",
                            "Enabled: No",
                            "Units: US Feet",
                            "",
                        }));
}

}  // namespace
}  // namespace rigwell::test
