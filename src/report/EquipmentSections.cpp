/*
 * Prints the equipment-related records as lines of text, one public method per record. The methods
 * pull fields out of the raw image through RecordCatalog, turn codes into words with a TextTable,
 * and hand finished lines to the shared ReportContext, which also supplies the device type, port
 * rules, antenna library and dialogs. The class keeps no state of its own between calls, so
 * sections appear in the order the caller asks for them. A path that has written a heading must
 * reach end() once, while radio and calibrationBlock write the inside of a section and leave that
 * to their callers.
 */
#include "report/EquipmentSections.h"

#include "antennalib/AntennaLibrary.h"
#include "appfile/RecordCatalog.h"
#include "base/Dialogs.h"
#include "receivers/MessageType.h"
#include "receivers/OutputPortList.h"
#include "report/CoordinateSystemReporter.h"
#include "report/OutputMessageTexts.h"
#include "report/ReportContext.h"
#include "report/ReportFormat.h"
#include "report/ReportLines.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace rigwell {
namespace {

bool inSet(DeviceType type, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), type) != set.end();
}

std::string words(TextTable table, int value)
{
    return RecordCatalog::valueText(table, value);
}

// Searches the table's entries for the exact code. rtkNetwork asks this first so that it can print
// its own error line for an unknown code instead of whatever valueText would return.
bool listed(TextTable table, int value)
{
    const auto& codes = RecordCatalog::texts(table).codes;
    return std::any_of(codes.begin(), codes.end(), [&](const ValueText& entry) { return entry.code == value; });
}

using F = FieldId;

// Narrows the catalog's value to int so it can go straight into a %d format. The element counts
// from 0 within a repeated field. Callers that need a signed 16-bit value cast the result again,
// which turns 65535 into -1.
int integer(FieldId id, std::span<const std::uint8_t> image, int element = 0)
{
    return static_cast<int>(RecordCatalog::integer(id, image, element));
}

}  // namespace

// Matches exact device codes, so a new receiver has no bandwidth line until its code is added
// here. outputMessage also requires option 0 on a kRFile or kCmr message before it prints that
// line.
bool EquipmentSections::hasBandwidthLimit(DeviceType type)
{
    return inSet(type, {0, 15, 20, 22, 23, 25, 33, 34, 35, 36, 37, 50, 58});
}

void EquipmentSections::line(const std::string& text)
{
    context_.lines.addLine(text);
}

void EquipmentSections::end()
{
    context_.lines.addEmptyLine();
}

// The message type decides how far the section goes. All-ports-off stops after the type, before
// the port is looked up; port-off stops after the target port; other types go on to frequency and
// flags. The early returns must call end() themselves, or the next section would follow without a
// gap.
void EquipmentSections::outputMessage(int index, const OutputMessageImage& image)
{
    int type = integer(F::OutputMessageType, image);
    int port = integer(F::OutputMessagePort, image);
    int rate = integer(F::OutputMessageFrequency, image);
    int option = integer(F::OutputMessageOption, image);
    line("OUTPUT MESSAGE RECORD:");
    line(ReportFormat::text("Message number: %d", index));
    line("Message type: " + OutputMessageTexts::messageTypeText(type));
    if (type == messagetype::kAllPortsOff) {
        end();
        return;
    }
    line("Target I/O: " + RecordCatalog::portName(context_.deviceType, type, port));
    // The rules are asked with the type mapped by ruleMessageType, not with the raw record value.
    // An illegal port does not stop the section: the extra lines are built from both the stored
    // port and the choice's port, and the remaining fields follow.
    OutputPortChoice choice = OutputPortList(context_.rules, OutputMessageTexts::ruleMessageType(type)).choose(port);
    if (choice.illegal) {
        for (const auto& text : OutputMessageTexts::illegalPortReportLines(OutputMessageTexts::messageName(type, option), port,
                                                                            choice.port))
            line(text);
    }
    if (type == messagetype::kPortOff) {
        end();
        return;
    }
    line("Frequency: " + words(TextTable::OutputRate, rate));
    // The offset applies to rate codes 4 to 10 and to 255. A rate of 3 or 11 goes straight from
    // the frequency to the flags.
    if ((rate >= 4 && rate <= 10) || rate == 255)
        line(ReportFormat::text("Offset: %d seconds", integer(F::OutputMessageOffset, image)));

    // The option field changes meaning with the type: it is a single code for CMR, GSOF and CAN,
    // but a set of bits for RTCM and RT17, where the texts are listed one to a line. Types without
    // a case get no flag line.
    switch (type) {
    case messagetype::kRFile:
    case messagetype::kCmr:
        line("Output flag(s): " + words(TextTable::CmrFormat, option));
        if (option == 0 && hasBandwidthLimit(context_.deviceType)) {
            // A stored 0 means no limit rather than a limit of zero, so it gets its own sentence.
            // A stored 1200 prints "Bandwidth limit of 1200 bytes per second".
            int bandwidth = integer(F::OutputMessageBandwidth, image);
            line(bandwidth == 0 ? std::string("No Bandwidth Limit applied")
                                : ReportFormat::text("Bandwidth limit of %d bytes per second", bandwidth));
        }
        break;
    case messagetype::kRtcm:
    case messagetype::kRt17:
        line("Output flag(s): ");
        for (const auto& flag :
             RecordCatalog::bitTexts(type == messagetype::kRtcm ? TextTable::RtcmOptionBits : TextTable::Rt17OptionBits, option))
            line("  " + flag);
        break;
    case messagetype::kGsof: line("Output flag(s): " + words(TextTable::GsofMessage, option)); break;
    case messagetype::kCan: line("Output flag(s): " + words(TextTable::CanMessage, option)); break;
    default: break;
    }
    end();
}

void EquipmentSections::nmeaHeadingAdjustment(const NmeaHeadingAdjustmentImage& image)
{
    double adjustment = RecordCatalog::real(F::HeadingAdjustment, image);
    line("NMEA Heading Adjustment RECORD:");
    line("Adjustment (deg): " + ReportFormat::fixed(adjustment, adjustment > 0 ? 8 : 9, 3));
    line("Min. Required Solution: " + words(TextTable::MinimumSolution, integer(F::HeadingMinimumSolution, image)));
    end();
}

// Resolves names in dependent steps: group number to group name, group and type to an antenna
// record, then method number to a method name. The section is printed in full whichever step
// fails, and the height comes straight from the record, so it does not depend on the library.
void EquipmentSections::antenna(const AntennaImage& image)
{
    const int typeId = integer(F::AntennaType, image);
    const int groupNumber = integer(F::AntennaGroup, image);
    const int method = integer(F::AntennaMeasurementMethod, image);
    AntennaLibrary* library = context_.antennas;

    // A lookup the library cannot answer leaves its text empty.
    std::string group;
    // Group 0 counts as found without asking the library. The word "All" is for the report alone
    // and is not passed to fillAntennaRecord.
    bool groupFound = groupNumber == 0;
    if (groupNumber == 0) {
        group = "All";
    } else if (library != nullptr) {
        std::string name;
        // Groups are numbered from 1 in the order nextGroup returns them, with state carrying the
        // position between calls. For a stored 3, two names are passed over and the third is kept.
        // A nonzero return ends the search with groupFound still false, so this relies on the
        // library's order matching the stored numbers.
        for (int state = 0, number = 1; !groupFound && library->nextGroup(state, name) == 0; ++number)
            if (number == groupNumber) {
                group = name;
                groupFound = true;
            }
    }
    AntennaRecord antenna;
    antenna.typeId = typeId;
    // The order of the tests matters: a null library must be ruled out before the call, and an
    // unresolved group skips it. A return of 0 means the record was filled.
    const bool found = library != nullptr && groupFound &&
                       library->fillAntennaRecord(groupNumber == 0 ? std::string() : group, AntennaLibrary::kFillAll,
                                                  antenna) == 0;

    std::string methodText;
    MethodRecord methodRecord;
    // 255 is a special code with a fixed text and needs no antenna, so it is tested before the
    // index check. Other values index the methods of the antenna just found: with four methods, 3
    // is looked up and 4 leaves the text empty.
    if (method == 255)
        methodText = words(TextTable::AntennaMeasurementMethod, method);
    else if (found && method < antenna.methodCount() &&
             library->measurementMethod(antenna, antenna.methodIds[static_cast<std::size_t>(method)], methodRecord) == 0)
        methodText = methodRecord.name;

    line("ANTENNA RECORD:");
    line("Antenna type: " + (found ? antenna.name : std::string()));
    line("Antenna group: " + group);
    line("Meaurement method: " + methodText);
    line("True vertical height (m): " + ReportFormat::signedHeight(RecordCatalog::real(F::AntennaHeight, image)));
    end();
}

// The device code selects which fields of the shared image have meaning, so the same state field
// is read through a different table for device 0 than for devices 1 to 5. A code without a case
// prints just the heading and device type. Device 6 may return early from radio, yet still gets
// its closing empty line here.
void EquipmentSections::deviceControl(const DeviceControlImage& image)
{
    int device = integer(F::DeviceControlDevice, image);
    line("DEVICE CONTROL RECORD:");
    line("Device type: " + words(TextTable::DeviceName, device));
    switch (device) {
    case 0: line("Device state: " + words(TextTable::ChargerState, integer(F::DeviceControlState, image))); break;
    case 1:
        line("Device state: " + words(TextTable::EnabledDisabled, integer(F::DeviceControlState, image)));
        line("Triggering Edge: " + words(TextTable::Edge, integer(F::DeviceControlEdge, image)));
        break;
    case 2:
        line("Device state: " + words(TextTable::EnabledDisabled, integer(F::DeviceControlState, image)));
        line("Slope: " + words(TextTable::Edge, integer(F::DeviceControlEdge, image)));
        break;
    case 3:
    case 4:
    case 5: line("Device state: " + words(TextTable::EnabledDisabled, integer(F::DeviceControlState, image))); break;
    case 6: radio(image); break;
    case 7:
        line("Port: " + words(TextTable::CanPort, integer(F::CanPort, image)));
        line("Bus Speed: " + words(TextTable::CanBusSpeed, integer(F::CanBusSpeed, image)));
        line(ReportFormat::text("J1939 Local Address: %d", integer(F::CanLocalAddress, image)));
        line(ReportFormat::text("Function Instance: %d", integer(F::CanFunctionInstance, image)));
        line(ReportFormat::text("ECU Instance: %d", integer(F::CanEcuInstance, image)));
        break;
    case 10:
        // The delay fields are read for version 1 alone, where port 0 means that no delay is set.
        // For another version their layout is not assumed, and the first nine raw settings are
        // printed so the reader still sees the contents.
        if (integer(F::CanDelayVersion, image) == 1) {
            const int canPort = integer(F::CanDelayPort, image);
            line(canPort != 0 ? ReportFormat::text("CAN delay between packets of %d ms on CAN port %d",
                                                   integer(F::CanDelayMilliseconds, image), canPort)
                              : std::string("No CAN delay specified"));
        } else {
            auto setting = [&image](int element) { return integer(F::DeviceControlSettings, image, element); };
            line("UNABLE TO INTERPRET THIS LATTER VERSION OF CAN DELAY RECORD!");
            line(ReportFormat::text("Values are as follows: %d, %d, %d, %d, %d, %d, %d, %d, %d", setting(0), setting(1),
                                    setting(2), setting(3), setting(4), setting(5), setting(6), setting(7), setting(8)));
        }
        break;
    default: break;
    }
    end();
}

// Mode 0 is treated as a rover, which adds the receive channel, destination address and time
// division lines. A disabled radio stops after its port line. deviceControl writes the heading and
// the closing empty line, so neither belongs here.
void EquipmentSections::radio(const DeviceControlImage& image)
{
    bool rover = integer(F::RadioMode, image) == 0;
    line("Device state: ");
    // Ports are stored from 0 and shown from 1, so a stored 0 prints as "Port 1: ".
    std::string port = ReportFormat::text("Port %d: ", integer(F::RadioPort, image) + 1);
    if (integer(F::RadioEnabled, image) == 0) {
        line(port + "Disabled");
        return;
    }
    line(port + "Enabled");
    line("Mode: " + words(TextTable::RadioMode, integer(F::RadioMode, image)));
    line(ReportFormat::text("Transmit Channel: %d", integer(F::RadioTransmitChannel, image)));
    if (rover)
        line(ReportFormat::text("Receive Channel: %d", integer(F::RadioReceiveChannel, image)));
    line(ReportFormat::text("Local Address: %d", integer(F::RadioLocalAddress, image)));
    if (rover)
        line(ReportFormat::text("Destination Address: %d", integer(F::RadioDestinationAddress, image)));
    const int repeater = integer(F::RadioRepeater, image);
    line("Repeater: " + (repeater != 0 ? ReportFormat::text("%d", repeater) : std::string("Off")));
    if (rover) {
        if (integer(F::RadioTdm, image) == 1) {
            line("Time Division Multiplexing: Enabled");
            line(ReportFormat::text("Period: %d", integer(F::RadioTdmPeriod, image)));
            // The slot is a signed 16-bit value, and without the cast a pattern of all ones could
            // print as 65535 instead of -1.
            line(ReportFormat::text("Slot: %d", static_cast<std::int16_t>(integer(F::RadioTdmSlot, image))));
        } else {
            line("Time Division Multiplexing: Disabled");
        }
    }
}

// The text is fetched before anything is written, so a failure leaves no stray heading or empty
// line in the report, just a message to the user. A missing reporter is handled like one that
// returns no text. Text that is present but empty counts as success and gives the heading alone.
void EquipmentSections::coordinateSystem(const std::string& heading, const std::vector<std::uint8_t>& block)
{
    std::optional<std::string> text;
    if (context_.coordinateSystems != nullptr)
        text = context_.coordinateSystems->coordinateSystemReport(block);
    if (!text) {
        context_.dialogs.inform("Internal error: Report has failed to interpret CSIB from Coordinate System",
                                MessageIcon::None);
        return;
    }
    line(heading);
    std::size_t start = 0;
    // Splits the text at line feeds and drops a carriage return before them, so "A\r\nB" becomes
    // "A" and "B". Blank lines in the middle are kept. A final line feed adds no extra line,
    // because start then equals the size and the loop ends.
    while (start < text->size()) {
        std::size_t feed = text->find('\n', start);
        std::string piece = text->substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        if (!piece.empty() && piece.back() == '\r')
            piece.pop_back();
        line(piece);
        if (feed == std::string::npos)
            break;
        start = feed + 1;
    }
    end();
}

// The two codes are checked independently, so an error in the network type does not hide a valid
// radio port.
void EquipmentSections::rtkNetwork(const RtkNetworkImage& image)
{
    line("RTK NETWORK RECORD:");
    const int networkType = integer(F::NetworkType, image);
    const int radioPort = integer(F::NetworkRadioPort, image);
    if (listed(TextTable::NetworkType, networkType))
        line("Network Type: " + words(TextTable::NetworkType, networkType));
    else
        line("ERROR: Network Type is not correctly specified");
    if (listed(TextTable::NetworkRadioPort, radioPort))
        line("Radio Port: " + words(TextTable::NetworkRadioPort, radioPort));
    else
        line("ERROR: Radio Port is not correctly specified");
    end();
}

void EquipmentSections::rtcmInput(const RtcmInputImage& image)
{
    // The casts restore the sign of 32-bit and 16-bit fields. The station test below depends on
    // this: a stored 0xFFFF becomes -1 and prints "Any". The range is widened to long to match
    // %ld.
    auto range = static_cast<long>(static_cast<std::int32_t>(RecordCatalog::integer(F::RtcmSeparationRange, image)));
    auto station = static_cast<std::int16_t>(integer(F::RtcmStationId, image));
    line("RTCM INPUT RECORD:");
    line(ReportFormat::text("DGPS/RTK Separation Range (m): %ld", range));
    line("Station ID: " + (station == -1 ? std::string("Any") : ReportFormat::text("  %u", static_cast<unsigned>(station))));
    end();
}

void EquipmentSections::cmrInput(const CmrInputImage& image)
{
    line("CMR INPUT RECORD:");
    // Here "Any" is 255, unlike the -1 used for the RTCM station. The value needs no sign cast.
    const int station = integer(F::CmrStationId, image);
    line("Station ID: " + (station == 255 ? std::string("Any") : ReportFormat::text("  %u", static_cast<unsigned>(station))));
    end();
}

// Works in three stages: who the model applies to, which antenna it describes, and its calibration
// values. The antenna ID may be replaced in the second stage, so that must happen before the
// lookup by type and the detail lines.
void EquipmentSections::customAntennaModel(int index, const CustomAntennaModelImage& image)
{
    const int station = integer(F::ModelStation, image);
    bool rover = station != 0;
    int use = integer(F::ModelUse, image);
    line("CUSTOM ANTENNA MODEL RECORD:");
    line(ReportFormat::text("Message number: %d", index));
    // Use codes 0 and 1 mean the same at the rover, but at the base (station 0) they decide
    // whether the antenna IDs must match. Use 255 selects the default model on either side.
    // Another code, such as 2, prints the error with both raw numbers and the section continues.
    if (rover && (use == 0 || use == 1))
        line("Apply this model to rover observables.");
    else if (rover && use == 255)
        line("Use the default model (not this one) at the rover.");
    else if (!rover && use == 0)
        line("Apply model at base to Rover observables only when Antenna IDs match.");
    else if (!rover && use == 1)
        line("Apply model at base to Rover observables regardless of a matching Antenna ID.");
    else if (!rover && use == 255)
        line("Use the default model (not this one) at the base.");
    else
        line(ReportFormat::text("Internal error: Invalid Model Index (%d) / Base/rover (%d) combination", use, station));

    AntennaLibrary* library = context_.antennas;
    int antennaId = integer(F::ModelAntennaId, image);
    std::string rinexName = RecordCatalog::text(F::ModelRinexName, image);
    AntennaRecord antenna;
    // A base record with ID 0 and a Rinex name may hide a known antenna, so the name is used to
    // find its real ID. If that fails, antennaId stays 0 and the details below describe ID 0.
    if (antennaId == 0 && !rover && !rinexName.empty()) {
        line("Reporting antenna model to receiver as Antenna ID 0 (third party base antenna).");
        if (library == nullptr || library->antennaByRinexName(rinexName, antenna) != 0) {
            line(ReportFormat::text("Cannot find info for antenna given %s as the antenna name in the appfile.",
                                    rinexName.c_str()));
            line("Therefore antenna details below assume that the antenna is actually ID 0.");
        } else {
            antennaId = antenna.typeId;
            line(ReportFormat::text(
                "The selected antenna ID was actually %d and antenna details below are for this antenna ID.", antennaId));
        }
    }
    // Uses the final ID, whether stored or recovered from the name. Without a library or a match
    // the name reads "Not known", and the other details are still printed.
    const bool named = library != nullptr && library->antennaByTypeId(antennaId, antenna) == 0;

    line("Antenna Details:");
    line("     Rinex name   : " + rinexName);
    line("     Veradyn name : " + (named ? antenna.name : std::string("Not known")));
    line(ReportFormat::text("     Veradyn ID   : %d", antennaId));
    // The offset is stored in tenths of a millimetre as a signed 16-bit number, so -125 prints as
    // -12.5 mm.
    line("     Reference point offset : " +
         ReportFormat::fixed(static_cast<std::int16_t>(integer(F::ModelReferenceOffset, image)) * 0.1, 0, 1) +
         " mm");
    const int flags = integer(F::ModelFlags, image);
    // Bit 0 announces the L1 block and bit 1 the L2 block, independently: flags 2 prints L2 alone
    // and 3 prints both.
    if ((flags & 1) != 0)
        calibrationBlock("\r\nModel Calibration for L1 (mm):", image, 0);
    if ((flags & 2) != 0)
        calibrationBlock("\r\nModel Calibration for L2 (mm):", image, 1);
    end();
}

// Expects 22 signed values in tenths of a millimetre: elements 0 to 2 are the north, east and up
// offsets, and 3 to 21 are the 19 biases. A block number other than 0 selects L2.
void EquipmentSections::calibrationBlock(const char* heading, const CustomAntennaModelImage& image, int block)
{
    FieldId field = block == 0 ? F::ModelL1Block : F::ModelL2Block;
    auto value = [&](int element) {
        return ReportFormat::fixed(static_cast<std::int16_t>(integer(field, image, element)) * 0.1, 0, 1);
    };
    line(heading);
    line("  Offset from mechanical phase center:");
    line("    North: " + value(0) + "  \tEast: " + value(1) + "  \tUp: " + value(2));
    line("  Biases:");
    // Biases follow the offsets for elevations 90, 85 ... 5, 0 degrees, three to a line.
    for (int row = 0; row < 6; ++row) {
        // Row 0 shows 90, 85 and 80 degrees from elements 3, 4 and 5; row 5 shows 15, 10 and 5
        // from elements 18, 19 and 20. That leaves element 21, the bias at 0 degrees, for the line
        // after the loop.
        int elevation = 90 - row * 15;
        int element = 3 + row * 3;
        line(ReportFormat::text("     %2d: ", elevation) + value(element) + ReportFormat::text("  \t%2d: ", elevation - 5) +
             value(element + 1) + ReportFormat::text("  \t%2d: ", elevation - 10) + value(element + 2));
    }
    line("      0: " + value(21));
}

void EquipmentSections::receiverMode(const ReceiverModeImage& image)
{
    line("Receiver Mode RECORD:");
    line("Display Mode: " + words(TextTable::DisplayMode, integer(F::ReceiverDisplayMode, image)));
    // Autobase is mentioned when it is on; otherwise the line is left out rather than printed as
    // off.
    if (integer(F::ReceiverAutobase, image) == 1)
        line("Autobase turned on");
    end();
}

void EquipmentSections::waas(const WaasImage& image)
{
    line("WAAS RECORD:");
    line("Mode: " + words(TextTable::WaasMode, integer(F::WaasMode, image)));
    line("Use WAAS range for Position: " + words(TextTable::WaasOnOff, integer(F::WaasUseRange, image)));
    line("Remap message 0 to message 2: " + words(TextTable::WaasOnOff, integer(F::WaasRemapMessage0, image)));
    line(ReportFormat::text("Max# WAAS satellites to trace: %d", integer(F::WaasMaxSatellites, image)));
    line("Allow WAAS position with no ephem corrections: " + words(TextTable::WaasOnOff, integer(F::WaasNoEphemeris, image)));
    // The number of satellites comes from the catalog's field definition, so the loop follows a
    // change there. Numbering starts at 120: element 0 is SV120 and element 5 is SV125.
    for (int i = 0; i < RecordCatalog::field(F::WaasSatelliteState).count; ++i)
        line(ReportFormat::text("SV%03d: ", 120 + i) + words(TextTable::WaasSatelliteState, integer(F::WaasSatelliteState, image, i)));
    end();
}

void EquipmentSections::positionMode(const PositionModeImage& image)
{
    line("POSITION MODE RECORD:");
    line("Short Solution Type: " + words(TextTable::SolutionType, integer(F::PositionShortSolution, image)));
    line("Long Solution Type : " + words(TextTable::SolutionType, integer(F::PositionLongSolution, image)));
    line(ReportFormat::text("Cutoff Length : %d", static_cast<std::int16_t>(integer(F::PositionCutoffLength, image))));
    line(integer(F::PositionForceDual, image) == 1 ? "Force Dual    : Yes" : "Force Dual    : No");
    end();
}

// Reports the type and length from the header without showing the data bytes, so a record that has
// no section of its own still leaves a trace.
void EquipmentSections::unknownRecord(const std::vector<std::uint8_t>& record)
{
    line("Unknown RECORD:");
    const RecordHeader header = RecordCatalog::header(record);
    line(ReportFormat::text("Type: %d", header.type));
    line(ReportFormat::text("Length: %d", header.length));
    end();
}

}  // namespace rigwell
