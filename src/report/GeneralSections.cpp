/*
 * Writes the report sections for the file header, storage, general controls, ports, reference
 * node, logging, satellite and timing records. A section takes one record image, reads its bytes
 * by index or through RecordCatalog, and appends labelled lines to the line list in the shared
 * report context, ending with an empty line. The device type in that context decides which lines
 * several sections print and must be set before they run; fileControl prints the type found in its
 * own image and does not store it.
 */
#include "report/GeneralSections.h"

#include "appfile/RecordCatalog.h"
#include "base/EnglishDateTime.h"
#include "report/ReportContext.h"
#include "report/ReportFormat.h"
#include "report/ReportLines.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace rigwell {
namespace {

// One report name with the device codes that share it. An initializer_list only refers to its
// codes and does not own them, which suits a static table such as the one below.
struct DeviceTypeName {
    std::initializer_list<int> codes;
    const char* name;
};

// Searched from the top, and the first entry that holds the code wins. A code belongs in one entry
// only; related receivers such as 20, 37 and 58 share a name.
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

// The same set as above without type 0, so a file of type 0 gets the automatic logging line but no
// deletion line or second rates.
bool hasSecondLoggingRates(DeviceType type)
{
    return inSet(type, {8, 9, 10, 11, 12, 13, 14, 18, 52});
}

std::string words(TextTable table, int value)
{
    return RecordCatalog::valueText(table, value);
}

}  // namespace

std::string GeneralSections::deviceTypeReportName(DeviceType type)
{
    for (const auto& entry : kDeviceTypeNames) {
        if (inSet(type, entry.codes))
            return entry.name;
    }
    // Reached for type 0 and for a code that is in no entry, such as 16.
    return "Any Receiver";
}

// Decides more than the tracking block of generalControls: it also selects the heading in svEnable
// and whether glonassSvEnable lists satellites. A type added here changes all three sections.
bool GeneralSections::hasTrackingSettings(DeviceType type)
{
    return inSet(type, {0, 11, 15, 20, 22, 23, 25, 33, 34, 35, 36, 37, 50, 52, 58});
}

void GeneralSections::line(const std::string& text)
{
    context_.lines.addLine(text);
}

void GeneralSections::end()
{
    context_.lines.addEmptyLine();
}

// The fields of this image start at byte 0, while the other sections here index nothing below byte
// 2.
void GeneralSections::fileControl(const FileControlImage& image)
{
    line("FILE CONTROL INFORMATION:");
    line(ReportFormat::text("Application file version: %d", image[0]));
    line("Device type: " + deviceTypeReportName(image[1]));
    line("Start flag: " + words(TextTable::StartFlag, image[2]));
    line("Settings flag: " + words(TextTable::SettingsFlag, image[3]));
    end();
}

void GeneralSections::fileStorage(const FileStorageImage& image)
{
    line("FILE STORAGE RECORD:");
    line("Application filename: " + RecordCatalog::text(FieldId::FileStorageName, image));
    // The year is stored as an offset from 1900, so 124 means 2024. Seconds are passed as 0 and do
    // not appear in the format.
    EnglishDateTime modified(image[10] + 1900, image[11], image[12], image[13], image[14], 0);
    line("Last modified date: " + modified.format("%B %d, %Y %I:%M%p"));
    end();
}

// Receivers with tracking settings get a block of their own in place of the position source and
// the single tracking type. Byte 9 is read in both cases but through different tables: as the GPS
// L2 tracking type or as the general tracking type.
void GeneralSections::generalControls(const GeneralControlsImage& image)
{
    bool tracking = hasTrackingSettings(context_.deviceType);
    line("GENERAL CONTROLS RECORD:");
    line(ReportFormat::text("Elevation mask (deg): %d", image[2]));
    line("Measurement rate (Hz): " + words(TextTable::MeasurementRate, image[3]));
    line(ReportFormat::text("PDOP mask: %d", image[4]));
    line("Frequency source (MHz): " + words(TextTable::FrequencySource, image[5]));
    if (!tracking)
        line("Position source: " + words(TextTable::PositionSource, image[6]));
    line("RTK mode: " + words(TextTable::RtkMode, image[7]));
    line("Position Type: " + words(TextTable::PositionType, image[8]));
    if (tracking) {
        line("TRACKING SETTINGS:");
        line("GPS L1 Tracking Type: " + words(TextTable::L1TrackingType, image[13]));
        line("GPS L2 Tracking Type: " + words(TextTable::GpsL2TrackingType, image[9]));
        line("GPS L2CS Signal Type: " + words(TextTable::L2csSignalType, image[10]));
        // The table text forms the whole line, without a label. The signal type after it is
        // printed just when byte 11 is not 0.
        line(words(TextTable::L5Tracking, image[11]));
        if (image[11] != 0)
            line("GPS L5 Signal Type: " + words(TextTable::L5SignalType, image[12]));
        line("Glonass L1 Tracking Type: " + words(TextTable::GlonassL1TrackingType, image[14]));
        line("Glonass L2 Tracking Type: " + words(TextTable::GlonassL2TrackingType, image[15]));
    } else {
        line("Tracking Type: " + words(TextTable::TrackingType, image[9]));
    }
    end();
}

void GeneralSections::serialPort(const SerialPortImage& image)
{
    line("SERIAL PORT RECORD:");
    // The port name depends on the device type as well as on the port number, so the same number
    // can read differently for another receiver.
    line("Target I/O port: " + RecordCatalog::serialPortName(context_.deviceType, image[2]));
    line("Baud rate: " + words(TextTable::BaudRate, image[3]));
    line("Parity: " + words(TextTable::Parity, image[4]));
    line("Flow control: " + words(TextTable::FlowControl, image[5]));
    line("Channel: " + words(TextTable::Channel, image[6]));
    end();
}

void GeneralSections::referenceNode(const ReferenceNodeImage& image)
{
    line("REFERENCE NODE RECORD:");
    // The details are printed only when byte 2 is 0. Otherwise the section consists of its heading
    // and the closing empty line.
    if (image[2] == 0) {
        line("Name: " + RecordCatalog::text(FieldId::ReferenceName, image));
        line("Reference latitude  (DD MM S) : " +
             ReportFormat::angle(RecordCatalog::real(FieldId::ReferenceLatitude, image), false, 'N', 'S'));
        line("Reference longitude (DDD MM S): " +
             ReportFormat::angle(RecordCatalog::real(FieldId::ReferenceLongitude, image), true, 'E', 'W'));
        line("Reference height (HAE) (m): " +
             ReportFormat::signedHeight(RecordCatalog::real(FieldId::ReferenceHeight, image)));
        // The cast makes the id a signed 16-bit value, so a stored 65535 prints as -1.
        auto rtcmId = static_cast<std::int16_t>(RecordCatalog::integer(FieldId::ReferenceRtcmStationId, image));
        line(ReportFormat::text("RTCM Station Id: %d", rtcmId));
        line(ReportFormat::text("CMR Station Id: %d", image[38]));
    }
    end();
}

void GeneralSections::operationalAlarms(const OperationalAlarmsImage& image)
{
    line("OPERATIONAL ALARMS RECORD:");
    line("PDOP exceeding mask alarm: " + words(TextTable::OnOff, image[2]));
    line("Kinematic continuity loss alarm: " + words(TextTable::OnOff, image[3]));
    end();
}

// The device type decides whether the automatic logging line and the second rates appear; the
// other lines are common to all receivers.
void GeneralSections::dataLogging(const DataLoggingImage& image)
{
    DeviceType type = context_.deviceType;
    line("DATA LOGGING RECORD:");
    line("Logging filename: " + RecordCatalog::text(FieldId::LoggingFileName, image));
    line("Measurement logging rate: " + words(TextTable::LoggingRate, image[10]));
    line("Position logging rate: " + words(TextTable::LoggingRate, image[11]));
    // The stored value works the opposite way to the text: 1 means off, and another value prints
    // "On".
    if (hasAutomaticLogging(type))
        line(image[12] == 1 ? "Automatic data logging: Off" : "Automatic data logging: On");
    if (hasSecondLoggingRates(type)) {
        // Just bit 0 counts, and when set it means off: 3 prints "Off" and 2 prints "On".
        line((image[13] & 1) != 0 ? "Automation Deletion: Off" : "Automation Deletion: On");
        line("Second Measurement logging rate: " + words(TextTable::LoggingRate, image[14]));
        line("Second Position logging rate: " + words(TextTable::LoggingRate, image[15]));
    }
    line("Fast Static Timers:");
    line(ReportFormat::text("4  SVs:  %d minutes", image[16]));
    line(ReportFormat::text("5  SVs:  %d minutes", image[17]));
    line(ReportFormat::text("6+ SVs:  %d minutes", image[18]));
    end();
}

void GeneralSections::svEnable(const SvEnableImage& image)
{
    line(hasTrackingSettings(context_.deviceType) ? "GPS SV ENABLE/DISABLE RECORD:" : "SV ENABLE/DISABLE RECORD:");
    // Slots 33 to 56 are not reported.
    for (int slot = 1; slot <= 32; ++slot)
        line(ReportFormat::text("SV%02d: ", slot) + words(TextTable::SvState, image[static_cast<std::size_t>(slot + 1)]));
    end();
}

// The satellite lines depend on the tracking set, but end() does not: for other receivers the
// section adds just an empty line. The 24 slots are in bytes 2 to 25.
void GeneralSections::glonassSvEnable(const GlonassSvEnableImage& image)
{
    if (hasTrackingSettings(context_.deviceType)) {
        line("GLONASS SV ENABLE/DISABLE RECORD:");
        for (int slot = 1; slot <= 24; ++slot)
            line(ReportFormat::text("SVR%02d: ", slot) +
                 words(TextTable::SvState, image[static_cast<std::size_t>(slot + 1)]));
    }
    end();
}

void GeneralSections::staticKinematic(const StaticKinematicImage& image)
{
    line("STATIC/KINEMATIC RECORD:");
    line("Start mode: " + words(TextTable::StartMode, image[2]));
    end();
}

void GeneralSections::timedActivation(const TimedActivationImage& image)
{
    line("TIMED ACTIVATION RECORD:");
    line("Enabled: " + words(TextTable::YesNo, image[2]));
    // The year again counts from 1900, and here the record also supplies the seconds. No weekday
    // is passed in, so the one that %A prints has to come from the date itself.
    EnglishDateTime when(image[3] + 1900, image[4], image[5], image[6], image[7], image[8]);
    line(when.format("Date: %A, %B %d, %Y"));
    line(when.format("Time: %H:%M:%S"));
    line(ReportFormat::text("Repeat Interval: %d(hrs)", image[9]));
    end();
}

void GeneralSections::shutdown(const ShutdownImage& image)
{
    line("SHUTDOWN RECEIVER RECORD:");
    line("Enabled: " + words(TextTable::YesNo, image[2]));
    end();
}

// The enabled state is in byte 3 and the units are in byte 2, so the lines appear in the opposite
// order to the bytes.
void GeneralSections::testMode(const TestModeImage& image)
{
    line("TEST MODE RECORD:");
    line("Enabled: " + words(TextTable::YesNo, image[3]));
    line("Units: " + words(TextTable::TestUnits, image[2]));
    end();
}

void GeneralSections::channelControl(const ChannelControlImage& image)
{
    line("CHANNEL CONTROL RECORD:");
    line(ReportFormat::text("GPS Channels: %d", image[2]));
    line(ReportFormat::text("GLONASS Channels: %d", image[3]));
    end();
}

}  // namespace rigwell
