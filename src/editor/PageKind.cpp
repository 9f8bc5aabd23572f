/*
 * Keeps the built-in table of record page kinds and looks up rows in it by record type. Rows set
 * only the first four members, so the flags and hooks keep the defaults of PageKind.
 */
#include "editor/PageKind.h"

#include <array>

namespace rigwell {

namespace {

namespace rt = recordtype;

// Titles and template numbers may repeat: both SV Enable rows use 95 and so share help topic
// 0x2005F. Only the record type tells rows apart. The array size must follow the row count, since
// a missing row would leave a blank entry.
constexpr std::array<PageKind, 24> kPageKinds{{
    {rt::kFileControl, "File", 89, 0},
    {rt::kGeneralControls, "General", 90, 0},
    {rt::kSerialPort, "Serial", 91, 4},
    {rt::kReferenceNode, "Reference", 92, 0},
    {rt::kOperationalAlarms, "Alarm", 93, 0},
    {rt::kDataLogging, "Logging", 94, 0},
    {rt::kSvEnable, "SV Enable", 95, 0},
    {rt::kGlonassSvEnable, "SV Enable", 95, 0},
    {rt::kOutputMessage, "Output", 96, 40},
    {rt::kAntenna, "Antenna", 97, 0},
    {rt::kDeviceControl, "Device", 106, 10},
    {rt::kStaticKinematic, "Static", 99, 0},
    {rt::kCoordinateSystem, "Coordinate System", 39, 0},
    {rt::kRtcmInput, "RTCM Input", 104, 0},
    {rt::kCmrInput, "CMR Input", 2019, 0},
    {rt::kTimedActivation, "Time Activation", 110, 0},
    {rt::kWaas, "WAAS", 109, 0},
    {rt::kShutdown, "Shutdown", 2017, 0},
    {rt::kRtkNetwork, "RTK Network Control", 2018, 0},
    {rt::kCustomAntennaModel, "Antenna Model", 98, 10},
    {rt::kReceiverMode, "Display Mode", 108, 0},
    {rt::kOriginalCoordinateSystem, "Orig. Coordinate System", 39, 0},
    {rt::kTestMode, "Test Mode", 1001, 0},
    {rt::kPositionMode, "Position Mode", 2021, 0},
}};

}  // namespace

std::span<const PageKind> pageKinds()
{
    return kPageKinds;
}

// The pointer leads into the static table, so it stays valid for the whole run.
const PageKind* findPageKind(RecordType type)
{
    for (const PageKind& kind : kPageKinds)
        if (kind.recordType == type)
            return &kind;
    return nullptr;
}

}  // namespace rigwell
