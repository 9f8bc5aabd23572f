#pragma once

#include <cstdint>

namespace rigwell {

// The one-byte type code of a record. Every code that is not listed below is an unknown record,
// carried as read.
using RecordType = std::uint8_t;

namespace recordtype {

inline constexpr RecordType kFileStorage = 0;
inline constexpr RecordType kGeneralControls = 1;
inline constexpr RecordType kSerialPort = 2;
inline constexpr RecordType kReferenceNode = 3;
inline constexpr RecordType kOperationalAlarms = 4;
inline constexpr RecordType kDataLogging = 5;
inline constexpr RecordType kSvEnable = 6;
inline constexpr RecordType kOutputMessage = 7;
inline constexpr RecordType kAntenna = 8;
inline constexpr RecordType kDeviceControl = 9;
inline constexpr RecordType kStaticKinematic = 10;
inline constexpr RecordType kTimedActivation = 14;
inline constexpr RecordType kCoordinateSystem = 15;         // the coordinate system the receiver uses
inline constexpr RecordType kRtcmInput = 16;
inline constexpr RecordType kChannelControl = 17;
inline constexpr RecordType kWaas = 22;
inline constexpr RecordType kTestMode = 23;
inline constexpr RecordType kShutdown = 24;
inline constexpr RecordType kCmrInput = 25;
inline constexpr RecordType kNmeaHeadingAdjustment = 26;
inline constexpr RecordType kRtkNetwork = 30;
inline constexpr RecordType kCustomAntennaModel = 35;
inline constexpr RecordType kReceiverMode = 38;
inline constexpr RecordType kOriginalCoordinateSystem = 39; // kept beside an adjusted one
inline constexpr RecordType kPositionMode = 40;
inline constexpr RecordType kGlonassSvEnable = 55;

// Internal codes of the record set, never seen as a type byte in a file.
inline constexpr RecordType kFileControl = 58;  // the 4 bytes at the head of every payload
inline constexpr RecordType kRecordCountQuery = 59; // presence query/set of the record count

} // namespace recordtype

} // namespace rigwell
