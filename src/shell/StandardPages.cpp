#include "shell/StandardPages.h"

#include "antenna/AntennaModelPage.h"
#include "antenna/AntennaPage.h"
#include "antennalib/files/CalibrationFileLibrary.h"
#include "appfile/ApplicationFile.h"
#include "appfile/RecordCatalog.h"
#include "coordsys/CoordinateSystemPage.h"
#include "editor/FilePage.h"
#include "editor/GeneralPage.h"
#include "editor/AlarmPage.h"
#include "editor/DevicePage.h"
#include "editor/DisplayModePage.h"
#include "editor/CmrInputPage.h"
#include "editor/OutputPage.h"
#include "editor/LoggingPage.h"
#include "editor/ReferencePage.h"
#include "editor/SerialPage.h"
#include "editor/StaticPage.h"
#include "editor/EditorOptions.h"
#include "editor/PositionModePage.h"
#include "editor/RtcmInputPage.h"
#include "editor/RtkNetworkPage.h"
#include "editor/SvEnablePage.h"
#include "editor/TimeActivationPage.h"
#include "editor/WaasPage.h"
#include "editor/YesNoPage.h"
#include "receivers/MessageType.h"

namespace rigwell {

namespace {

namespace rt = recordtype;
using P = PageRegistry;

// Output messages of types the program does not edit stay in the file without a page.
bool outputHidden(const ApplicationFile& file, int index, const EditorOptions& options)
{
    OutputMessageImage image{};
    if (!file.readOutputMessage(index, image))
        return false;
    return outputMessageHidden(static_cast<int>(RecordCatalog::integer(FieldId::OutputMessageType, image)),
                               options.internalOnly);
}

// Leaving the Reference page with autobase on brings the Display Mode page into the file.
int displayModeJoins(const ApplicationFile& file)
{
    ReceiverModeImage mode{};
    // The tests run from left to right and stop at the first failure, so the autobase field is
    // taken from mode only after a successful read. In the other cases the answer is -1, and no
    // page joins.
    const bool autobase = file.isPresent(rt::kReceiverMode) && file.readReceiverMode(mode) &&
                          RecordCatalog::integer(FieldId::ReceiverAutobase, mode) == 1;
    return autobase ? rt::kReceiverMode : -1;
}

bool originalCoordinateSystemBuilt(const ApplicationFile& file, const EditorOptions& options)
{
    return file.isPresent(rt::kOriginalCoordinateSystem) && options.internalOnly;
}

// The antenna pages' factory: the page asks the program's antenna library.
template <typename Page>
P::Factory withAntennas(AntennaLibrary& antennas)
{
    // The factory keeps a reference to the library, so the library must outlive the registry that
    // holds the factory.
    return [&antennas](PageHost& host, const PageKind& kind) { return std::make_unique<Page>(host, kind, antennas); };
}

P::Factory yesNoPage(const char* caption, FieldId flag)
{
    return [caption, flag](PageHost& host, const PageKind& kind) {
        return std::make_unique<YesNoPage>(host, kind, caption, flag);
    };
}

std::vector<P::Row> rows(AntennaLibrary& antennas, CoordinateSystemServices* coordinateSystems)
{
    // The coordinate system pages need the components; a table without them has no such pages.
    const P::Factory coordinateSystemPage =
        coordinateSystems != nullptr ? CoordinateSystemPage::factory(*coordinateSystems) : P::Factory{};
    return {
        {{.recordType = rt::kFileControl, .title = "File", .templateNumber = 89, .removable = false,
          .alwaysBuilt = true},
         P::of<FilePage>()},
        {{.recordType = rt::kGeneralControls, .title = "General", .templateNumber = 90}, P::of<GeneralPage>()},
        {{.recordType = rt::kSerialPort, .title = "Serial", .templateNumber = 91, .limit = 4}, P::of<SerialPage>()},
        {{.recordType = rt::kReferenceNode, .title = "Reference", .templateNumber = 92,
          .joinsAfterLeaving = displayModeJoins},
         P::of<ReferencePage>()},
        {{.recordType = rt::kOperationalAlarms, .title = "Alarm", .templateNumber = 93}, P::of<AlarmPage>()},
        {{.recordType = rt::kDataLogging, .title = "Logging", .templateNumber = 94}, P::of<LoggingPage>()},
        {{.recordType = rt::kSvEnable, .title = "SV Enable", .templateNumber = 95}, P::of<SvEnablePage>()},
        {{.recordType = rt::kGlonassSvEnable, .title = "SV Enable", .templateNumber = 95}, P::of<SvEnablePage>()},
        {{.recordType = rt::kOutputMessage, .title = "Output", .templateNumber = 96, .limit = 40,
          .hiddenWhen = outputHidden},
         P::of<OutputPage>()},
        {{.recordType = rt::kAntenna, .title = "Antenna", .templateNumber = 97}, withAntennas<AntennaPage>(antennas)},
        {{.recordType = rt::kDeviceControl, .title = "Device", .templateNumber = 106, .limit = 10},
         P::of<DevicePage>()},
        {{.recordType = rt::kStaticKinematic, .title = "Static", .templateNumber = 99}, P::of<StaticPage>()},
        {{.recordType = rt::kCoordinateSystem, .title = "Coordinate System", .templateNumber = 39},
         coordinateSystemPage},
        {{.recordType = rt::kRtcmInput, .title = "RTCM Input", .templateNumber = 104}, P::of<RtcmInputPage>()},
        {{.recordType = rt::kCmrInput, .title = "CMR Input", .templateNumber = 2019}, P::of<CmrInputPage>()},
        {{.recordType = rt::kTimedActivation, .title = "Time Activation", .templateNumber = 110},
         P::of<TimeActivationPage>()},
        {{.recordType = rt::kWaas, .title = "WAAS", .templateNumber = 109}, P::of<WaasPage>()},
        {{.recordType = rt::kShutdown, .title = "Shutdown", .templateNumber = 2017},
         yesNoPage("Shutdown Enabled", FieldId::ShutdownEnabled)},
        {{.recordType = rt::kRtkNetwork, .title = "RTK Network Control", .templateNumber = 2018},
         P::of<RtkNetworkPage>()},
        {{.recordType = rt::kCustomAntennaModel, .title = "Antenna Model", .templateNumber = 98, .limit = 10},
         withAntennas<AntennaModelPage>(antennas)},
        {{.recordType = rt::kReceiverMode, .title = "Display Mode", .templateNumber = 108, .removable = false},
         P::of<DisplayModePage>()},
        {{.recordType = rt::kOriginalCoordinateSystem, .title = "Orig. Coordinate System", .templateNumber = 39,
          .builtWhen = originalCoordinateSystemBuilt},
         coordinateSystemPage},
        {{.recordType = rt::kTestMode, .title = "Test Mode", .templateNumber = 1001},
         yesNoPage("Test mode enabled", FieldId::TestModeEnabled)},
        {{.recordType = rt::kPositionMode, .title = "Position Mode", .templateNumber = 2021},
         P::of<PositionModePage>()},
    };
}

}  // namespace

// The empty library is built on first use and lives until the program ends, so factories can refer
// to it.
AntennaLibrary& noAntennas()
{
    static CalibrationFileLibrary none(AntennaCatalogueFile{}, {});
    return none;
}

PageRegistry standardPageRegistry(AntennaLibrary* antennas, CoordinateSystemServices* coordinateSystems)
{
    return PageRegistry(rows(antennas != nullptr ? *antennas : noAntennas(), coordinateSystems));
}

const PageRegistry& standardPageRegistry()
{
    static const PageRegistry registry(rows(noAntennas(), nullptr));
    return registry;
}


}  // namespace rigwell
