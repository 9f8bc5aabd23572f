#include "shell/StandardPages.h"

#include "antenna/AntennaModelPage.h"
#include "antenna/AntennaPage.h"
#include "antennalib/files/CalibrationFileLibrary.h"
#include "appfile/ApplicationFile.h"
#include "appfile/RecordCatalog.h"
#include "coordsys/CoordinateSystemPage.h"
#include "editor/FilePage.h"
#include "editor/GeneralPage.h"
#include "editor/DevicePage.h"
#include "editor/OutputPage.h"
#include "editor/LoggingPage.h"
#include "editor/ReferencePage.h"
#include "editor/SerialPage.h"
#include "editor/EditorOptions.h"
#include "editor/PositionModePage.h"
#include "editor/RtkNetworkPage.h"
#include "editor/SmallOptionPages.h"
#include "editor/StationInputPage.h"
#include "editor/SvEnablePage.h"
#include "editor/TimeActivationPage.h"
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
    return [&antennas](PageHost& host, const PageKind& kind) { return std::make_unique<Page>(host, kind, antennas); };
}

std::vector<P::Row> rows(AntennaLibrary& antennas, CoordinateSystemServices* coordinateSystems)
{
    // The coordinate system pages need the components; a table without them has no such pages.
    const P::Factory coordinateSystemPage =
        coordinateSystems != nullptr ? CoordinateSystemPage::factory(*coordinateSystems) : P::Factory{};
    // record type, title, template, limit, removable, always built, built when, hidden when, joins
    // after leaving; factory
    return {
        {{rt::kFileControl, "File", 89, 0, false, true}, P::of<FilePage>()},
        {{rt::kGeneralControls, "General", 90}, P::of<GeneralPage>()},
        {{rt::kSerialPort, "Serial", 91, 4}, P::of<SerialPage>()},
        {{rt::kReferenceNode, "Reference", 92, 0, true, false, nullptr, nullptr, displayModeJoins},
         P::of<ReferencePage>()},
        {{rt::kOperationalAlarms, "Alarm", 93}, P::of<AlarmPage>()},
        {{rt::kDataLogging, "Logging", 94}, P::of<LoggingPage>()},
        {{rt::kSvEnable, "SV Enable", 95}, P::of<SvEnablePage>()},
        {{rt::kGlonassSvEnable, "SV Enable", 95}, P::of<SvEnablePage>()},
        {{rt::kOutputMessage, "Output", 96, 40, true, false, nullptr, outputHidden}, P::of<OutputPage>()},
        {{rt::kAntenna, "Antenna", 97}, withAntennas<AntennaPage>(antennas)},
        {{rt::kDeviceControl, "Device", 106, 10}, P::of<DevicePage>()},
        {{rt::kStaticKinematic, "Static", 99}, P::of<StaticPage>()},
        {{rt::kCoordinateSystem, "Coordinate System", 39}, coordinateSystemPage},
        {{rt::kRtcmInput, "RTCM Input", 104}, P::of<RtcmInputPage>()},
        {{rt::kCmrInput, "CMR Input", 2019}, P::of<CmrInputPage>()},
        {{rt::kTimedActivation, "Time Activation", 110}, P::of<TimeActivationPage>()},
        {{rt::kWaas, "WAAS", 109}, P::of<WaasPage>()},
        {{rt::kShutdown, "Shutdown", 2017}, P::of<ShutdownPage>()},
        {{rt::kRtkNetwork, "RTK Network Control", 2018}, P::of<RtkNetworkPage>()},
        {{rt::kCustomAntennaModel, "Antenna Model", 98, 10}, withAntennas<AntennaModelPage>(antennas)},
        {{rt::kReceiverMode, "Display Mode", 108, 0, false}, P::of<DisplayModePage>()},
        {{rt::kOriginalCoordinateSystem, "Orig. Coordinate System", 39, 0, true, false,
          originalCoordinateSystemBuilt},
         coordinateSystemPage},
        {{rt::kTestMode, "Test Mode", 1001}, P::of<TestModePage>()},
        {{rt::kPositionMode, "Position Mode", 2021}, P::of<PositionModePage>()},
    };
}

}  // namespace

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
