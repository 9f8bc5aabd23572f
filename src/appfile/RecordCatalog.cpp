/*
 * Describes the records of an application file in constant tables, and reads, writes, names and
 * presets record images through them. A FieldId picks a row of kFields, whose offset, width and
 * kind steer the accessors on an image the caller owns. Files hold numbers big-endian;
 * convertByteOrder brings the fields marked converted into host order, and the accessors count on
 * that having been done. defaults builds a fresh image from the reader defaults and lays the page
 * defaults over it. The tables hold no changing state, so calls affect one another only through
 * the image.
 */
#include "appfile/RecordCatalog.h"

#include "receivers/DeviceTypes.h"
#include "receivers/MessageType.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

namespace rigwell {

namespace {

using namespace recordtype;
using K = FieldKind;
using T = TextTable;

// --- Value words -------------------------------------------------------------------------------

constexpr ValueText kStartFlag[] = {{0, "Do not force immediate use of file"}};
// These lists may name just some of the codes. A code that is not listed gets the fallback text of
// its row in kTextTables, so 0 here has its own words and 1 reads "Default all settings, then
// apply".
constexpr ValueText kSettingsFlag[] = {{0, "Only alter included settings"}};
// Code 0 is left to the fallback "1", so the codes 0, 1 and 2 read as 1, 5 and 10.
constexpr ValueText kMeasurementRate[] = {{1, "5"}, {2, "10"}};
constexpr ValueText kFrequencySource[] = {{1, "5"}, {2, "10"}};
constexpr ValueText kPositionSource[] = {{0, "GPS"}, {1, "GLONASS"}, {2, "GPS and GLONASS"}};
constexpr ValueText kRtkMode[] = {{1, "Low latency"}};
constexpr ValueText kPositionType[] = {
    {0, "Best Available"}, {1, "Code Only"}, {2, "Code and Float RTK"}, {3, "Code and Fixed RTK"}};
constexpr ValueText kGpsL2TrackingType[] = {{1, "L2CS OR E"}, {2, "L2CS AND E"}, {3, "OFF"}};
constexpr ValueText kTrackingType[] = {{1, "L1CA-L2C"}, {2, "L1CA-L2P"}, {3, "L1P-L2P"}};
constexpr ValueText kL2csSignalType[] = {{1, "CM"}, {2, "CL"}};
constexpr ValueText kL5Tracking[] = {{0, "GPS L5 Tracking Disabled"}};
constexpr ValueText kL5SignalType[] = {{1, "I"}, {2, "Q"}};
constexpr ValueText kL1TrackingType[] = {{1, "L1P"}};
constexpr ValueText kGlonassL1TrackingType[] = {{1, "CA"}, {2, "CA & P"}};
constexpr ValueText kGlonassL2TrackingType[] = {{1, "P"}, {2, "CA"}};
constexpr ValueText kSerialPortNameQSeries[] = {{0, "A-1"}, {1, "B-1"}};
// Codes 0 and 3 both read 9600. The codes are not in order of speed: 8 to 10 are slower than 1,
// and the codes from 101 up fill in further rates.
constexpr ValueText kBaudRate[] = {
    {0, "9600"}, {1, "2400"}, {2, "4800"}, {3, "9600"}, {4, "19200"}, {5, "38400"},
    {6, "57600"}, {7, "115200"}, {8, "300"}, {9, "600"}, {10, "1200"}, {101, "110"},
    {103, "14400"}, {104, "28800"}, {105, "56000"}, {106, "128000"}, {107, "256000"}};
constexpr ValueText kParity[] = {{1, "Odd"}, {2, "Even"}};
constexpr ValueText kFlowControl[] = {{1, "CTS"}};
constexpr ValueText kChannel[] = {{1, "Receive Only"}, {2, "Transmit Only"}};
constexpr ValueText kOnOff[] = {{1, "On"}};
// These codes differ from those of kOutputRate although the words look alike: 7 is 15 seconds here
// and 30 seconds there, and 2 Hz is 12 here and 11 there. The two tables cannot stand in for each
// other.
constexpr ValueText kLoggingRate[] = {
    {1, "10 Hz"}, {2, "5 Hz"}, {3, "1 Hz"}, {4, "2 secs"}, {5, "5 secs"}, {6, "10 secs"},
    {7, "15 secs"}, {8, "30 secs"}, {9, "60 secs"}, {10, "5 mins"}, {11, "10 mins"}, {12, "2 Hz"}};
constexpr ValueText kSvState[] = {{1, "Never use"}, {2, "Always use"}};
constexpr ValueText kStartMode[] = {{0, "Kinematic"}};
constexpr ValueText kYesNo[] = {{1, "Yes"}};
constexpr ValueText kTestUnits[] = {{1, "US Feet"}};
// The "NMEA-" prefix is more than wording: isNmeaMessage decides by it. A new NMEA type needs the
// prefix, and renaming an entry can change how its type is classed.
constexpr ValueText kMessageType[] = {
    {0, "All Ports Off"}, {1, "RFile"}, {2, "CMR"}, {3, "RTCM"}, {4, "RT17"}, {5, "RSim"},
    {6, "NMEA-GGA"}, {7, "NMEA-GGK"}, {8, "NMEA-ZDA"}, {9, "KLQ-LN"}, {10, "GSOF"},
    {11, "1 PPS"}, {12, "NMEA-VTG"}, {13, "NMEA-GST"}, {14, "NMEA-PJK"}, {15, "NMEA-PJT"},
    {16, "NMEA-VGK"}, {17, "NMEA-VHD"}, {18, "NMEA-GSV"}, {19, "NMEA-TSN"}, {20, "NMEA-TSS"},
    {21, "NMEA-PRC"}, {22, "NMEA-REF"}, {23, "NMEA-GGK Sync"}, {29, "NMEA-AVR"},
    {30, "Controls"}, {31, "NMEA-HDT"}, {32, "NMEA-ROT"}, {33, "NMEA-ADV"}, {34, "NMEA-PIO"},
    {35, "NMEA-BETA"}, {36, "Pelmora CAN"}, {38, "NMEA-GSA"}, {255, "Port Off"}};
// Code 0 is not listed and reads "Off" through the fallback, as does an unknown code.
constexpr ValueText kOutputRate[] = {
    {1, "10 Hz"}, {2, "5 Hz"}, {3, "1 Hz"}, {4, "2 seconds"}, {5, "5 seconds"},
    {6, "10 seconds"}, {7, "30 seconds"}, {8, "60 seconds"}, {9, "5 minutes"},
    {10, "10 minutes"}, {11, "2 Hz"}, {12, "15 seconds"}, {13, "20 Hz"}, {255, "Once only"}};
// Serves both as value words and as a choice list in kChoiceTables, so a change here shows in both
// places. The same holds for kGsofMessage, kMinimumSolution and kSolutionType.
constexpr ValueText kCmrFormat[] = {{0, "CMR+"}, {1, "CMR Fast Update"}, {2, "CMR"}};
// The codes here are bit numbers, not values, and are meant for bitTexts. An option byte of 9 has
// bits 0 and 3 set and gives "RTK" and "RTCM Version 2.2".
constexpr ValueText kRtcmOptionBits[] = {
    {0, "RTK"}, {1, "DGPS Type 1"}, {2, "DGPS Type 9 groups of 3"}, {3, "RTCM Version 2.2"},
    {4, "RTCM Version 2.3"}};
// Bit numbers again: an option byte of 0x12 has bits 1 and 4 set and gives "Real-Time
// Enhancements" and "Position Only".
constexpr ValueText kRt17OptionBits[] = {
    {0, "Compact Format"}, {1, "Real-Time Enhancements"}, {2, "Streamed GPS Ephemeris"},
    {3, "Streamed Position"}, {4, "Position Only"}, {5, "Streamed GPS Almanac"},
    {6, "Streamed GLONASS Ephemeris"}, {7, "Streamed GLONASS Almanac"}};
constexpr ValueText kGsofMessage[] = {
    {0, "All GSOF Messages Off"}, {1, "Position time (GPS)"}, {2, "Position WGS84 (LLH)"},
    {3, "Position WGS84 (ECEF)"}, {4, "Position Local Datum (LLH)"},
    {5, "Position Local Zone (ENU)"}, {6, "Differential WGS84 (ECEF)"},
    {7, "Tangent Plane (dE, dN, dU)"}, {8, "Velocity data"}, {9, "DOP values"},
    {10, "Clock data"}, {11, "Position Statistics"}, {12, "Error Covariance data"},
    {13, "GPS SV Brief data"}, {14, "GPS SV Detailed data"}, {15, "Receiver Serial"},
    {16, "Current Time/UTC Offset"}, {17, "Differential Data Link data"}, {18, "RTK Info"},
    {19, "RTK Statistical/Status Data"}, {20, "RTK Error Report"}, {21, "RTCM General Info"},
    {22, "RTCM Correction Data for SVs"}, {23, "Technical SV information"},
    {24, "SV Fault Detect info"}, {25, "Receiver Analog info"}, {26, "Position time (UTC)"},
    {27, "Attitude"}, {28, "Master Diagnostics"}, {29, "Slave Diagnostics"},
    {30, "Controls Info"}, {31, "Beta Info"}, {32, "Pelmora Position Error Statistics"},
    {33, "All SV Brief data"}, {34, "All SV Detailed data"}, {35, "Received Base Info"},
    {36, "Rtk Rover Info"}, {37, "Battery/Memory Info"}, {38, "RTK Error Scale"},
    {39, "Quality Indicator"}};
constexpr ValueText kCanMessage[] = {
    {0, "All Pelmora CAN Messages Off"}, {20, "Position"}, {21, "Position Info"},
    {22, "Data Link"}, {144, "Master Position"}, {146, "Slave Position"},
    {147, "Position Error Statistics"}, {160, "Master Position Info"},
    {161, "Slave Position Info"}, {176, "Master Data Link"}, {177, "Slave Data Link"}};
constexpr ValueText kMinimumSolution[] = {
    {0, "Disabled"}, {1, "Autonomous"}, {2, "DGPS"}, {3, "RTKFloat"}, {4, "RTKFixed"}};
// Code 255 is the method that kAntennaDefaults puts in byte 13. The table has no fallback, so
// another code gives an empty text.
constexpr ValueText kAntennaMeasurementMethod[] = {{255, "True vertical height"}};
constexpr ValueText kDeviceName[] = {
    {0, "Battery Charger/Power Output"}, {1, "Event Marker"}, {2, "1 Pulse Per Second"},
    {3, "Parlink"}, {4, "MSK Modulator"}, {5, "MSK Beacon"}, {6, "Clarion JX-1100a Radio"},
    {7, "CAN"}, {10, "CAN Delay"}};
constexpr ValueText kChargerState[] = {{1, "Charger on"}, {2, "Power output"}};
constexpr ValueText kEnabledDisabled[] = {{1, "Enabled"}};
constexpr ValueText kEdge[] = {{1, "Negative"}};
constexpr ValueText kRadioMode[] = {{0, "Rover"}};
constexpr ValueText kCanPort[] = {{0, "CAN1"}, {1, "CAN2"}};
constexpr ValueText kCanBusSpeed[] = {{0, "250kbs"}, {1, "125kbs"}, {2, "500kbs"}};
constexpr ValueText kNetworkType[] = {
    {0, "Custom"}, {1, "ADV FKP"}, {2, "VRS"}, {3, "CMR Net"}, {255, "System Defaults"}};
constexpr ValueText kNetworkRadioPort[] = {{0, "None"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}};
constexpr ValueText kWaasMode[] = {
    {0, "Off"}, {1, "Reserve"}, {2, "Standby"}, {3, "Auto"}, {4, "Force (on)"}};
constexpr ValueText kWaasOnOff[] = {{0, "Off"}, {1, "On"}};
constexpr ValueText kWaasSatelliteState[] = {
    {0, "Disabled"}, {1, "Enabled, health heed"}, {2, "Enabled, Health Override"}};
constexpr ValueText kDisplayMode[] = {
    {0, "Custom"}, {1, "CMR RTK Base"}, {2, "RTCM RTK Base"}, {3, "RTCM DGPS Base"},
    {4, "Rover"}, {5, "AutoBase"}};
constexpr ValueText kSolutionType[] = {
    {0, "Weighted Iono"}, {1, "L1 only"}, {2, "Narrow Lane"}, {3, "Iono Free"}, {4, "L2 only"}};

// In TextTable order.
constexpr ValueTexts kTextTables[] = {
    {kStartFlag, "Force immediate use of file"},
    {kSettingsFlag, "Default all settings, then apply"},
    {kMeasurementRate, "1"},
    {kFrequencySource, "Internal"},
    {kPositionSource, nullptr},
    {kRtkMode, "Synchronized"},
    {kPositionType, nullptr},
    {kGpsL2TrackingType, "L2E"},
    {kTrackingType, "L1CA-L2"},
    {kL2csSignalType, "CM & CL"},
    {kL5Tracking, "GPS L5 Tracking Enabled"},
    {kL5SignalType, "I & Q"},
    {kL1TrackingType, "L1CA"},
    {kGlonassL1TrackingType, "OFF"},
    {kGlonassL2TrackingType, "OFF"},
    {kSerialPortNameQSeries, "B-2"},
    {kBaudRate, "unknown"},
    {kParity, "None"},
    {kFlowControl, "None"},
    {kChannel, "Both Receive and Transmit"},
    {kOnOff, "Off"},
    {kLoggingRate, "Off"},
    {kSvState, "Use if healthy"},
    {kStartMode, "Static"},
    {kYesNo, "No"},
    {kTestUnits, "Meters"},
    {kMessageType, "Unknown (Type %d)"},
    {kOutputRate, "Off"},
    {kCmrFormat, nullptr},
    {kRtcmOptionBits, nullptr},
    {kRt17OptionBits, nullptr},
    {kGsofMessage, "Unknown (Subtype %d)"},
    {kCanMessage, nullptr},
    {kMinimumSolution, "(Unknown)"},
    {kAntennaMeasurementMethod, nullptr},
    {kDeviceName, "Clarion JX-1100a Radio"},
    {kChargerState, "Off"},
    {kEnabledDisabled, "Disabled"},
    {kEdge, "Positive"},
    {kRadioMode, "Base"},
    {kCanPort, "Unknown"},
    {kCanBusSpeed, "Unknown"},
    {kNetworkType, nullptr},
    {kNetworkRadioPort, nullptr},
    {kWaasMode, "Unknown: %d"},
    {kWaasOnOff, "Unknown: %d"},
    {kWaasSatelliteState, "Unknown: %d"},
    {kDisplayMode, "Unknown: %d"},
    {kSolutionType, nullptr},
};
// Catches a missing or surplus row but not two rows in the wrong order. texts() indexes by the
// enum value, so a swapped pair would compile and give each field the other's words.
static_assert(std::size(kTextTables) == static_cast<std::size_t>(TextTable::Count));

// --- Page items ------------------------------------------------------------------------------

constexpr ValueText kRateItems[] = {{0, "1 Hz"}, {1, "5 Hz"}, {2, "10 Hz"}};
// The item lists below have no fallback text, so code 0 needs a row of its own here, unlike in the
// value words above.
constexpr ValueText kFrequencyItems[] = {{0, "Internal"}, {1, "5 MHz"}, {2, "10 MHz"}};
// Row order is the order in which choices() hands the items out, and it is free of the codes: here
// code 1 comes before code 0. Look an item up by its code, not by its position.
constexpr ValueText kRtkModeItems[] = {{1, "Low latency"}, {0, "Synchronized"}};
constexpr ValueText kTrackingTypeItems[] = {{0, "L1CA-L2"}, {1, "L1CA-L2C"}};
constexpr ValueText kPositionSourceItems[] = {{0, "GPS"}, {1, "GLONASS"}, {2, "GPS and GLONASS"}};
constexpr ValueText kPositionTypeItems[] = {
    {0, "Best Available"}, {1, "Code Only"}, {2, "Code And Float RTK"}, {3, "Code And Fixed RTK"}};
constexpr ValueText kGpsL1Items[] = {{0, "CA"}, {1, "P"}};
constexpr ValueText kGpsL2Items[] = {{0, "L2E"}, {1, "L2CS OR E"}, {2, "L2CS & E"}, {3, "OFF"}};
constexpr ValueText kL2csItems[] = {{0, "CM & CL"}, {1, "CM"}, {2, "CL"}};
constexpr ValueText kL5SignalItems[] = {{0, "I & Q"}, {1, "I"}, {2, "Q"}};
constexpr ValueText kGlonassL1Items[] = {{0, "Off"}, {1, "CA"}, {2, "CA & P"}};
constexpr ValueText kGlonassL2Items[] = {{0, "Off"}, {1, "P"}, {2, "CA"}, {3, "CA OR P"}, {4, "CA & P"}};

// Output Message page: "All Ports Off" and "Port Off" first; the last two only under /internalonly.
constexpr ValueText kOutputMessageItems[] = {
    {0, "All Ports Off"}, {255, "Port Off"}, {2, "CMR"}, {10, "GSOF"}, {254, "NMEA"}, {4, "RT17"},
    {3, "RTCM"}, {11, "1 PPS"}, {30, "CONTROLS"}, {36, "Pelmora CAN"}};
// Ordered from the fastest rate to the slowest, with "Off" first and "Once only" last, which is
// why the codes jump about. They are the codes of kOutputRate.
constexpr ValueText kOutputFrequencyItems[] = {
    {0, "Off"}, {13, "20 Hz"}, {1, "10 Hz"}, {2, "5 Hz"}, {11, "2 Hz"}, {3, "1 Hz"},
    {4, "2 seconds"}, {5, "5 seconds"}, {6, "10 seconds"}, {12, "15 seconds"}, {7, "30 seconds"},
    {8, "60 seconds"}, {9, "5 minutes"}, {10, "10 minutes"}, {255, "Once only"}};
// Sorted by sentence name. The codes are those of the "NMEA-" entries in kMessageType, so 6 is
// "GGA" here and "NMEA-GGA" there. The item 254 in kOutputMessageItems has no entry in
// kMessageType; the sentences themselves are told apart by these codes.
constexpr ValueText kNmeaSentenceItems[] = {
    {33, "ADV"}, {29, "AVR"}, {35, "BETA"}, {6, "GGA"}, {7, "GGK"}, {23, "GGK Sync"},
    {38, "GSA"}, {13, "GST"}, {18, "GSV"}, {31, "HDT"}, {34, "PIO"}, {14, "PJK"},
    {15, "PJT"}, {21, "PRC"}, {22, "REF"}, {32, "ROT"}, {19, "TSN"}, {20, "TSS"},
    {16, "VGK"}, {17, "VHD"}, {12, "VTG"}, {8, "ZDA"}};
constexpr ValueText kCanShortItems[] = {
    {0, "All Pelmora CAN Messages Off"}, {20, "Position"}, {21, "Position Info"},
    {22, "Data Link"}, {23, "Position - Shifted"}};
constexpr ValueText kCanMasterSlaveItems[] = {
    {0, "All Pelmora CAN Messages Off"}, {144, "Master Position"}, {146, "Slave Position"},
    {147, "Position Error Statistics"}, {160, "Master Position Info"}, {161, "Slave Position Info"},
    {176, "Master Data Link"}, {177, "Slave Data Link"}};
// Codes 3 and 4 equal the bit numbers of the same versions in kRtcmOptionBits. Code 0 does not
// follow that pattern, since bit 0 there is "RTK".
constexpr ValueText kRtcmVersionItems[] = {{0, "2.1"}, {3, "2.2"}, {4, "2.3"}, {5, "3.0"}};
// The codes are the bit numbers of kRt17OptionBits. The ampersand marks the letter for keyboard
// access, as in Windows dialog labels, so these texts suit controls rather than plain output.
constexpr ValueText kRt17FlagItems[] = {
    {0, "&Compact Format"}, {1, "&Real Time Enhancements"}, {2, "Streamed GPS &Ephemeris"},
    {3, "&Streamed Position"}, {4, "&Position Only"}, {5, "&Streamed GPS Almanac"},
    {6, "Streamed GLONASS &Ephemeris"}, {7, "&Streamed GLONASS Almanac"}};
constexpr ValueText kRtcmCorrectionItems[] = {{0, "&RTK"}, {1, "DGPS Type &1"}, {2, "DGPS Type &9 groups of 3"}};

// Device Control page and its dialogs.
constexpr ValueText kDeviceItems[] = {
    {0, "Power Out"}, {1, "Event Marker"}, {2, "1 Pulse Per Second"}, {3, "Parlink"},
    {4, "MSK Modulator"}, {5, "MSK Beacon"}, {6, "Clarion JX-1100a Radio"}, {7, "CAN"}, {10, "CAN Delay"}};
// Same codes as kChargerState, but with a row for 0, which that table leaves to its fallback
// "Off".
constexpr ValueText kPowerStateItems[] = {{0, "Off"}, {1, "Battery Charge On"}, {2, "Power Output On"}};
constexpr ValueText kDeviceStateItems[] = {{0, "Disable"}, {1, "Enable"}};
constexpr ValueText kEdgeItems[] = {{0, "Positive"}, {1, "Negative"}};
// CAN 1 has code 1 in this list but code 0 in kCanDevicePortItems below, so the two port lists
// cannot be exchanged.
constexpr ValueText kCanDelayPortItems[] = {{1, "CAN 1"}};
constexpr ValueText kCanDevicePortItems[] = {{0, "CAN1"}, {1, "CAN2"}};
// The codes do not rise with the speed: 0 is 250, 1 is 125 and 2 is 500, in step with
// kCanBusSpeed.
constexpr ValueText kCanBusSpeedItems[] = {{0, "250"}, {1, "125"}, {2, "500"}};
constexpr ValueText kRadioRepeaterItems[] = {
    {0, "Off"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}};
// Serial page: the item value of a port is its position, of a baud rate its code.
constexpr ValueText kSerialPortItems[] = {{0, "Port 1"}, {1, "Port 2"}, {2, "Port 3"}, {3, "Port 4"}};
// Counts ports from 0, so code 1 is Port B-1. The radio port list for the same port names counts
// from 1, because its 0 means no port.
constexpr ValueText kSerialPortQSeriesItems[] = {{0, "Port A-1"}, {1, "Port B-1"}, {2, "Port B-2"}, {3, "Port 4"}};
// 9600 is offered once, as code 0. A record may also hold 3 for the same speed; kBaudRate names
// that code, but no row here matches it.
constexpr ValueText kBaudRateItems[] = {
    {8, "300"}, {9, "600"}, {10, "1200"}, {1, "2400"}, {2, "4800"},
    {0, "9600"}, {4, "19200"}, {5, "38400"}, {6, "57600"}, {7, "115200"}};
constexpr ValueText kParityItems[] = {{0, "None"}, {1, "Odd"}, {2, "Even"}};
constexpr ValueText kFlowControlItems[] = {{0, "None"}, {1, "CTS"}};

// Logging page: both measurement and both position rate lists.
constexpr ValueText kLoggingRateItems[] = {
    {0, "Off"}, {1, "10 Hz"}, {2, "5 Hz"}, {12, "2 Hz"}, {3, "1 Hz"}, {4, "2 secs"}, {5, "5 secs"},
    {6, "10 secs"}, {7, "15 secs"}, {8, "30 secs"}, {9, "60 secs"}, {10, "5 mins"}, {11, "10 mins"}};

// The record's sixth mode, 5 for "AutoBase" in kDisplayMode, is not among the choices, and "Rover"
// with code 4 stands between the two base modes 1 and 2.
constexpr ValueText kDisplayModeItems[] = {
    {0, "Custom"}, {1, "CMR RTK Base"}, {4, "Rover"}, {2, "RTCM RTK Base"}, {3, "RTCM DGPS Base"}};
constexpr ValueText kNetworkTypeItems[] = {{0, "Custom"}, {1, "ADV FKP"}, {2, "VRS"}, {255, "None"}};
// The item value is the port number; 0 is no radio port.
constexpr ValueText kRadioPortItems[] = {{0, "None"}, {1, "Port 1"}, {2, "Port 2"}, {3, "Port 3"}, {4, "Port 4"}};
// One higher than the codes of kSerialPortQSeriesItems for the same port: Port B-2 is 3 here and 2
// there.
constexpr ValueText kRadioPortQSeriesItems[] = {
    {0, "None"}, {1, "Port A-1"}, {2, "Port B-1"}, {3, "Port B-2"}, {4, "Port 4"}};
// The modes the record can also hold (reserve, standby, force on) are not offered.
constexpr ValueText kWaasModeItems[] = {{0, "Off"}, {3, "Auto"}};

// In ChoiceTable order.
constexpr std::span<const ValueText> kChoiceTables[] = {
    kRateItems, kFrequencyItems, kRtkModeItems, kTrackingTypeItems, kPositionSourceItems,
    kPositionTypeItems, kGpsL1Items, kGpsL2Items, kL2csItems, kL5SignalItems, kGlonassL1Items,
    kGlonassL2Items,
    kOutputMessageItems, kOutputFrequencyItems, kCmrFormat, kGsofMessage, kNmeaSentenceItems,
    kCanShortItems, kCanMasterSlaveItems, kRtcmVersionItems, kRt17FlagItems, kRtcmCorrectionItems,
    kMinimumSolution,
    kDeviceItems, kPowerStateItems, kDeviceStateItems, kEdgeItems, kCanDelayPortItems,
    kCanDevicePortItems, kCanBusSpeedItems, kRadioRepeaterItems,
    kSerialPortItems, kSerialPortQSeriesItems, kBaudRateItems, kParityItems, kFlowControlItems,
    kLoggingRateItems,
    kSolutionType, kDisplayModeItems, kNetworkTypeItems, kRadioPortItems, kRadioPortQSeriesItems,
    kWaasModeItems,
};
// Compares the number of rows with the enum and nothing more. choices() indexes by the enum value,
// so the row order has to be kept by hand.
static_assert(std::size(kChoiceTables) == static_cast<std::size_t>(ChoiceTable::Count));

// --- Fields ------------------------------------------------------------------------------------

constexpr int widthOf(FieldKind kind)
{
    // Gives the width of one number. Text and byte runs fall under the default of 1, but bytes()
    // does not call this and passes its own size as the width.
    switch (kind) {
    case K::U16:
    case K::I16: return 2;
    case K::I32:
    case K::F32: return 4;
    case K::F64: return 8;
    default: return 1;
    }
}

// A single byte, optionally with its value words.
constexpr FieldInfo u8(FieldId id, RecordType type, const char* name, int offset, int texts = -1)
{
    // The -1 after the converted flag means that the field has no condition, and a texts value of
    // -1 means that it has no value words. valueText gives an empty string for such a field.
    return {id, type, name, static_cast<std::uint8_t>(offset), 1, 1, K::U8, false, -1, 0, texts};
}

// A number of more than one byte; converted unless said otherwise.
constexpr FieldInfo num(FieldId id, RecordType type, const char* name, int offset, FieldKind kind,
                        bool converted = true, int count = 1)
{
    // The width follows from the kind, so a row cannot state one that disagrees with it. Offset,
    // width and count are stored in one byte each; the highest offset in kFields is 153, so they
    // fit.
    return {id, type, name, static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(widthOf(kind)),
            static_cast<std::uint8_t>(count), kind, converted, -1, 0, -1};
}

// The whole run counts as one element whose width is its size. That is why integer() returns just
// its first byte, while text() and setText() work on the full run.
constexpr FieldInfo bytes(FieldId id, RecordType type, const char* name, int offset, int size,
                          FieldKind kind = K::Text)
{
    return {id, type, name, static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(size), 1,
            kind, false, -1, 0, -1};
}

// The opposite of bytes(): count elements of one byte each, reached through the element argument.
// Satellite state 55 of the SV Enable record, for example, is byte 2 + 55 = 57 of the 58-byte
// image.
constexpr FieldInfo states(FieldId id, RecordType type, const char* name, int offset, int count, int texts)
{
    return {id, type, name, static_cast<std::uint8_t>(offset), 1, static_cast<std::uint8_t>(count),
            K::U8, false, -1, 0, texts};
}

// A byte whose meaning belongs to one Device Control device.
constexpr FieldInfo device(FieldId id, const char* name, int offset, int deviceCode, int texts = -1)
{
    // Byte 2 of the record names the device, and the condition ties the field to it. The same byte
    // has several meanings: byte 3 is the radio port for device 6, the CAN port for 7 and the
    // layout version for 10. Only convertByteOrder tests the condition; integer() and setInteger()
    // do not, so their caller has to look at the device first.
    return {id, kDeviceControl, name, static_cast<std::uint8_t>(offset), 1, 1, K::U8, false, 2,
            deviceCode, texts};
}

// Keeps the rows of kFields short. The table number is held as an int so that -1 can mean no
// words.
constexpr int t(TextTable table) { return static_cast<int>(table); }

using F = FieldId;

// In FieldId order (checked below).
constexpr FieldInfo kFields[] = {
    u8(F::FileControlVersion, kFileControl, "application file version", 0),
    u8(F::FileControlDeviceType, kFileControl, "device type", 1),
    u8(F::FileControlStartFlag, kFileControl, "start flag", 2, t(T::StartFlag)),
    u8(F::FileControlSettingsFlag, kFileControl, "settings flag", 3, t(T::SettingsFlag)),

    bytes(F::FileStorageName, kFileStorage, "stored name", 2, 8),
    u8(F::FileStorageYear, kFileStorage, "year", 10),
    u8(F::FileStorageMonth, kFileStorage, "month", 11),
    u8(F::FileStorageDay, kFileStorage, "day", 12),
    u8(F::FileStorageHour, kFileStorage, "hour", 13),
    u8(F::FileStorageMinute, kFileStorage, "minute", 14),

    u8(F::GeneralElevationMask, kGeneralControls, "elevation mask", 2),
    u8(F::GeneralMeasurementRate, kGeneralControls, "measurement rate", 3, t(T::MeasurementRate)),
    u8(F::GeneralPdopMask, kGeneralControls, "PDOP mask", 4),
    u8(F::GeneralFrequencySource, kGeneralControls, "frequency source", 5, t(T::FrequencySource)),
    u8(F::GeneralPositionSource, kGeneralControls, "position source", 6, t(T::PositionSource)),
    u8(F::GeneralRtkMode, kGeneralControls, "RTK mode", 7, t(T::RtkMode)),
    u8(F::GeneralPositionType, kGeneralControls, "position type", 8, t(T::PositionType)),
    // Its words depend on the device type: GpsL2TrackingType or TrackingType.
    u8(F::GeneralTrackingType, kGeneralControls, "tracking type", 9),
    u8(F::GeneralL2csSignalType, kGeneralControls, "GPS L2CS signal type", 10, t(T::L2csSignalType)),
    u8(F::GeneralL5Tracking, kGeneralControls, "GPS L5 tracking", 11, t(T::L5Tracking)),
    u8(F::GeneralL5SignalType, kGeneralControls, "GPS L5 signal type", 12, t(T::L5SignalType)),
    u8(F::GeneralL1TrackingType, kGeneralControls, "GPS L1 tracking type", 13, t(T::L1TrackingType)),
    u8(F::GeneralGlonassL1TrackingType, kGeneralControls, "GLONASS L1 tracking type", 14,
       t(T::GlonassL1TrackingType)),
    u8(F::GeneralGlonassL2TrackingType, kGeneralControls, "GLONASS L2 tracking type", 15,
       t(T::GlonassL2TrackingType)),
    num(F::GeneralFirstFloat, kGeneralControls, "first floating-point value", 16, K::F32),
    num(F::GeneralSecondFloat, kGeneralControls, "second floating-point value", 20, K::F32),

    u8(F::SerialPortPort, kSerialPort, "port", 2),
    u8(F::SerialPortBaudRate, kSerialPort, "baud rate", 3, t(T::BaudRate)),
    u8(F::SerialPortParity, kSerialPort, "parity", 4, t(T::Parity)),
    u8(F::SerialPortFlowControl, kSerialPort, "flow control", 5, t(T::FlowControl)),
    u8(F::SerialPortChannel, kSerialPort, "channel", 6, t(T::Channel)),

    u8(F::ReferenceKind, kReferenceNode, "kind", 2),
    u8(F::ReferenceInstance, kReferenceNode, "instance", 3),
    bytes(F::ReferenceName, kReferenceNode, "name", 4, 8),
    num(F::ReferenceLatitude, kReferenceNode, "latitude", 12, K::F64),
    num(F::ReferenceLongitude, kReferenceNode, "longitude", 20, K::F64),
    num(F::ReferenceHeight, kReferenceNode, "height", 28, K::F64),
    num(F::ReferenceRtcmStationId, kReferenceNode, "RTCM station ID", 36, K::U16),
    u8(F::ReferenceCmrStationId, kReferenceNode, "CMR station ID", 38),

    u8(F::AlarmPdopMask, kOperationalAlarms, "PDOP exceeding mask alarm", 2, t(T::OnOff)),
    u8(F::AlarmKinematicLoss, kOperationalAlarms, "kinematic continuity loss alarm", 3, t(T::OnOff)),

    bytes(F::LoggingFileName, kDataLogging, "logging file name", 2, 8),
    u8(F::LoggingMeasurementRate, kDataLogging, "measurement logging rate", 10, t(T::LoggingRate)),
    u8(F::LoggingPositionRate, kDataLogging, "position logging rate", 11, t(T::LoggingRate)),
    u8(F::LoggingAutomatic, kDataLogging, "automatic data logging", 12),
    u8(F::LoggingAutomaticDeletion, kDataLogging, "automatic deletion", 13),
    u8(F::LoggingSecondMeasurementRate, kDataLogging, "second measurement logging rate", 14,
       t(T::LoggingRate)),
    u8(F::LoggingSecondPositionRate, kDataLogging, "second position logging rate", 15, t(T::LoggingRate)),
    u8(F::LoggingFastStatic4, kDataLogging, "fast static time, 4 satellites", 16),
    u8(F::LoggingFastStatic5, kDataLogging, "fast static time, 5 satellites", 17),
    u8(F::LoggingFastStatic6, kDataLogging, "fast static time, 6 or more satellites", 18),

    states(F::SvEnableState, kSvEnable, "satellite state", 2, 56, t(T::SvState)),
    states(F::GlonassSvEnableState, kGlonassSvEnable, "GLONASS satellite state", 2, 24, t(T::SvState)),

    u8(F::OutputMessageType, kOutputMessage, "message type", 2, t(T::MessageType)),
    u8(F::OutputMessagePort, kOutputMessage, "port", 3),
    u8(F::OutputMessageFrequency, kOutputMessage, "frequency", 4, t(T::OutputRate)),
    u8(F::OutputMessageOffset, kOutputMessage, "offset", 5),
    u8(F::OutputMessageOption, kOutputMessage, "option byte", 6),
    // Big-endian in host form as well: the record set leaves it alone.
    num(F::OutputMessageBandwidth, kOutputMessage, "bandwidth limit", 8, K::U16, false),

    num(F::AntennaHeight, kAntenna, "antenna height", 2, K::F64),
    num(F::AntennaType, kAntenna, "antenna type", 10, K::U16),
    u8(F::AntennaGroup, kAntenna, "antenna group", 12),
    u8(F::AntennaMeasurementMethod, kAntenna, "measurement method", 13, t(T::AntennaMeasurementMethod)),

    u8(F::DeviceControlDevice, kDeviceControl, "device", 2, t(T::DeviceName)),
    u8(F::DeviceControlState, kDeviceControl, "device state", 3),
    u8(F::DeviceControlEdge, kDeviceControl, "triggering edge or slope", 4, t(T::Edge)),
    device(F::RadioPort, "radio port", 3, 6),
    device(F::RadioEnabled, "radio enabled", 4, 6),
    device(F::RadioMode, "radio mode", 5, 6, t(T::RadioMode)),
    device(F::RadioTransmitChannel, "transmit channel", 6, 6),
    device(F::RadioReceiveChannel, "receive channel", 7, 6),
    device(F::RadioLocalAddress, "local address", 8, 6),
    device(F::RadioDestinationAddress, "destination address", 9, 6),
    device(F::RadioRepeater, "repeater", 10, 6),
    device(F::RadioTdmPeriod, "TDM period", 11, 6),
    {F::RadioTdmSlot, kDeviceControl, "TDM slot", 12, 2, 1, K::I16, true, 2, 6, -1},
    device(F::RadioTdm, "time division multiplexing", 14, 6, t(T::EnabledDisabled)),
    device(F::CanPort, "CAN port", 3, 7, t(T::CanPort)),
    device(F::CanBusSpeed, "bus speed", 4, 7, t(T::CanBusSpeed)),
    device(F::CanLocalAddress, "J1939 local address", 5, 7),
    device(F::CanFunctionInstance, "function instance", 6, 7),
    device(F::CanEcuInstance, "ECU instance", 7, 7),
    device(F::CanDelayVersion, "CAN delay layout version", 3, 10),
    device(F::CanDelayPort, "CAN delay port", 4, 10),
    device(F::CanDelayMilliseconds, "delay between packets", 5, 10),
    states(F::DeviceControlSettings, kDeviceControl, "device settings", 3, 12, -1),

    u8(F::StaticKinematicStartMode, kStaticKinematic, "start mode", 2, t(T::StartMode)),

    u8(F::TimedEnabled, kTimedActivation, "enabled", 2, t(T::YesNo)),
    u8(F::TimedYear, kTimedActivation, "year", 3),
    u8(F::TimedMonth, kTimedActivation, "month", 4),
    u8(F::TimedDay, kTimedActivation, "day", 5),
    u8(F::TimedHour, kTimedActivation, "hour", 6),
    u8(F::TimedMinute, kTimedActivation, "minute", 7),
    u8(F::TimedSecond, kTimedActivation, "second", 8),
    u8(F::TimedRepeatInterval, kTimedActivation, "repeat interval", 9),

    num(F::RtcmSeparationRange, kRtcmInput, "DGPS/RTK separation range", 2, K::I32),
    num(F::RtcmStationId, kRtcmInput, "station ID", 6, K::I16),

    u8(F::ChannelGps, kChannelControl, "GPS channels", 2),
    u8(F::ChannelGlonass, kChannelControl, "GLONASS channels", 3),

    u8(F::WaasMode, kWaas, "WAAS mode", 2, t(T::WaasMode)),
    u8(F::WaasUseRange, kWaas, "use WAAS range for position", 3, t(T::WaasOnOff)),
    u8(F::WaasRemapMessage0, kWaas, "remap message 0 to message 2", 4, t(T::WaasOnOff)),
    u8(F::WaasMaxSatellites, kWaas, "maximum number of WAAS satellites", 5),
    u8(F::WaasNoEphemeris, kWaas, "allow WAAS position without ephemeris corrections", 6, t(T::WaasOnOff)),
    states(F::WaasSatelliteState, kWaas, "WAAS satellite state", 7, 19, t(T::WaasSatelliteState)),

    u8(F::TestModeUnits, kTestMode, "units", 2, t(T::TestUnits)),
    u8(F::TestModeEnabled, kTestMode, "test mode enabled", 3, t(T::YesNo)),

    u8(F::ShutdownEnabled, kShutdown, "shutdown enabled", 2, t(T::YesNo)),

    u8(F::CmrStationId, kCmrInput, "station ID", 2),

    num(F::HeadingAdjustment, kNmeaHeadingAdjustment, "heading adjustment", 2, K::F32),
    u8(F::HeadingMinimumSolution, kNmeaHeadingAdjustment, "minimum required solution", 6,
       t(T::MinimumSolution)),

    u8(F::NetworkType, kRtkNetwork, "network type", 2, t(T::NetworkType)),
    u8(F::NetworkRadioPort, kRtkNetwork, "radio port", 3, t(T::NetworkRadioPort)),

    u8(F::ModelStation, kCustomAntennaModel, "station", 2),
    u8(F::ModelFlags, kCustomAntennaModel, "model flags", 3),
    u8(F::ModelUse, kCustomAntennaModel, "model use", 4),
    bytes(F::ModelRinexName, kCustomAntennaModel, "RINEX antenna name", 5, 24),
    num(F::ModelReferenceOffset, kCustomAntennaModel, "reference point offset", 29, K::I16),
    num(F::ModelAntennaId, kCustomAntennaModel, "antenna identifier", 31, K::U16),
    bytes(F::ModelFurtherData, kCustomAntennaModel, "further model data", 33, 32, K::Bytes),
    num(F::ModelL1Block, kCustomAntennaModel, "L1 block", 65, K::I16, true, 22),
    num(F::ModelL2Block, kCustomAntennaModel, "L2 block", 109, K::I16, true, 22),
    num(F::ModelThirdBlock, kCustomAntennaModel, "third block", 153, K::I16, true, 22),

    u8(F::ReceiverDisplayMode, kReceiverMode, "display mode", 2, t(T::DisplayMode)),
    u8(F::ReceiverAutobase, kReceiverMode, "autobase", 3),

    num(F::PositionCutoffLength, kPositionMode, "cutoff length", 2, K::I16),
    u8(F::PositionForceDual, kPositionMode, "force dual frequency", 4, t(T::YesNo)),
    u8(F::PositionShortSolution, kPositionMode, "short-baseline solution type", 5, t(T::SolutionType)),
    u8(F::PositionLongSolution, kPositionMode, "long-baseline solution type", 6, t(T::SolutionType)),
};

// field() uses the id as an index without searching, so a row out of place would make a field read
// another field's bytes. This check turns such a slip into a compile error.
constexpr bool fieldsInIdOrder()
{
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (static_cast<std::size_t>(kFields[i].id) != i)
            return false;
    // The loop proves the order of the rows that exist; this proves that none is missing at the
    // end.
    return std::size(kFields) == static_cast<std::size_t>(FieldId::Count);
}
static_assert(fieldsInIdOrder(), "kFields must list every FieldId once, in order");

// --- Records -----------------------------------------------------------------------------------

constexpr std::uint8_t kFileControlDefaults[] = {3, 0, 1, 0};
// Byte 0 stays 0 here because defaults() writes the type code there. The length byte 13 counts
// what follows the two header bytes: 8 for the name and 5 for the date and time, which makes 15
// bytes in the image.
constexpr std::uint8_t kFileStorageDefaults[] = {0, 13, 'u', 'n', 't', 'i', 't', 'l', 'e', 'd', 0, 0, 0, 0, 0};
// Both floating-point values default to 0.3f, here in file byte order.
constexpr std::uint8_t kGeneralControlsDefaults[] = {
    1, 21, 13, 1, 7, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 1, 0x3E, 0x99, 0x99, 0x9A, 0x3E, 0x99, 0x99, 0x9A};
// Bytes 16 to 18 are the fast static times 20, 15 and 8. For device type 2 the rules in
// kPageDefaults replace them with 30, 25 and 20.
constexpr std::uint8_t kDataLoggingDefaults[] = {
    5, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 20, 15, 8, 0};
// The last byte, 255, is the measurement method that reads "True vertical height". Height, antenna
// type and group start at 0, and a page default may still replace the type.
constexpr std::uint8_t kAntennaDefaults[] = {8, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255};
// Without model values, for the rover, this model.
constexpr auto kCustomAntennaModelDefaults = [] {
    // The array is zeroed first, so what is not set below, the names and the three blocks
    // included, starts as zero.
    std::array<std::uint8_t, 197> image{};
    image[0] = 35;
    // Set here because the row in kRecords gives this type a length byte of 0, and defaults() then
    // leaves byte 1 as it is. 195 is the image size of 197 without the type and length bytes.
    image[1] = 195;
    image[2] = 1;
    return image;
}();

// Stands for an image that starts as zeros: defaults() neither copies nor converts anything for
// it, then adds the header and the page defaults.
constexpr std::span<const std::uint8_t> kNone{};

// Page defaults that differ from the reader's, some by device type; a default fills every element
// of its field.
struct PageDefault {
    // The rule also belongs to the record type of this field; defaults() finds it through field(),
    // so the row does not repeat the type.
    FieldId field;
    int value;
    // A plain function pointer, so a lambda used in the table must not capture anything.
    bool (*applies)(int deviceType);
    // When set, it wins over both value and valueFor, and the field has to be a text or byte run,
    // or setText refuses it.
    const char* text = nullptr;                 // for a text field, instead of value
    // When set, it wins over value, which the rows that use it leave at 0.
    int (*valueFor)(int deviceType) = nullptr;  // a value by device type, instead of value
};

constexpr bool always(int /*deviceType*/) { return true; }
// Pairs with ownAntenna: a rule that takes its value from there applies only when this holds. For
// a device without an antenna of its own, the antenna type keeps the 0 it has from the reader
// defaults.
bool hasOwnAntenna(int device) { return ownAntennaType(static_cast<DeviceType>(device)).has_value(); }
// The fallback of 0 is not reached through the rules below, since hasOwnAntenna has already said
// that there is a value.
int ownAntenna(int device) { return ownAntennaType(static_cast<DeviceType>(device)).value_or(0); }

// Numbers are given in host form, because defaults() applies these rules after the byte order has
// been converted. A rule that does not apply leaves the byte alone: for device type 3 the baud
// rate stays at 0 from the zeroed image, which reads 9600. A new rule for a field already listed
// would override the earlier one if both apply, since the rules run from top to bottom.
constexpr PageDefault kPageDefaults[] = {
    // 38400 baud, but 9600 on device types 1 to 5.
    {FieldId::SerialPortBaudRate, 5, [](int device) { return device < 1 || device > 5; }},
    {FieldId::LoggingFastStatic4, 30, [](int device) { return device == 2; }},
    {FieldId::LoggingFastStatic5, 25, [](int device) { return device == 2; }},
    {FieldId::LoggingFastStatic6, 20, [](int device) { return device == 2; }},
    // The Output page's NMEA Heading Adjustment record asks for an RTK fixed solution.
    {FieldId::HeadingMinimumSolution, 4, [](int) { return true; }},
    {FieldId::ReferenceName, 0, always, "CREF0001"},
    // Receivers with an antenna of their own name it (the antenna pages unlock it for internal use).
    {FieldId::AntennaType, 0, hasOwnAntenna, nullptr, ownAntenna},
    {FieldId::ModelAntennaId, 0, hasOwnAntenna, nullptr, ownAntenna},
    {FieldId::TimedEnabled, 1, always},
    {FieldId::RtcmSeparationRange, 10000, always},
    {FieldId::RtcmStationId, -1, always},
    {FieldId::WaasMaxSatellites, 1, always},
    {FieldId::WaasSatelliteState, 1, always},
    {FieldId::ShutdownEnabled, 1, always},
    {FieldId::CmrStationId, 255, always},
    {FieldId::NetworkType, 255, always},
    {FieldId::PositionCutoffLength, 5000, always},
    {FieldId::PositionShortSolution, 1, always},
};

// In the order the container writes them.
constexpr RecordInfo kRecords[] = {
    {kFileControl, "File Control record", 0, 4, 4, 1, true, kFileControlDefaults},
    {kFileStorage, "File Storage record", 13, 15, 15, 1, true, kFileStorageDefaults},
    {kGeneralControls, "General Controls record", 21, 24, 23, 1, true, kGeneralControlsDefaults},
    {kSerialPort, "Serial Port record", 6, 8, 8, 4, true, kNone},
    // Held as a 4-byte base plus a 35-byte extension (bytes 4 to 38) for kind 0.
    {kReferenceNode, "Reference Node record", 37, 39, 39, 32, true, kNone},
    {kOperationalAlarms, "Operational Alarms record", 2, 4, 4, 1, true, kNone},
    {kDataLogging, "Data Logging record", 18, 20, 20, 1, true, kDataLoggingDefaults},
    {kSvEnable, "SV Enable record", 56, 58, 58, 1, true, kNone},
    {kGlonassSvEnable, "GLONASS SV Enable record", 24, 26, 26, 1, true, kNone},
    {kOutputMessage, "Output Message record", 8, 10, 10, 40, true, kNone},
    {kAntenna, "Antenna record", 12, 14, 14, 1, true, kAntennaDefaults},
    {kDeviceControl, "Device Control record", 13, 15, 15, 10, true, kNone},
    {kStaticKinematic, "Static/Kinematic record", 1, 3, 3, 1, true, kNone},
    {kCoordinateSystem, "Coordinate System record", 0, 0, 0, 1, false, kNone},
    {kOriginalCoordinateSystem, "Original Coordinate System record", 0, 0, 0, 1, false, kNone},
    {kTimedActivation, "Timed Activation record", 8, 10, 10, 1, true, kNone},
    {kShutdown, "Shutdown record", 2, 4, 4, 1, true, kNone},
    {kRtkNetwork, "RTK Network record", 7, 9, 9, 1, true, kNone},
    // A short RTCM Input record keeps the slot's earlier bytes behind its end.
    {kRtcmInput, "RTCM Input record", 6, 8, 8, 1, false, kNone},
    {kChannelControl, "Channel Control record", 2, 4, 4, 1, true, kNone},
    {kWaas, "WAAS record", 24, 26, 26, 1, true, kNone},
    {kCmrInput, "CMR Input record", 3, 5, 5, 1, true, kNone},
    {kNmeaHeadingAdjustment, "NMEA Heading Adjustment record", 5, 7, 7, 1, true, kNone},
    {kCustomAntennaModel, "Custom Antenna Model record", 0, 197, 197, 10, true, kCustomAntennaModelDefaults},
    {kReceiverMode, "Receiver Mode record", 10, 12, 12, 1, true, kNone},
    {kTestMode, "Test Mode record", 2, 4, 4, 1, true, kNone},
    {kPositionMode, "Position Mode record", 6, 8, 8, 1, true, kNone},
};

// defaults() copies the reader defaults into a buffer of imageSize bytes without a check of its
// own. A longer list would run past that buffer and a shorter one would leave the tail at zero.
// Empty defaults are allowed and mean a zeroed image.
constexpr bool defaultsFitImages()
{
    for (const RecordInfo& r : kRecords)
        if (!r.readerDefaults.empty() && r.readerDefaults.size() != r.imageSize)
            return false;
    return true;
}
static_assert(defaultsFitImages(), "reader defaults must be whole images");

// Turns the table, which is in the order of writing, into one that is looked up by type code. A
// code without a row keeps a null pointer, and if two rows had the same type, the later one would
// win.
constexpr std::array<const RecordInfo*, 256> makeRecordIndex()
{
    // 256 slots, one for each value that a one-byte type code can take, so a type read from a file
    // can serve as an index without a range check.
    std::array<const RecordInfo*, 256> index{};
    for (const RecordInfo& r : kRecords)
        index[r.type] = &r;
    return index;
}
constexpr std::array<const RecordInfo*, 256> kRecordIndex = makeRecordIndex();

// firstByte is the record offset of image[0], for callers that hold just a part of a record. If
// the byte with the condition lies outside that part, the answer is false.
bool conditionHolds(const FieldInfo& field, std::span<const std::uint8_t> image, int firstByte)
{
    if (field.conditionOffset < 0)
        return true;
    // For the TDM slot the condition is byte 2 equal to 6. With a whole record this looks at
    // image[2]; with a part that starts at byte 4 the position is -2, and the field counts as not
    // present.
    int at = field.conditionOffset - firstByte;
    return at >= 0 && at < static_cast<int>(image.size()) && image[static_cast<std::size_t>(at)] == field.conditionValue;
}

// Byte position of one element in the image, or -1 when it does not fit.
int elementAt(const FieldInfo& field, std::size_t imageSize, int element)
{
    // The bound is the field's own count, so an index past the last element cannot reach into the
    // next field.
    if (element < 0 || element >= field.count)
        return -1;
    // Element 21 of the L1 block starts at 65 + 21 * 2 = 107 and ends before 109, where the L2
    // block begins.
    int at = field.offset + element * field.width;
    // An element that is cut off by the end of the image counts as missing, so the callers do not
    // read or write half a number.
    return at + field.width <= static_cast<int>(imageSize) ? at : -1;
}

// Reads a multi-byte value from the image in host form: native order when the record set
// converts it, big-endian otherwise.
template <typename Value>
Value load(const std::uint8_t* at, bool converted)
{
    // Copied through a byte array because a field can start at an odd address, such as the antenna
    // identifier at byte 31, where a direct read through a Value pointer would not be allowed.
    std::array<std::uint8_t, sizeof(Value)> raw{};
    std::memcpy(raw.data(), at, sizeof(Value));
    // A field that is not converted still has its file order. On a little-endian host the
    // bandwidth bytes 01 2C are turned to 2C 01 and read as 300; on a big-endian host nothing
    // needs turning.
    if (!converted && std::endian::native == std::endian::little)
        std::reverse(raw.begin(), raw.end());
    return std::bit_cast<Value>(raw);
}

// The mirror of load: with the same converted flag, what is stored here reads back unchanged. A
// different flag would swap the bytes.
template <typename Value>
void store(std::uint8_t* at, Value value, bool converted)
{
    auto raw = std::bit_cast<std::array<std::uint8_t, sizeof(Value)>>(value);
    if (!converted && std::endian::native == std::endian::little)
        std::reverse(raw.begin(), raw.end());
    std::memcpy(at, raw.data(), sizeof(Value));
}

std::string format(const char* pattern, int value)
{
    // The pattern is handed to snprintf only when it has a %d; a fixed text such as "Off" goes
    // back as it is. Patterns may hold that one conversion and no other, since a single int is
    // passed.
    if (std::strstr(pattern, "%d") == nullptr)
        return pattern;
    // Leaves room for 127 characters; snprintf cuts off a longer result and still ends it with a
    // zero.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

bool inDeviceSet(int deviceType, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), deviceType) != set.end();
}

} // namespace

std::span<const RecordInfo> RecordCatalog::records() { return kRecords; }

// Null for a type that has no row, so callers have to test the result before using it.
const RecordInfo* RecordCatalog::record(RecordType type) { return kRecordIndex[type]; }

// File Control has a row in the table but answers false here. Its image holds four plain bytes
// without the type and length in front that the other records carry.
bool RecordCatalog::isKnownInFile(RecordType type)
{
    return type != kFileControl && kRecordIndex[type] != nullptr;
}

// There is no range check: the id has to be a real field, not FieldId::Count. The compile-time
// check on kFields makes the index and the id agree.
const FieldInfo& RecordCatalog::field(FieldId id) { return kFields[static_cast<std::size_t>(id)]; }

RecordHeader RecordCatalog::header(std::span<const std::uint8_t> record)
{
    RecordHeader result;
    // Input of fewer than two bytes is accepted. What is missing keeps the value that a new
    // RecordHeader starts with, so a single byte still gives its type.
    if (!record.empty())
        result.type = record.front();
    if (record.size() >= 2)
        result.length = record[1];
    return result;
}

// Walks the whole field table on every call and returns pointers into it, which stay valid for the
// life of the program. An unknown type gives an empty list.
std::vector<const FieldInfo*> RecordCatalog::fields(RecordType type)
{
    std::vector<const FieldInfo*> result;
    for (const FieldInfo& f : kFields)
        if (f.type == type)
            result.push_back(&f);
    // Sorted because the table is in FieldId order, which is not offset order for Device Control.
    // The sort is stable, so fields that share a byte keep their table order: at byte 3 the device
    // state comes before the radio port, the CAN port and the CAN delay version.
    std::stable_sort(result.begin(), result.end(),
                     [](const FieldInfo* a, const FieldInfo* b) { return a->offset < b->offset; });
    return result;
}

// Works in place and in both directions, since reversing bytes twice restores them. The same call
// therefore serves after reading and before writing, but a second call by mistake puts the image
// back into file order.
void RecordCatalog::convertByteOrder(RecordType type, std::span<std::uint8_t> image, int firstByte)
{
    // On a big-endian host the file order is already the host order.
    if constexpr (std::endian::native == std::endian::big)
        return;
    for (const FieldInfo& f : kFields) {
        // The condition matters because bytes 12 and 13 of a Device Control record form a number
        // only for device 6; for another device they have to stay as they are. The condition byte
        // itself is a single byte and is not swapped, so the answer is the same in both
        // directions.
        if (f.type != type || !f.converted || !conditionHolds(f, image, firstByte))
            continue;
        for (int e = 0; e < f.count; ++e) {
            // Subtracting firstByte maps a record offset to a position in the part at hand. With
            // the Reference Node part that starts at byte 4, the latitude at offset 12 is found at
            // position 8.
            int at = f.offset + e * f.width - firstByte;
            // Skips an element that is not wholly inside the image and goes on with the next. When
            // the image starts in the middle of a field, the first element may be missing and
            // later ones present.
            if (at < 0 || at + f.width > static_cast<int>(image.size()))
                continue;
            // On a little-endian host the file bytes 3E 99 99 9A become 9A 99 99 3E, which a float
            // reads as 0.3.
            std::reverse(image.begin() + at, image.begin() + at + f.width);
        }
    }
}

// Reads one element as a whole number whatever the kind of its field. The image is expected in
// host form, that is, after convertByteOrder.
std::int64_t RecordCatalog::integer(FieldId id, std::span<const std::uint8_t> image, int element)
{
    const FieldInfo& f = field(id);
    int at = elementAt(f, image.size(), element);
    // A missing element gives 0, which the caller cannot tell from a stored 0. It has to check the
    // image size itself if the difference matters.
    if (at < 0)
        return 0;
    const std::uint8_t* p = image.data() + at;
    switch (f.kind) {
    case K::U8:
    case K::Bytes:
    // For text and byte runs this is the first byte of the run, since the run is one element.
    case K::Text: return *p;
    case K::U16: return load<std::uint16_t>(p, f.converted);
    // The sign is kept: the bytes FF FF give -1 here but 65535 for a U16 field.
    case K::I16: return load<std::int16_t>(p, f.converted);
    case K::I32: return load<std::int32_t>(p, f.converted);
    // The fraction is cut off, so 0.3 gives 0. real() returns the full value.
    case K::F32: return static_cast<std::int64_t>(load<float>(p, f.converted));
    case K::F64: return static_cast<std::int64_t>(load<double>(p, f.converted));
    }
    return 0;
}

// Takes fewer kinds than integer(): text, byte runs and floating-point fields can be read as a
// number there but are refused here. On false the image has not been touched.
bool RecordCatalog::setInteger(FieldId id, std::span<std::uint8_t> image, std::int64_t value, int element)
{
    const FieldInfo& f = field(id);
    int at = elementAt(f, image.size(), element);
    if (at < 0)
        return false;
    std::uint8_t* p = image.data() + at;
    switch (f.kind) {
    // Keeps the low 8 bits and reports success even when the value does not fit: 256 is stored as
    // 0 and -1 as 255. The range has to be checked by the caller.
    case K::U8: *p = static_cast<std::uint8_t>(value); return true;
    case K::U16: store(p, static_cast<std::uint16_t>(value), f.converted); return true;
    // The default of -1 for the RTCM station ID ends up as FF FF.
    case K::I16: store(p, static_cast<std::int16_t>(value), f.converted); return true;
    case K::I32: store(p, static_cast<std::int32_t>(value), f.converted); return true;
    default: return false;
    }
}

double RecordCatalog::real(FieldId id, std::span<const std::uint8_t> image)
{
    const FieldInfo& f = field(id);
    int at = elementAt(f, image.size(), 0);
    // 0.0 also stands for a field that does not fit in the image, so a missing value looks like a
    // stored zero.
    if (at < 0)
        return 0.0;
    if (f.kind == K::F32)
        return load<float>(image.data() + at, f.converted);
    if (f.kind == K::F64)
        return load<double>(image.data() + at, f.converted);
    // The whole-number kinds are at most 32 bits wide, so the step through integer() to double
    // loses nothing.
    return static_cast<double>(integer(id, image));
}

// Floating-point fields only. A whole-number field returns false with the image unchanged,
// although real() can read it; setInteger is the way to write it.
bool RecordCatalog::setReal(FieldId id, std::span<std::uint8_t> image, double value)
{
    const FieldInfo& f = field(id);
    int at = elementAt(f, image.size(), 0);
    if (at < 0)
        return false;
    if (f.kind == K::F32) {
        // An F32 field holds less precision than the double passed in, so reading it back may give
        // a slightly different number.
        store(image.data() + at, static_cast<float>(value), f.converted);
        return true;
    }
    if (f.kind == K::F64) {
        store(image.data() + at, value, f.converted);
        return true;
    }
    return false;
}

// Looks just at offset and width and not at the kind, so it accepts a field that is not marked as
// text.
std::string RecordCatalog::text(FieldId id, std::span<const std::uint8_t> image)
{
    const FieldInfo& f = field(id);
    if (f.offset >= image.size())
        return {};
    // A record cut short still gives the characters that are present, where integer() would give 0
    // for an element that is not complete.
    std::size_t size = std::min<std::size_t>(f.width, image.size() - f.offset);
    const auto* begin = reinterpret_cast<const char*>(image.data() + f.offset);
    // Stops at the first zero byte or at the end of the field. A name that fills its field has no
    // closing zero: "untitled" takes up all 8 bytes of the stored name.
    return std::string(begin, std::find(begin, begin + size, '\0'));
}

bool RecordCatalog::setText(FieldId id, std::span<std::uint8_t> image, std::string_view value)
{
    const FieldInfo& f = field(id);
    // The whole field has to fit in the image even for a short value, because the fill below
    // writes its full width.
    if ((f.kind != K::Text && f.kind != K::Bytes) || f.offset + f.width > image.size())
        return false;
    std::uint8_t* begin = image.data() + f.offset;
    // Clearing first removes the rest of a longer earlier text, so the field holds nothing but the
    // new value and zeros.
    std::fill(begin, begin + f.width, std::uint8_t{0});
    // A value longer than the field is cut without notice, and one of exactly the field's width
    // leaves no closing zero. text() can read both.
    std::memcpy(begin, value.data(), std::min<std::size_t>(value.size(), f.width));
    return true;
}

// Differs from setText in what it leaves behind: just one zero is written after the value, and the
// bytes beyond it keep their old content. Writing "AB" over "untitled" gives A, B, zero, and then
// the old "itled", while text() reads "AB". Use setText where the whole field has to be clean of
// older text.
bool RecordCatalog::setTypedText(FieldId id, std::span<std::uint8_t> image, std::string_view value)
{
    const FieldInfo& f = field(id);
    if ((f.kind != K::Text && f.kind != K::Bytes) || f.offset + f.width > image.size())
        return false;
    const std::size_t size = std::min<std::size_t>(value.size(), f.width);
    std::uint8_t* begin = image.data() + f.offset;
    std::memcpy(begin, value.data(), size);
    // Without this test a value that fills the field would put its zero into the first byte of the
    // next field.
    if (size < f.width)
        begin[size] = 0;
    return true;
}

const ValueTexts& RecordCatalog::texts(TextTable table) { return kTextTables[static_cast<std::size_t>(table)]; }

// Looks for the code in the list and then turns to the fallback. A measurement rate of 0 gives
// "1", and message type 99 gives "Unknown (Type 99)". A table without a fallback gives an empty
// string for an unknown code.
std::string RecordCatalog::valueText(TextTable table, int value)
{
    const ValueTexts& words = texts(table);
    for (const ValueText& entry : words.codes)
        if (entry.code == value)
            return entry.text;
    return words.other != nullptr ? format(words.other, value) : std::string();
}

std::string RecordCatalog::valueText(FieldId id, std::span<const std::uint8_t> image, int element)
{
    const FieldInfo& f = field(id);
    // Also true of the general tracking type, whose row has no table because the words depend on
    // the device. The caller has to pick the table for it and use the other overload.
    if (f.texts < 0)
        return {};
    // An element outside the image reads as 0 through integer(), so the result is then the text
    // for code 0 and not an empty string.
    return valueText(static_cast<TextTable>(f.texts), static_cast<int>(integer(id, image, element)));
}

std::vector<std::string> RecordCatalog::bitTexts(TextTable table, int value)
{
    std::vector<std::string> result;
    // The limit of 31 keeps the shift within the positive range of an int. The fallback text of
    // the table is not used, so a value with no known bit set gives an empty list, and unknown
    // bits are passed over.
    for (const ValueText& entry : texts(table).codes)
        if (entry.code >= 0 && entry.code < 31 && (value & (1 << entry.code)) != 0)
            result.emplace_back(entry.text);
    return result;
}

std::span<const ValueText> RecordCatalog::choices(ChoiceTable table)
{
    return kChoiceTables[static_cast<std::size_t>(table)];
}

// Builds the image in layers: zeros, reader defaults, header, page defaults. Later layers
// overwrite earlier ones, so the order matters. Numbers in the result are in host form.
std::vector<std::uint8_t> RecordCatalog::defaults(RecordType type, int deviceType)
{
    const RecordInfo* info = record(type);
    // The two coordinate system records have an image size of 0 and give an empty result, as does
    // an unknown type. The early return also guards the write to image[0] below.
    if (info == nullptr || info->imageSize == 0)
        return {};
    std::vector<std::uint8_t> image(info->imageSize, 0);
    if (!info->readerDefaults.empty()) {
        std::copy(info->readerDefaults.begin(), info->readerDefaults.end(), image.begin());
        // Has to come before the page defaults: the reader defaults are in file order, while
        // setInteger writes converted fields in host order. Converting later would turn the page
        // values the wrong way round.
        convertByteOrder(type, image);
    }
    if (type == kFileControl) {
        // File Control has no header; its byte 1 is the device type. For device type 10 the result
        // is 3, 10, 1, 0.
        setInteger(FieldId::FileControlDeviceType, image, deviceType);
    } else {
        image[0] = type;
        // A record of varying length takes its length from its defaults.
        if (info->lengthByte != 0)
            image[1] = info->lengthByte;
    }
    // For Data Logging on device type 2, three rules match and set bytes 16 to 18 to 30, 25 and
    // 20. On another device type none of them applies, and the 20, 15 and 8 of the reader defaults
    // remain.
    for (const PageDefault& rule : kPageDefaults)
        if (field(rule.field).type == type && rule.applies(deviceType)) {
            if (rule.text != nullptr)
                setText(rule.field, image, rule.text);
            else
                for (int element = 0; element < field(rule.field).count; ++element)
                    setInteger(rule.field, image, rule.valueFor != nullptr ? rule.valueFor(deviceType) : rule.value,
                               element);
        }
    return image;
}

FileControlImage RecordCatalog::fileControlDefaults()
{
    return defaultImage<FileControlImage>(kFileControl);
}

FileStorageImage RecordCatalog::makeFileStorage(const LocalDateTime& when, std::string_view name)
{
    FileStorageImage image{};
    image[0] = kFileStorage;
    // The pointer needs no test because File Storage has a row in kRecords. The length is taken
    // from that row, so the two cannot drift apart.
    image[1] = record(kFileStorage)->lengthByte;
    // A name of more than 8 bytes is cut, and a shorter one is followed by zeros.
    setText(FieldId::FileStorageName, image, name);
    stampFileStorage(image, when);
    return image;
}

// Changes the date and time fields and leaves the header and the name alone, so it can be used on
// an existing record. The results of setInteger are ignored: in an image that is too short, the
// fields that do not fit are left out without notice.
void RecordCatalog::stampFileStorage(std::span<std::uint8_t> image, const LocalDateTime& when)
{
    // The year is stored as one byte counted from 1900, so 2024 becomes 124. The clamp holds years
    // before 1900 at 0 and years after 2155 at 255; without it the cast to a byte would wrap 2156
    // round to 0, which means 1900.
    setInteger(FieldId::FileStorageYear, image, std::clamp(when.year - 1900, 0, 255));
    setInteger(FieldId::FileStorageMonth, image, when.month);
    setInteger(FieldId::FileStorageDay, image, when.day);
    setInteger(FieldId::FileStorageHour, image, when.hour);
    setInteger(FieldId::FileStorageMinute, image, when.minute);
}

// The time passed in has to be UTC already, since nothing is converted here. The enabled byte and
// the repeat interval are not touched.
void RecordCatalog::stampTimedActivation(std::span<std::uint8_t> image, const LocalDateTime& utc)
{
    // Same one-byte year as in the File Storage record, counted from 1900 and held between 0 and
    // 255.
    setInteger(FieldId::TimedYear, image, std::clamp(utc.year - 1900, 0, 255));
    setInteger(FieldId::TimedMonth, image, utc.month);
    setInteger(FieldId::TimedDay, image, utc.day);
    setInteger(FieldId::TimedHour, image, utc.hour);
    setInteger(FieldId::TimedMinute, image, utc.minute);
    setInteger(FieldId::TimedSecond, image, utc.second);
}

// The port is counted from 0, and the name depends on the message type as well, because on some
// devices the same number means a serial port for one message and a CAN port for another.
std::string RecordCatalog::portName(int deviceType, int messageType, int port)
{
    const bool can = messageType == messagetype::kCan;
    // Tested first, so a device with lettered ports does not reach the rules below.
    if (portsNamedByLetter(deviceType)) {
        switch (port) {
        case 0: return "Port A-1";
        // Number 1 is CAN-A for CAN and Controls messages and Port B-1 for the rest. Numbers 4 and
        // 5 below name the CAN ports whatever the message.
        case 1: return can || messageType == messagetype::kControls ? "CAN-A" : "Port B-1";
        case 2: return can || messageType == messagetype::kControls ? "CAN-B" : "Port B-2";
        case 4: return "CAN-A";
        case 5: return "CAN-B";
        default: return "Unsupported";
        }
    }
    // On these devices only CAN messages change the meaning of ports 1 and 2; Controls messages do
    // not, unlike in the block above.
    if (inDeviceSet(deviceType, {10, 11, 52})) {
        switch (port) {
        case 0: return "Port 1";
        case 1: return can ? "CAN1" : "Port 2";
        case 2: return can ? "CAN2" : "Unsupported";
        // Ports 4 and 5 are the CAN ports for other messages. A CAN message reaches the same ports
        // as 1 and 2, so 4 gives "[Port 4] Unsupported" for it.
        case 4: return can ? format("[Port %d] Unsupported", 4) : "CAN1";
        case 5: return can ? format("[Port %d] Unsupported", 5) : "CAN2";
        default: return "Unsupported";
        }
    }
    // Comes before the general rule, which would call the same port "Port 4".
    if (port == 3 && hasInternalRadio(deviceType))
        return "Internal Radio";
    // Shown counting from 1, so port 0 is "Port 1". There is no upper limit here: a high number is
    // simply named.
    return format("Port %d", port + 1);
}

std::string RecordCatalog::serialPortName(int deviceType, int port)
{
    // The table lists 0 and 1 and has "B-2" as its fallback, so on these devices a port number
    // other than those two reads "B-2". The names come without the word "Port", unlike those of
    // portName.
    if (portsNamedByLetter(deviceType))
        return valueText(TextTable::SerialPortNameQSeries, port);
    return std::to_string(port + 1);
}

bool RecordCatalog::isNmeaMessage(int messageType)
{
    // Decides by the name in kMessageType: 6 reads "NMEA-GGA" and is true, 2 reads "CMR" and is
    // false. A code without an entry gets the "Unknown" text and so is false too, the list item
    // 254 included.
    return valueText(TextTable::MessageType, messageType).starts_with("NMEA-");
}

} // namespace rigwell
