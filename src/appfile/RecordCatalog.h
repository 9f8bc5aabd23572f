#pragma once

#include "base/LocalDateTime.h"
#include "appfile/RecordImages.h"
#include "receivers/RecordType.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// Every field of every known record, by record; offsets count from the type byte (the File
// Control record, which has no type byte, counts from its first byte).
enum class FieldId : std::uint16_t {
    // File Control (58)
    FileControlVersion, FileControlDeviceType, FileControlStartFlag, FileControlSettingsFlag,
    // File Storage (0)
    FileStorageName, FileStorageYear, FileStorageMonth, FileStorageDay, FileStorageHour, FileStorageMinute,
    // General Controls (1)
    GeneralElevationMask, GeneralMeasurementRate, GeneralPdopMask, GeneralFrequencySource,
    GeneralPositionSource, GeneralRtkMode, GeneralPositionType, GeneralTrackingType,
    GeneralL2csSignalType, GeneralL5Tracking, GeneralL5SignalType, GeneralL1TrackingType,
    GeneralGlonassL1TrackingType, GeneralGlonassL2TrackingType, GeneralFirstFloat, GeneralSecondFloat,
    // Serial Port (2)
    SerialPortPort, SerialPortBaudRate, SerialPortParity, SerialPortFlowControl, SerialPortChannel,
    // Reference Node (3)
    ReferenceKind, ReferenceInstance, ReferenceName, ReferenceLatitude, ReferenceLongitude,
    ReferenceHeight, ReferenceRtcmStationId, ReferenceCmrStationId,
    // Operational Alarms (4)
    AlarmPdopMask, AlarmKinematicLoss,
    // Data Logging (5)
    LoggingFileName, LoggingMeasurementRate, LoggingPositionRate, LoggingAutomatic,
    LoggingAutomaticDeletion, LoggingSecondMeasurementRate, LoggingSecondPositionRate,
    LoggingFastStatic4, LoggingFastStatic5, LoggingFastStatic6,
    // SV Enable (6), GLONASS SV Enable (55): one state per slot (element 0 is slot 1)
    SvEnableState, GlonassSvEnableState,
    // Output Message (7)
    OutputMessageType, OutputMessagePort, OutputMessageFrequency, OutputMessageOffset,
    OutputMessageOption, OutputMessageBandwidth,
    // Antenna (8)
    AntennaHeight, AntennaType, AntennaGroup, AntennaMeasurementMethod,
    // Device Control (9): byte 2 chooses the meaning of bytes 3 to 14
    DeviceControlDevice, DeviceControlState, DeviceControlEdge,
    RadioPort, RadioEnabled, RadioMode, RadioTransmitChannel, RadioReceiveChannel, RadioLocalAddress,
    RadioDestinationAddress, RadioRepeater, RadioTdmPeriod, RadioTdmSlot, RadioTdm,
    CanPort, CanBusSpeed, CanLocalAddress, CanFunctionInstance, CanEcuInstance,
    CanDelayVersion, CanDelayPort, CanDelayMilliseconds, DeviceControlSettings,
    // Static/Kinematic (10)
    StaticKinematicStartMode,
    // Timed Activation (14)
    TimedEnabled, TimedYear, TimedMonth, TimedDay, TimedHour, TimedMinute, TimedSecond, TimedRepeatInterval,
    // RTCM Input (16)
    RtcmSeparationRange, RtcmStationId,
    // Channel Control (17)
    ChannelGps, ChannelGlonass,
    // WAAS (22): satellite states for PRN 120 to 138
    WaasMode, WaasUseRange, WaasRemapMessage0, WaasMaxSatellites, WaasNoEphemeris, WaasSatelliteState,
    // Test Mode (23)
    TestModeUnits, TestModeEnabled,
    // Shutdown (24)
    ShutdownEnabled,
    // CMR Input (25)
    CmrStationId,
    // NMEA Heading Adjustment (26)
    HeadingAdjustment, HeadingMinimumSolution,
    // RTK Network (30)
    NetworkType, NetworkRadioPort,
    // Custom Antenna Model (35): blocks of 22 values, north, east, up, then biases 90 to 0 degrees
    ModelStation, ModelFlags, ModelUse, ModelRinexName, ModelReferenceOffset, ModelAntennaId,
    ModelFurtherData, ModelL1Block, ModelL2Block, ModelThirdBlock,
    // Receiver Mode (38)
    ReceiverDisplayMode, ReceiverAutobase,
    // Position Mode (40)
    PositionCutoffLength, PositionForceDual, PositionShortSolution, PositionLongSolution,
    Count
};

enum class FieldKind : std::uint8_t { U8, U16, I16, I32, F32, F64, Text, Bytes };

// Tables of the words that the report prints for a value.
enum class TextTable : std::uint8_t {
    StartFlag, SettingsFlag,
    MeasurementRate, FrequencySource, PositionSource, RtkMode, PositionType,
    GpsL2TrackingType, TrackingType, L2csSignalType, L5Tracking, L5SignalType, L1TrackingType,
    GlonassL1TrackingType, GlonassL2TrackingType,
    SerialPortNameQSeries, BaudRate, Parity, FlowControl, Channel,
    OnOff, LoggingRate, SvState, StartMode, YesNo, TestUnits,
    MessageType, OutputRate, CmrFormat, RtcmOptionBits, Rt17OptionBits, GsofMessage, CanMessage,
    MinimumSolution, AntennaMeasurementMethod,
    DeviceName, ChargerState, EnabledDisabled, Edge, RadioMode, CanPort, CanBusSpeed,
    NetworkType, NetworkRadioPort, WaasMode, WaasOnOff, WaasSatelliteState,
    DisplayMode, SolutionType,
    Count
};

struct ValueText {
    int code;
    const char* text;
};

// Tables of the items that a page's list offers, in list order, each with its item value. The pages
// word some values otherwise than the report ("Code And Float RTK", "5 Hz"), so both live here.
enum class ChoiceTable : std::uint8_t {
    MeasurementRate, FrequencySource, RtkMode, TrackingType, PositionSource, PositionType,
    GpsL1Tracking, GpsL2Tracking, L2csSignalType, L5SignalType, GlonassL1Tracking, GlonassL2Tracking,
    // Output Message page and its option dialogs (flag tables: the code is the bit number)
    OutputMessageType, OutputFrequency, CmrSubtype, GsofSubtype, NmeaSentence, CanMessageShort,
    CanMessageMasterSlave, RtcmVersion, Rt17Flags, RtcmCorrections, MinimumSolution,
    // Device Control page and its dialogs
    Device, PowerState, DeviceState, Edge, CanDelayPort, CanDevicePort, CanBusSpeed, RadioRepeater,
    SerialPort, SerialPortQSeries, BaudRate, Parity, FlowControl,
    LoggingRate,
    // Position Mode, Display Mode, RTK Network Control, WAAS
    SolutionType, DisplayMode, NetworkType, RadioPort, RadioPortQSeries, WaasMode,
    Count
};

// codes in ascending order; other is the text of any other value ("%d" in it is replaced by the
// value) or nullptr where an undefined value has no text.
struct ValueTexts {
    std::span<const ValueText> codes;
    const char* other;
};

struct FieldInfo {
    FieldId id;
    RecordType type;
    const char* name;
    std::uint8_t offset;     // first byte, from the type byte
    std::uint8_t width;      // bytes per element
    std::uint8_t count;      // elements (1 but for arrays of values)
    FieldKind kind;
    bool converted;          // the record set converts it between file and host order
    // The field exists only when the byte at conditionOffset holds conditionValue (-1: always).
    int conditionOffset;
    int conditionValue;
    int texts;               // TextTable of its value words, -1 for none
};

struct RecordInfo {
    RecordType type;
    const char* name;            // as the report heads it, e.g. "General Controls record"
    std::uint8_t lengthByte;     // the standard length byte; 0 for 58, 15, 39 and 35 (as read)
    std::uint16_t imageSize;     // bytes held in a slot (0: header plus data block, 15 and 39)
    std::uint16_t fileSize;      // bytes written to a file (23 for General Controls)
    std::uint8_t instances;      // slots: 1, or the table size of a multi-instance type
    bool defaultsBeforeRead;     // the reader fills the slot with the defaults before copying
    // Reader defaults in file order, imageSize bytes; empty for all zeros. The File Storage
    // defaults carry the name only; the reader stamps the current local time into them.
    std::span<const std::uint8_t> readerDefaults;
};

// The two header bytes of a record as read; 0 for a byte the record does not have.
struct RecordHeader {
    int type = 0;
    int length = 0;
};

// The record catalog: the layout, reader defaults and value words of every known record type,
// written once. The record set's byte-order conversion, the report and the pages all read it.
class RecordCatalog {
public:
    // All known record types in the container's write order, the File Control record first.
    static std::span<const RecordInfo> records();
    // nullptr for a type code the program does not know (59 and unknown records).
    static const RecordInfo* record(RecordType type);
    // A type code that a file may carry as a known record (58 and 59 are internal codes).
    static bool isKnownInFile(RecordType type);

    static const FieldInfo& field(FieldId id);
    // The type and length bytes at the head of a record (an unknown one included).
    static RecordHeader header(std::span<const std::uint8_t> record);
    // The fields of one record type in byte order (overlapping meanings of one byte included).
    static std::vector<const FieldInfo*> fields(RecordType type);

    // Converts the marked fields of a record image between file order (big-endian) and host order
    // in place; the same call goes either way. firstByte is the record offset at which image
    // starts (4 for a Reference Node extension). Fields that do not fit the image are left alone.
    static void convertByteOrder(RecordType type, std::span<std::uint8_t> image, int firstByte = 0);

    // Host-form field access on a record image as the record set hands it out. Converted fields are
    // read in host order, unconverted multi-byte fields (Output Message bandwidth) big-endian. An
    // element outside the image reads 0 and does not write (false).
    static std::int64_t integer(FieldId id, std::span<const std::uint8_t> image, int element = 0);
    static bool setInteger(FieldId id, std::span<std::uint8_t> image, std::int64_t value, int element = 0);
    static double real(FieldId id, std::span<const std::uint8_t> image);
    static bool setReal(FieldId id, std::span<std::uint8_t> image, double value);
    // Text fields: up to the first NUL or the field's end. The setter cuts to the field and puts
    // a NUL behind a shorter text, zeroing the rest of the field.
    static std::string text(FieldId id, std::span<const std::uint8_t> image);
    static bool setText(FieldId id, std::span<std::uint8_t> image, std::string_view value);
    // A name as the pages write what the user typed: cut to the field, followed by a NUL when
    // shorter; the bytes after that NUL keep their contents.
    static bool setTypedText(FieldId id, std::span<std::uint8_t> image, std::string_view value);

    static const ValueTexts& texts(TextTable table);
    // The word for a value; "" when the table has no text for it.
    static std::string valueText(TextTable table, int value);
    // The word of a field's value on an image, by the field's own table.
    static std::string valueText(FieldId id, std::span<const std::uint8_t> image, int element = 0);
    // For tables whose codes are bit numbers: the words of the set bits, in bit order.
    static std::vector<std::string> bitTexts(TextTable table, int value);

    static std::span<const ValueText> choices(ChoiceTable table);

    // The record a page starts from when its record is absent: imageSize bytes in host order, with
    // the type and length bytes, the reader defaults, then the page defaults of the device type (the
    // File Control record carries the device type itself).
    // The File Storage record is made by makeFileStorage instead (it needs the time).
    static std::vector<std::uint8_t> defaults(RecordType type, int deviceType = 0);
    template <typename Image>
    static Image defaultImage(RecordType type, int deviceType = 0)
    {
        Image image{};
        const auto bytes = defaults(type, deviceType);
        std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
        return image;
    }
    static FileControlImage fileControlDefaults();
    // A File Storage record with the name and the time stamped into it.
    static constexpr std::string_view kDefaultStoredName = "untitled";
    static FileStorageImage makeFileStorage(const LocalDateTime& when, std::string_view name = kDefaultStoredName);
    // The modification time into a File Storage image; a year outside 1900 to 2155 is clamped.
    static void stampFileStorage(std::span<std::uint8_t> image, const LocalDateTime& when);
    // The activation time (UTC) into a Timed Activation image, seconds included; the year is clamped
    // as for File Storage.
    static void stampTimedActivation(std::span<std::uint8_t> image, const LocalDateTime& utc);

    // Output message target names by the File Control record's device type.
    static std::string portName(int deviceType, int messageType, int port);
    // The report's serial port target: "A-1", "B-1", "B-2" on device type 6, else the port plus 1.
    static std::string serialPortName(int deviceType, int port);
    // Whether an output message type is an NMEA sentence.
    static bool isNmeaMessage(int messageType);
};

} // namespace rigwell
