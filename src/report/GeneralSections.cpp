/*
 * Prints the general receiver settings of an application file as text, one public method per
 * record. Fields are read from the raw image by id, codes become words through a TextTable, and
 * lines go to the shared ReportContext. The context's device type decides which lines appear:
 * hasTrackingSettings switches the layout of the general controls and satellite sections, and two
 * local sets switch the logging lines. Methods do not depend on each other's results, so the
 * caller's order of calls is the order of the report, and each method closes its section through
 * end().
 */
#include "report/GeneralSections.h"

#include "appfile/RecordCatalog.h"
#include "base/EnglishDateTime.h"
#include "receivers/DeviceTypes.h"
#include "report/ReportContext.h"
#include "report/ReportFormat.h"
#include "report/ReportLines.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace rigwell {
namespace {

// Ties one report name to one or more device codes. An initializer_list does not own its elements,
// so entries belong in the constant table below, whose lists last as long as the program.
struct DeviceTypeName {
    std::initializer_list<int> codes;
    const char* name;
};

// Searched from the top, with the first match winning, so a code should appear in one entry. Codes
// 20, 37 and 58 share "Z6x", while 0 is absent and falls through to the general name.
const DeviceTypeName kDeviceTypeNames[] = {
    {{1}, "K50"},
    {{2}, "K20"},
    {{3}, "K10"},
    {{4}, "K40"},
    {{5}, "K30"},
    {{6}, "Q Series (Q1/Q2/Q3)"},
    {{7}, "W1"},
    {{8}, "H10"},
    {{9}, "H20"},
    {{10}, "Q40"},
    {{11}, "Q50"},
    {{12}, "H30"},
    {{13}, "H40"},
    {{14}, "OB5"},
    {{15, 36}, "Z5x"},
    {{17, 32}, "Z2x"},
    {{18}, "Z10"},
    {{20, 37, 58}, "Z6x"},
    {{22, 33, 50}, "Z9x"},
    {{23, 34}, "Z3x"},
    {{25, 35}, "Z3xH"},
    {{45}, "Z7x"},
    {{52}, "Q52"},
};

bool inSet(DeviceType type, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), type) != set.end();
}

// Receivers with an automatic data logging line (set L1) and with deletion and second rates (set L2).
bool hasAutomaticLogging(DeviceType type)
{
    return inSet(type, {0, 8, 9, 10, 11, 12, 13, 14, 18, 52});
}

// Holds the same codes as the automatic logging set except 0. An unspecified receiver therefore
// gets the automatic logging line but not the deletion and second rate lines; keep the two lists
// in step when adding a receiver.
bool hasSecondLoggingRates(DeviceType type)
{
    return inSet(type, {8, 9, 10, 11, 12, 13, 14, 18, 52});
}

std::string words(TextTable table, int value)
{
    return RecordCatalog::valueText(table, value);
}

using F = FieldId;

int integer(FieldId id, std::span<const std::uint8_t> image, int element = 0)
{
    return static_cast<int>(RecordCatalog::integer(id, image, element));
}

}  // namespace

std::string GeneralSections::deviceTypeReportName(DeviceType type)
{
    for (const auto& entry : kDeviceTypeNames) {
        if (inSet(type, entry.codes))
            return entry.name;
    }
    return "Any Receiver";
}

// The one test that generalControls, svEnable and glonassSvEnable share, so a change to
// tracksPerSignal alters all three sections together.
bool GeneralSections::hasTrackingSettings(DeviceType type)
{
    return tracksPerSignal(type);
}

void GeneralSections::line(const std::string& text)
{
    context_.lines.addLine(text);
}

void GeneralSections::end()
{
    context_.lines.addEmptyLine();
}

// The device type shown here is the code stored in this record, whereas the other sections choose
// their layout by the context's device type.
void GeneralSections::fileControl(const FileControlImage& image)
{
    line("FILE CONTROL INFORMATION:");
    line(ReportFormat::text("Application file version: %d", integer(F::FileControlVersion, image)));
    line("Device type: " + deviceTypeReportName(integer(F::FileControlDeviceType, image)));
    line("Start flag: " + words(TextTable::StartFlag, integer(F::FileControlStartFlag, image)));
    line("Settings flag: " + words(TextTable::SettingsFlag, integer(F::FileControlSettingsFlag, image)));
    end();
}

void GeneralSections::fileStorage(const FileStorageImage& image)
{
    line("FILE STORAGE RECORD:");
    line("Application filename: " + RecordCatalog::text(F::FileStorageName, image));
    // The year is stored as an offset from 1900, so 112 means 2012. Seconds are passed as 0
    // because the printed format stops at minutes.
    EnglishDateTime modified(integer(F::FileStorageYear, image) + 1900, integer(F::FileStorageMonth, image),
                             integer(F::FileStorageDay, image), integer(F::FileStorageHour, image),
                             integer(F::FileStorageMinute, image), 0);
    line("Last modified date: " + modified.format("%B %d, %Y %I:%M%p"));
    end();
}

// Has two layouts. Receivers with tracking settings get a block of per-signal lines and no
// position source; the others get the position source and a single tracking type at the end.
void GeneralSections::generalControls(const GeneralControlsImage& image)
{
    bool tracking = hasTrackingSettings(context_.deviceType);
    line("GENERAL CONTROLS RECORD:");
    line(ReportFormat::text("Elevation mask (deg): %d", integer(F::GeneralElevationMask, image)));
    line("Measurement rate (Hz): " + words(TextTable::MeasurementRate, integer(F::GeneralMeasurementRate, image)));
    line(ReportFormat::text("PDOP mask: %d", integer(F::GeneralPdopMask, image)));
    line("Frequency source (MHz): " + words(TextTable::FrequencySource, integer(F::GeneralFrequencySource, image)));
    if (!tracking)
        line("Position source: " + words(TextTable::PositionSource, integer(F::GeneralPositionSource, image)));
    line("RTK mode: " + words(TextTable::RtkMode, integer(F::GeneralRtkMode, image)));
    line("Position Type: " + words(TextTable::PositionType, integer(F::GeneralPositionType, image)));
    if (tracking) {
        line("TRACKING SETTINGS:");
        line("GPS L1 Tracking Type: " + words(TextTable::L1TrackingType, integer(F::GeneralL1TrackingType, image)));
        // GeneralTrackingType serves both layouts: here it is worded as the GPS L2 type, and in
        // the other branch as the overall tracking type through a different table. Changing how
        // the field is read affects both.
        line("GPS L2 Tracking Type: " + words(TextTable::GpsL2TrackingType, integer(F::GeneralTrackingType, image)));
        line("GPS L2CS Signal Type: " + words(TextTable::L2csSignalType, integer(F::GeneralL2csSignalType, image)));
        // The L5 text is printed without a label, so the table entry must make a complete line.
        // The signal type follows just when L5 tracking is not 0.
        line(words(TextTable::L5Tracking, integer(F::GeneralL5Tracking, image)));
        if (integer(F::GeneralL5Tracking, image) != 0)
            line("GPS L5 Signal Type: " + words(TextTable::L5SignalType, integer(F::GeneralL5SignalType, image)));
        line("Glonass L1 Tracking Type: " + words(TextTable::GlonassL1TrackingType, integer(F::GeneralGlonassL1TrackingType, image)));
        line("Glonass L2 Tracking Type: " + words(TextTable::GlonassL2TrackingType, integer(F::GeneralGlonassL2TrackingType, image)));
    } else {
        line("Tracking Type: " + words(TextTable::TrackingType, integer(F::GeneralTrackingType, image)));
    }
    end();
}

void GeneralSections::serialPort(const SerialPortImage& image)
{
    line("SERIAL PORT RECORD:");
    // The port name depends on the device type as well as the number, so the same stored port can
    // be named differently for another receiver.
    line("Target I/O port: " + RecordCatalog::serialPortName(context_.deviceType, integer(F::SerialPortPort, image)));
    line("Baud rate: " + words(TextTable::BaudRate, integer(F::SerialPortBaudRate, image)));
    line("Parity: " + words(TextTable::Parity, integer(F::SerialPortParity, image)));
    line("Flow control: " + words(TextTable::FlowControl, integer(F::SerialPortFlowControl, image)));
    line("Channel: " + words(TextTable::Channel, integer(F::SerialPortChannel, image)));
    end();
}

void GeneralSections::referenceNode(const ReferenceNodeImage& image)
{
    line("REFERENCE NODE RECORD:");
    // Position and station details are printed for kind 0. Another kind leaves a section with just
    // its heading and closing empty line.
    if (integer(F::ReferenceKind, image) == 0) {
        line("Name: " + RecordCatalog::text(F::ReferenceName, image));
        // The flag and letters tell the formatter which axis it has: false with N and S for
        // latitude, true with E and W for longitude.
        line("Reference latitude  (DD MM S) : " +
             ReportFormat::angle(RecordCatalog::real(F::ReferenceLatitude, image), false, 'N', 'S'));
        line("Reference longitude (DDD MM S): " +
             ReportFormat::angle(RecordCatalog::real(F::ReferenceLongitude, image), true, 'E', 'W'));
        line("Reference height (HAE) (m): " +
             ReportFormat::signedHeight(RecordCatalog::real(F::ReferenceHeight, image)));
        // The cast keeps the identifier signed, so a stored 0xFFFF prints as -1. Unlike the RTCM
        // input section, no word replaces that value here.
        auto rtcmId = static_cast<std::int16_t>(RecordCatalog::integer(F::ReferenceRtcmStationId, image));
        line(ReportFormat::text("RTCM Station Id: %d", rtcmId));
        line(ReportFormat::text("CMR Station Id: %d", integer(F::ReferenceCmrStationId, image)));
    }
    end();
}

void GeneralSections::operationalAlarms(const OperationalAlarmsImage& image)
{
    line("OPERATIONAL ALARMS RECORD:");
    line("PDOP exceeding mask alarm: " + words(TextTable::OnOff, integer(F::AlarmPdopMask, image)));
    line("Kinematic continuity loss alarm: " + words(TextTable::OnOff, integer(F::AlarmKinematicLoss, image)));
    end();
}

// The file name, first rates and fast static timers are printed for all receivers. The lines
// between them depend on the device type, so types outside both sets go straight from the position
// rate to the timers.
void GeneralSections::dataLogging(const DataLoggingImage& image)
{
    DeviceType type = context_.deviceType;
    line("DATA LOGGING RECORD:");
    line("Logging filename: " + RecordCatalog::text(F::LoggingFileName, image));
    line("Measurement logging rate: " + words(TextTable::LoggingRate, integer(F::LoggingMeasurementRate, image)));
    line("Position logging rate: " + words(TextTable::LoggingRate, integer(F::LoggingPositionRate, image)));
    // A stored 1 reads as "Off" and other values as "On", so the flag works the opposite way to a
    // plain enable flag.
    if (hasAutomaticLogging(type))
        line(integer(F::LoggingAutomatic, image) == 1 ? "Automatic data logging: Off" : "Automatic data logging: On");
    if (hasSecondLoggingRates(type)) {
        // Tests the lowest bit alone: 1 and 3 print "Off", 0 and 2 print "On". The same sense
        // applies as for automatic logging.
        line((integer(F::LoggingAutomaticDeletion, image) & 1) != 0 ? "Automation Deletion: Off" : "Automation Deletion: On");
        line("Second Measurement logging rate: " + words(TextTable::LoggingRate, integer(F::LoggingSecondMeasurementRate, image)));
        line("Second Position logging rate: " + words(TextTable::LoggingRate, integer(F::LoggingSecondPositionRate, image)));
    }
    line("Fast Static Timers:");
    line(ReportFormat::text("4  SVs:  %d minutes", integer(F::LoggingFastStatic4, image)));
    line(ReportFormat::text("5  SVs:  %d minutes", integer(F::LoggingFastStatic5, image)));
    line(ReportFormat::text("6+ SVs:  %d minutes", integer(F::LoggingFastStatic6, image)));
    end();
}

// Satellites are numbered from 1 but stored from element 0, so SV01 reads element 0 and SV32 reads
// element 31. The heading names GPS for receivers with tracking settings.
void GeneralSections::svEnable(const SvEnableImage& image)
{
    line(hasTrackingSettings(context_.deviceType) ? "GPS SV ENABLE/DISABLE RECORD:" : "SV ENABLE/DISABLE RECORD:");
    // Slots 33 to 56 are not reported.
    for (int slot = 1; slot <= 32; ++slot)
        line(ReportFormat::text("SV%02d: ", slot) + words(TextTable::SvState, integer(F::SvEnableState, image, slot - 1)));
    end();
}

// The heading and the 24 satellite lines are written for receivers with tracking settings. For
// other types the call still adds the closing empty line.
void GeneralSections::glonassSvEnable(const GlonassSvEnableImage& image)
{
    if (hasTrackingSettings(context_.deviceType)) {
        line("GLONASS SV ENABLE/DISABLE RECORD:");
        for (int slot = 1; slot <= 24; ++slot)
            line(ReportFormat::text("SVR%02d: ", slot) +
                 words(TextTable::SvState, integer(F::GlonassSvEnableState, image, slot - 1)));
    }
    end();
}

void GeneralSections::staticKinematic(const StaticKinematicImage& image)
{
    line("STATIC/KINEMATIC RECORD:");
    line("Start mode: " + words(TextTable::StartMode, integer(F::StaticKinematicStartMode, image)));
    end();
}

void GeneralSections::timedActivation(const TimedActivationImage& image)
{
    line("TIMED ACTIVATION RECORD:");
    line("Enabled: " + words(TextTable::YesNo, integer(F::TimedEnabled, image)));
    // The activation time is printed whether or not the record is enabled. The year again counts
    // from 1900, and the labels are part of the format strings, so a percent sign added to them
    // would be read as a format code.
    EnglishDateTime when(integer(F::TimedYear, image) + 1900, integer(F::TimedMonth, image), integer(F::TimedDay, image),
                         integer(F::TimedHour, image), integer(F::TimedMinute, image), integer(F::TimedSecond, image));
    line(when.format("Date: %A, %B %d, %Y"));
    line(when.format("Time: %H:%M:%S"));
    line(ReportFormat::text("Repeat Interval: %d(hrs)", integer(F::TimedRepeatInterval, image)));
    end();
}

void GeneralSections::shutdown(const ShutdownImage& image)
{
    line("SHUTDOWN RECEIVER RECORD:");
    line("Enabled: " + words(TextTable::YesNo, integer(F::ShutdownEnabled, image)));
    end();
}

void GeneralSections::testMode(const TestModeImage& image)
{
    line("TEST MODE RECORD:");
    line("Enabled: " + words(TextTable::YesNo, integer(F::TestModeEnabled, image)));
    // Units are reported whatever the enabled flag says, so they can describe a test mode that is
    // switched off.
    line("Units: " + words(TextTable::TestUnits, integer(F::TestModeUnits, image)));
    end();
}

void GeneralSections::channelControl(const ChannelControlImage& image)
{
    line("CHANNEL CONTROL RECORD:");
    // Both counts are printed as stored for all receivers, without the tracking settings test that
    // guards the GLONASS satellite list.
    line(ReportFormat::text("GPS Channels: %d", integer(F::ChannelGps, image)));
    line(ReportFormat::text("GLONASS Channels: %d", integer(F::ChannelGlonass, image)));
    end();
}

}  // namespace rigwell
