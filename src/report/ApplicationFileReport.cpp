/*
 * Turns the record set into report lines, saves them as a text file, shows that file in a viewer
 * and can remove it again on request. compose() fills one list of lines, the header first and then
 * the sections, and run() passes that list to ReportFile before dealing with the viewer and the
 * user. GeneralSections and EquipmentSections make the section text, while the code here decides
 * which records are reported and in what order. run() composes by itself, so calling compose()
 * beforehand is optional.
 */
#include "report/ApplicationFileReport.h"

#include "appfile/ApplicationFile.h"
#include "appfile/FileLocation.h"
#include "appfile/RecordCatalog.h"
#include "base/Dialogs.h"
#include "base/EnglishDateTime.h"
#include "base/TextViewer.h"
#include "report/EquipmentSections.h"
#include "report/GeneralSections.h"
#include "report/ReportContext.h"
#include "report/ReportFile.h"

#include <filesystem>
#include <system_error>

namespace rigwell {
namespace {

// The channel of a secondary serial port part that the file holds.
constexpr int kTransmitOnly = 2;

const char* viewerFailureText(ViewerStart result)
{
    // Started and OtherFailure leave the switch and share the text after it, as would a value
    // without a case. run() asks for a text only when the result is not Started.
    switch (result) {
    case ViewerStart::OutOfMemory: return "Out of memory";
    case ViewerStart::FileNotFound: return "File not found";
    case ViewerStart::PathNotFound: return "Path not found";
    case ViewerStart::NotEnoughMemory: return "Not enough memory for Text View. Quit one or more applications.";
    case ViewerStart::Started:
    case ViewerStart::OtherFailure: break;
    }
    return "WinExec Error";
}

}  // namespace

// The file and the location are kept as references and first read in compose(), so both must
// outlive this object.
ApplicationFileReport::ApplicationFileReport(const ApplicationFile& file, FileLocation& location,
                                             ReportServices services, ReportSettings settings)
    : file_(file), location_(location), services_(services), settings_(std::move(settings))
{
}

const ReportLines& ApplicationFileReport::compose()
{
    // The flag is set before the writing, so after an exception midway later calls return the
    // partial lines instead of appending a second report to them. Lines added through addLine()
    // before the first call stand above the title; those added afterwards follow the last section.
    if (!composed_) {
        composed_ = true;
        writeHeader();
        writeSections();
    }
    return lines_;
}

void ApplicationFileReport::writeHeader()
{
    addLine("APPLICATION FILE REPORT");
    addEmptyLine();
    const std::string& name = location_.fileName;
    if (!name.empty())
        addLine("File: " + ReportFile::joinPath(location_.directory, name));
    // The settings default to systemLocalTime already; the test covers a caller who passes an
    // empty clock.
    LocalDateTime now = settings_.clock ? settings_.clock() : systemLocalTime();
    addLine("Report created: " + EnglishDateTime(now).format("%B %d, %Y %I:%M%p"));
    addEmptyLine();
}

// A section needs both its presence flag and a successful read; a failed read drops that section
// without a message from here, and the others still follow. The order of the blocks is the order
// of the report. If the presence state cannot be had, the report is the header alone, and run()
// still writes it.
void ApplicationFileReport::writeSections()
{
    namespace rt = recordtype;
    PresenceState present;
    // A record set that is being read or written has nothing to report yet.
    if (!file_.savePresence(present))
        return;

    // The device type is taken from this image whether or not the read succeeds, so the image
    // starts from the defaults. The type selects the capability rules in the context, which is why
    // this record is read ahead of the section blocks even when its own section is left out.
    FileControlImage fileControl = RecordCatalog::fileControlDefaults();
    bool haveFileControl = file_.readFileControl(fileControl);
    DeviceType deviceType = static_cast<DeviceType>(RecordCatalog::integer(FieldId::FileControlDeviceType, fileControl));
    auto rules = makeCapabilities(deviceType, settings_.internalOnly);
    ReportContext context{lines_, deviceType, *rules, services_.dialogs, services_.coordinateSystems,
                          services_.antennas};
    GeneralSections general(context);
    EquipmentSections equipment(context);

    if (present.fileControl && haveFileControl)
        general.fileControl(fileControl);
    // The presence flag is tested first, so && skips the read for an absent record, and the image
    // lives only inside its own if. Most blocks below follow this pattern.
    if (FileStorageImage image{}; present.type[rt::kFileStorage] && file_.readFileStorage(image))
        general.fileStorage(image);
    if (GeneralControlsImage image{}; present.type[rt::kGeneralControls] && file_.readGeneralControls(image))
        general.generalControls(image);
    for (int i = 0; i < ApplicationFile::kSerialPortInstances; ++i) {
        if (!present.serialPort[static_cast<std::size_t>(i)])
            continue;
        if (SerialPortImage image{}; file_.readPrimary(i, image))
            general.serialPort(image);
        // One port can give two sections. The secondary part counts only when its channel is 2:
        // with channel 1 it is skipped, with 2 it comes right after the primary. The reads are
        // independent, so a failed primary does not hold back the secondary.
        if (SerialPortImage image{}; file_.readSecondary(i, image) &&
                                     RecordCatalog::integer(FieldId::SerialPortChannel, image) == kTransmitOnly)
            general.serialPort(image);
    }
    for (int i = 0; i < ApplicationFile::kReferenceNodeInstances; ++i) {
        if (ReferenceNodeImage image{}; present.referenceNode[static_cast<std::size_t>(i)] &&
                                        file_.readReferenceNode(i, image))
            general.referenceNode(image);
    }
    if (OperationalAlarmsImage image{}; present.type[rt::kOperationalAlarms] && file_.readOperationalAlarms(image))
        general.operationalAlarms(image);
    if (DataLoggingImage image{}; present.type[rt::kDataLogging] && file_.readDataLogging(image))
        general.dataLogging(image);
    if (SvEnableImage image{}; present.type[rt::kSvEnable] && file_.readSvEnable(image))
        general.svEnable(image);
    if (GlonassSvEnableImage image{}; present.type[rt::kGlonassSvEnable] && file_.readGlonassSvEnable(image))
        general.glonassSvEnable(image);
    for (int i = 0; i < ApplicationFile::kOutputMessageInstances; ++i) {
        if (OutputMessageImage image{}; present.outputMessage[static_cast<std::size_t>(i)] &&
                                        file_.readOutputMessage(i, image))
            equipment.outputMessage(i, image);
    }
    if (NmeaHeadingAdjustmentImage image{};
        present.type[rt::kNmeaHeadingAdjustment] && file_.readNmeaHeadingAdjustment(image))
        equipment.nmeaHeadingAdjustment(image);
    if (AntennaImage image{}; present.type[rt::kAntenna] && file_.readAntenna(image))
        equipment.antenna(image);
    for (int i = 0; i < ApplicationFile::kDeviceControlInstances; ++i) {
        if (DeviceControlImage image{}; present.deviceControl[static_cast<std::size_t>(i)] &&
                                        file_.readDeviceControl(i, image))
            equipment.deviceControl(image);
    }
    if (StaticKinematicImage image{}; present.type[rt::kStaticKinematic] && file_.readStaticKinematic(image))
        general.staticKinematic(image);

    // Presence is left to the callers to check. The header is filled because the read asks for it,
    // but the section is made from the block alone; a failed read leaves out the heading too.
    auto coordinateSystem = [&](RecordType type, const char* heading) {
        CoordinateSystemHeader header{};
        std::vector<std::uint8_t> block;
        if (file_.readCoordinateSystem(type, header, block))
            equipment.coordinateSystem(heading, block);
    };
    // With an original system on file, the one the receiver used comes first, if present, and the
    // headings tell the two apart. Without an original, the single system gets the plain heading.
    if (present.type[rt::kOriginalCoordinateSystem]) {
        if (present.type[rt::kCoordinateSystem])
            coordinateSystem(rt::kCoordinateSystem, "Receiver used COORDINATE SYSTEM INFORMATION:");
        coordinateSystem(rt::kOriginalCoordinateSystem, "Original COORDINATE SYSTEM INFORMATION:");
    } else if (present.type[rt::kCoordinateSystem]) {
        coordinateSystem(rt::kCoordinateSystem, "COORDINATE SYSTEM INFORMATION:");
    }

    if (TimedActivationImage image{}; present.type[rt::kTimedActivation] && file_.readTimedActivation(image))
        general.timedActivation(image);
    if (ShutdownImage image{}; present.type[rt::kShutdown] && file_.readShutdown(image))
        general.shutdown(image);
    if (RtkNetworkImage image{}; present.type[rt::kRtkNetwork] && file_.readRtkNetwork(image))
        equipment.rtkNetwork(image);
    if (RtcmInputImage image{}; present.type[rt::kRtcmInput] && file_.readRtcmInput(image))
        equipment.rtcmInput(image);
    if (CmrInputImage image{}; present.type[rt::kCmrInput] && file_.readCmrInput(image))
        equipment.cmrInput(image);
    if (ChannelControlImage image{}; present.type[rt::kChannelControl] && file_.readChannelControl(image))
        general.channelControl(image);
    for (int i = 0; i < ApplicationFile::kCustomAntennaModelInstances; ++i) {
        if (CustomAntennaModelImage image{}; present.customAntennaModel[static_cast<std::size_t>(i)] &&
                                             file_.readCustomAntennaModel(i, image))
            equipment.customAntennaModel(i, image);
    }
    if (ReceiverModeImage image{}; present.type[rt::kReceiverMode] && file_.readReceiverMode(image))
        equipment.receiverMode(image);
    if (WaasImage image{}; present.type[rt::kWaas] && file_.readWaas(image))
        equipment.waas(image);
    if (TestModeImage image{}; present.type[rt::kTestMode] && file_.readTestMode(image))
        general.testMode(image);
    if (PositionModeImage image{}; present.type[rt::kPositionMode] && file_.readPositionMode(image))
        equipment.positionMode(image);
    for (int i = 0; i < ApplicationFile::kUnknownRecordInstances; ++i) {
        // These records have no image type, so their bytes are passed on as read.
        if (std::vector<std::uint8_t> record; present.unknown[static_cast<std::size_t>(i)] &&
                                              file_.readUnknown(i, record))
            equipment.unknownRecord(record);
    }
}

ReportOutcome ApplicationFileReport::run()
{
    // Each early return below hands back what was reached so far, starting from no path and both
    // flags false.
    ReportOutcome outcome;
    compose();
    const std::string name = location_.fileName;
    std::string applicationFile = name.empty() ? std::string() : ReportFile::joinPath(location_.directory, name);
    outcome.path = ReportFile::write(lines_.text(), ReportFile::reportPath(location_), location_,
                                     services_.dialogs, settings_.programFolder, applicationFile, services_.files);
    if (!outcome.path)
        return outcome;
    // Both flags are needed to skip the viewer: noViewer without reportOnly changes nothing here.
    if (settings_.reportOnly && settings_.noViewer)
        return outcome;

    ViewerStart started = services_.viewer.start(*outcome.path);
    // A failed start returns before the retention question, so the written file stays and its path
    // is still reported.
    if (started != ViewerStart::Started) {
        services_.dialogs.inform(viewerFailureText(started), MessageIcon::Warning);
        return outcome;
    }
    outcome.viewerStarted = true;
    if (settings_.reportOnly)
        return outcome;

    std::string question = "Do you want to retain this file (" + *outcome.path + ") on your hard disk?";
    if (!services_.dialogs.askYesNo(question, MessageIcon::Question, "Report retention")) {
        std::error_code ignored;
        std::filesystem::remove(*outcome.path, ignored);
        outcome.deleted = true;
    }
    return outcome;
}

}  // namespace rigwell
