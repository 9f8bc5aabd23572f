#include "receivers/RuleSetCapabilities.h"

#include "receivers/CodeSet.h"
#include "receivers/MessageType.h"
#include "receivers/RecordType.h"

#include <span>
#include <utility>

namespace rigwell {

namespace {

// A rule: for the rule sets named, these values are allowed, and these further ones under
// /internalonly. The first row naming a rule set holds for it.
struct RuleRow {
    CodeSet ruleSets;
    CodeSet allowed;
    CodeSet underInternalOnly{};
};

// A rule that also depends on a key (a message type, a port, a subtype). The first row naming the
// rule set and the key holds; a row marked internalOnly is skipped without /internalonly.
struct KeyedRow {
    CodeSet ruleSets;
    CodeSet keys;
    CodeSet allowed;
    bool internalOnly = false;
};

using namespace messagetype;

constexpr CodeSet kAll = CodeSet::range(-1, 255);

// Rule set 7 derives from rule set 5 and answers as 5, so it is named in no row below.
constexpr int kRuleSet7 = 7;
constexpr int kRuleSet5 = 5;

// Record types (option kind -1): besides these, 58, 1, 2, 6 and 7 always; 23 (Test Mode) under
// /internalonly; 17 (Channel Control) never.
constexpr CodeSet kAlwaysRecords{recordtype::kFileControl, recordtype::kGeneralControls, recordtype::kSerialPort,
                                 recordtype::kSvEnable, recordtype::kOutputMessage};

constexpr RuleRow kRecords[] = {
    {{0}, {0, 3, 4, 5, 8, 9, 10, 14, 15, 16, 22, 24, 25, 26, 35, 39, 40, 55}},
    {{1}, {0, 3, 4, 8, 9, 10, 15, 16}},
    {{2}, {5}},
    {{4}, {0, 3, 5, 8, 9, 10, 15, 16}},
    {{5}, {0, 3, 5, 8, 9, 10, 15, 16, 25}},
    {{6}, {0, 3, 8, 9, 10, 15, 16, 22, 25, 35, 38, 39, 40}, {5, 30}},
    {{8, 12, 14, 18}, {0, 3, 5, 8, 9, 10, 14, 15, 16, 22, 24, 25, 30, 35, 40}},
    {{9, 13, 17}, {0, 3, 5, 8, 10, 14, 15, 16, 22, 24, 25, 30, 35, 40}},
    {{10}, {0, 3, 8, 9, 10, 15, 16, 22, 25, 35, 40}, {5}},
    {{11, 52}, {0, 3, 8, 9, 10, 15, 16, 22, 25, 35, 40, 55}, {5}},
    {{15, 20, 22, 23, 25}, {0, 3, 5, 8, 9, 10, 15, 16, 22, 25, 35, 40, 55}},
    {{45}, {0, 5, 8, 9, 10, 15, 16, 22, 25, 35, 40}},
};

// File Storage record: "As auto power up file" (0, 0, 2).
constexpr CodeSet kPowerUpFile = kAll.without({1, 2, 6});

// General Controls record: rows shown (kind k, value -1) and measurement rates (kind 1).
constexpr RuleRow kGeneralRows[] = {
    {{0}, {1, 3, 5, 6, 7, 9}},
    {{1}, {1, 3}},
    {{2}, {}},
    {{4, 5}, {1}},
    {{6}, {5}},
    {{8, 9, 14}, {1, 5, 6}},
    {{10}, {5, 8}},
    {{11, 15, 20, 22, 23, 25, 45, 52}, {5, 9}},
    {{12, 13, 17, 18}, {1, 5, 6, 8}},
};

constexpr RuleRow kMeasurementRates[] = {
    {{0, 1}, {0, 1, 2}},
    {{2}, {0}},
    {{4, 5, 8, 9, 14, 12, 13, 17, 18}, {0, 1}},
    {{6, 10, 11, 15, 20, 22, 23, 25, 45, 52}, {}},
};

// Serial Port record: "Configure channels separately" (kind 5), ports (kind 0), baud codes by port
// (kind 1, key = port) and "CTS" ports (kind 3).
constexpr CodeSet kSeparateChannels{0};

constexpr RuleRow kSerialPorts[] = {
    {{0, 1, 14}, CodeSet::range(0, 3)},
    {{2, 9, 10, 11, 52, 13, 17}, {0, 1}},
    {{4, 5, 6, 8, 12, 18, 15, 20, 22, 23, 25, 45}, CodeSet::range(0, 2)},
};

constexpr CodeSet kBaudSlow{0, 1, 2, 4, 5};
constexpr KeyedRow kBaudCodes[] = {
    {{5, 13, 17}, {1}, kBaudSlow | CodeSet{6}},
    {{1, 2, 4, 5, 13, 17}, kAll, kBaudSlow},
    {{0, 6}, kAll, kBaudSlow | CodeSet::range(6, 10)},
    {{8, 12, 18, 9, 10, 11, 52, 14, 15, 20, 22, 23, 25, 45}, kAll, kBaudSlow | CodeSet{6, 7}},
};

constexpr RuleRow kCtsPorts[] = {
    {{0, 1, 2}, CodeSet::range(0, 3)},
    {{4, 6}, {0}},
    {{5, 8, 12, 18, 13, 17, 14}, {0, 2, 3}},
    {{9}, {1}},
    {{10, 11, 52, 15, 20, 22, 23, 25, 45}, {}},
};

// Data Logging record: rows shown (kind k, value -1), measurement (kind 1) and position (kind 2)
// logging rates.
constexpr RuleRow kLoggingRows[] = {
    {{0}, {0, 3}},
    {{1, 4, 5}, {}},
    {{2}, {0}},
    {{9}, {3, 7}},
    {kAll, {3, 7, 8}},
};

constexpr RuleRow kMeasurementLogRates[] = {
    {{0, 9}, CodeSet::range(1, 12)},
    {{1}, {}},
    {{2}, CodeSet::range(3, 11)},
    {{4, 5}, CodeSet::range(3, 9)},
    {kAll, CodeSet::range(1, 9) | CodeSet{12}},
};

constexpr RuleRow kPositionLogRates[] = {
    {{0, 9}, CodeSet::range(1, 12)},
    {{1}, {}},
    {{2}, CodeSet::range(3, 11)},
    {{4, 5}, CodeSet::range(3, 10)},
    {kAll, CodeSet::range(1, 10) | CodeSet{12}},
};

// SV Enable records: GPS slots (record 6) and GLONASS slots (record 55).
constexpr CodeSet kGpsSlots = CodeSet::range(0, 31);
constexpr CodeSet kGlonassSlots = CodeSet::range(0, 23);
constexpr CodeSet kGlonassRuleSets{0, 11, 15, 20, 22, 23, 25, 52};

// Output Message record, kind 0: message types and NMEA sentence codes (the two never share a code).
constexpr RuleRow kMessageTypes[] = {
    {{0, 1, 2, 4, 5, 8, 12, 13, 14, 17, 18}, {kCmr, kRtcm, kRt17, kGsof, kPps, kNmea}},
    {{6}, {kCmr, kRtcm, kRt17, kGsof, kPps, kNmea}, {kControls, kCan}},
    {{9, 22}, {kCmr, kRtcm, kRt17, kGsof, kNmea}},
    {{10, 11, 15, 20, 23, 25, 45, 52}, {kCmr, kRtcm, kRt17, kGsof, kCan, kNmea}},
};

constexpr CodeSet kCommonNmea = CodeSet::range(6, 8) | CodeSet::range(12, 18);
constexpr RuleRow kNmeaSentences[] = {
    {{0}, {23, 29, 31, 32, 33, 34, 35, 38}},
    {{1}, {}, {33, 34, 35}},
    {{2}, {}},
    {{4, 5, 8, 12, 13, 14}, {23}},
    {{6, 10, 11, 15, 20, 22, 23, 25, 45, 52}, {23, 29, 31, 32, 38}, {33, 34, 35}},
    {{9}, {23, 29, 31, 32}, {35}},
    {{17, 18}, {23, 38}},
};

// Output ports (kind 1, key = message type or -1). Wide types: -1 (any), 255 (Port Off), 2 (CMR)
// and 3 (RTCM).
constexpr CodeSet kWideTypes{-1, kPortOff, kCmr, kRtcm};
constexpr CodeSet kNarrowTypes{kAllPortsOff, kRt17, kPps, kControls, kNmea};
constexpr KeyedRow kOutputPorts[] = {
    {{0}, kAll, CodeSet::range(0, 5)},
    {{1, 14}, kAll, CodeSet::range(0, 3)},
    {{2, 9, 13, 17}, kAll, {0, 1}},
    {{4, 5, 8, 12, 18}, kAll, CodeSet::range(0, 2)},
    {{6}, {kPortOff}, {0, 1, 2, 4, 5}, true},
    {{6}, {kControls, kCan}, {4, 5}, true},
    {{6}, {-1}, {0, 1, 2, 4, 5}},
    {{6}, kAll, CodeSet::range(0, 2)},
    {{10, 11, 52}, {-1, kPortOff, kCmr, kGsof}, {0, 1, 4, 5}},
    {{10, 11, 52}, {kAllPortsOff, kRtcm, kRt17, kPps, kControls, kNmea}, {0, 1}},
    {{10, 11, 52}, {kCan}, {4, 5}},
    {{15, 20, 23, 25}, kWideTypes, CodeSet::range(0, 4)},
    {{15, 20, 23, 25}, {kGsof}, {0, 1, 2, 4}},
    {{15, 20, 23, 25}, kNarrowTypes, CodeSet::range(0, 2)},
    {{15, 20, 23, 25}, {kCan}, {4}},
    {{22}, kWideTypes, CodeSet::range(0, 3)},
    {{22}, kNarrowTypes | CodeSet{kGsof, kCan}, CodeSet::range(0, 2)},
    {{45}, kWideTypes | CodeSet{kGsof}, {0, 1, 2, 4}},
    {{45}, kNarrowTypes, CodeSet::range(0, 2)},
    {{45}, {kCan}, {4}},
};

// Output frequencies (kind 2). Codes: 13 20 Hz, 1 10 Hz, 2 5 Hz, 11 2 Hz, 3 1 Hz, then the slow
// ones from 2 seconds to 10 minutes, 255 once only.
constexpr int kOneHz = 3;
constexpr CodeSet kSlow{3, 4, 5, 6, 12, 7, 8, 9, 10};
constexpr CodeSet kAllFrequencies = kSlow | CodeSet{13, 1, 2, 11, 255};

// CMR by subtype (key): 1 "CMR Fast Update" runs at 10 and 5 Hz, 0 and 2 at 1 Hz. A subtype of -1
// asks whether any subtype may use the code.
constexpr KeyedRow kCmrFrequencies[] = {
    {{1, 2, 4, 5}, kAll, {kOneHz}},
    {kAll, {1}, {1, 2}},
    {kAll, {0, 2}, {kOneHz}},
    {kAll, {-1}, {1, 2, kOneHz}},
};

// The other message types (key), whatever the subtype.
constexpr CodeSet kGsofNmea{kGsof, kNmea};
constexpr CodeSet kAllRated{kRt17, kGsof, kNmea, kControls, kCan};
constexpr KeyedRow kOtherFrequencies[] = {
    {{0}, kAllRated, kAllFrequencies},
    {{1}, kAllRated, kSlow | CodeSet{2}},
    {{2, 4, 5}, kAllRated, kSlow},
    {{6}, CodeSet{kRt17} | kGsofNmea, kSlow | CodeSet{13, 1, 2, 11}},
    {{6}, {kControls, kCan}, kSlow | CodeSet{13, 1, 2}},
    {{8, 12, 13, 14, 17, 18}, {kRt17}, kSlow | CodeSet{1, 2, 11}},
    {{8, 12, 13, 14, 17, 18}, kGsofNmea, kSlow | CodeSet{13, 1, 2, 11}},
    {{8, 12, 13, 14, 17, 18}, {kControls, kCan}, kSlow | CodeSet{13, 1, 2}},
    {{9}, CodeSet{kRt17} | kGsofNmea, kSlow | CodeSet{1, 2, 11}},
    {{9}, {kControls, kCan}, kSlow | CodeSet{13, 1, 2}},
    {{10, 11, 15, 20, 22, 23, 25, 45, 52}, {kRt17}, kSlow | CodeSet{1, 2, 11}},
    {{10, 11, 15, 20, 22, 23, 25, 45, 52}, kGsofNmea, kSlow | CodeSet{13, 1, 2, 11}},
    {{10, 11, 15, 20, 22, 23, 25, 45, 52}, {kControls}, kSlow | CodeSet{13, 1, 2}},
    {{10, 11, 15, 20, 22, 23, 25, 45, 52}, {kCan}, {1, 2, 3}},
};

// CMR, RTCM and RT17 options (kind 4, argument 5 picks the list by message type).
constexpr int kRtcmVersionList = 3;
constexpr RuleRow kCmrSubtypes[] = {
    {{1, 2}, {}},
    {{4, 5}, {0, 2}},
    {kAll, {0, 1, 2}},
};
constexpr CodeSet kRtcmVersionRuleSets = kAll.without({0, 1, 2, 4, 5});

// GSOF subtypes (kind 5).
constexpr CodeSet kCommonGsof = CodeSet::range(0, 16) | CodeSet{26};
constexpr RuleRow kGsofSubtypes[] = {
    {{0, 15, 20, 22, 23, 25, 45}, CodeSet::range(27, 30) | CodeSet::range(32, 34) | CodeSet{37},
        {31, 35, 36, 38, 39}},
    {{1, 2, 4, 5}, {27}},
    {{6, 9, 10}, CodeSet::range(27, 30) | CodeSet{32}, {31}},
    {{8, 12, 13, 14, 17, 18}, {}},
    {{11, 52}, CodeSet::range(27, 30) | CodeSet::range(32, 34), {31, 35, 36, 37, 38, 39}},
};

// "Limit Bandwidth" for CMR (kind 6).
constexpr CodeSet kBandwidthLimit{0, 15, 20, 22, 23, 25, 45};

// Device Control record: devices (kind 0), power output states (kind 1, argument 5 = 0) and the
// 1 PPS slope choice (kind 1, value 0, argument 5 = 2).
constexpr RuleRow kDevices[] = {
    {{0}, CodeSet::range(0, 6) | CodeSet{10}},
    {{1}, {0, 2, 6}},
    {{2, 9, 13, 17}, {}},
    {{4}, {0}},
    {{5, 8, 12, 14, 18}, {0, 1, 2}},
    {{6}, {2, 6}, {7}},
    {{10, 11, 15, 20, 23, 25, 45, 52}, {6, 10}, {1, 7}},
    {{22}, {6}, {1}},
};

constexpr RuleRow kPowerStates[] = {
    {{0}, {1, 2}},
    {{1, 2, 9, 13, 17, 6}, {}},
    {kAll, {2}},
};

constexpr CodeSet kPpsSlope{0, 8, 12, 14, 18};

// Receiver Mode record: "Enable Autobase" (kind 0).
constexpr CodeSet kAutobase{6};

struct CsibRow {
    CodeSet ruleSets;
    CsibVersionRange range;
};
constexpr CsibRow kCsibVersions[] = {
    {{0, 10, 11, 15, 20, 22, 23, 25, 45, 52}, {1.0F, 10.5F}},
    {{1, 2, 4, 5, 6, 8, 9, 14, 17, 18}, {1.0F, 1.0F}},
    {{12, 13}, {0.0F, 0.0F}},
};

const RuleRow* rowOf(std::span<const RuleRow> rows, int ruleSet)
{
    for (const RuleRow& row : rows) {
        if (row.ruleSets.contains(ruleSet))
            return &row;
    }
    return nullptr;
}

template <typename InternalOnly>
bool allowedBy(std::span<const RuleRow> rows, int ruleSet, int value, InternalOnly internalOnly)
{
    const RuleRow* row = rowOf(rows, ruleSet);
    if (!row)
        return false;
    if (row->allowed.contains(value))
        return true;
    return row->underInternalOnly.contains(value) && internalOnly();
}

template <typename InternalOnly>
bool allowedBy(std::span<const KeyedRow> rows, int ruleSet, int key, int value, InternalOnly internalOnly)
{
    for (const KeyedRow& row : rows) {
        if (!row.ruleSets.contains(ruleSet) || !row.keys.contains(key))
            continue;
        if (row.internalOnly && !internalOnly())
            continue;
        return row.allowed.contains(value);
    }
    return false;
}

}  // namespace

RuleSetCapabilities::RuleSetCapabilities(int ruleSet, DeviceType deviceType, InternalOnlyQuery internalOnly)
    : ReceiverCapabilities(ruleSet, deviceType),
      rules_(ruleSet == kRuleSet7 ? kRuleSet5 : ruleSet),
      internalOnly_(std::move(internalOnly))
{
}

bool RuleSetCapabilities::allows(int recordType, int optionKind, int value, int arg4, int arg5) const
{
    auto io = [this] { return internalOnly(); };
    if (optionKind == kAny)
        return allowsRecordType(recordType);

    switch (recordType) {
    case 0:  // File Storage
        return optionKind == 0 && value == 2 && kPowerUpFile.contains(rules_);
    case 1:  // General Controls
        if (value == kAny)
            return allowedBy(kGeneralRows, rules_, optionKind, io);
        return optionKind == 1 && allowedBy(kMeasurementRates, rules_, value, io);
    case 2:  // Serial Port
        switch (optionKind) {
        case 0:
            return allowedBy(kSerialPorts, rules_, value, io);
        case 1:
            return allowedBy(kBaudCodes, rules_, arg5, value, io);
        case 3:
            return value == 1 && allowedBy(kCtsPorts, rules_, arg5, io);
        case 5:
            return kSeparateChannels.contains(rules_);
        default:
            return false;
        }
    case 5:  // Data Logging
        if (value == kAny)
            return allowedBy(kLoggingRows, rules_, optionKind, io);
        if (optionKind == 1)
            return allowedBy(kMeasurementLogRates, rules_, value, io);
        if (optionKind == 2)
            return allowedBy(kPositionLogRates, rules_, value, io);
        return false;
    case 6:  // SV Enable, GPS
        return optionKind == 0 && kGpsSlots.contains(value);
    case 55:  // SV Enable, GLONASS
        return optionKind == 0 && kGlonassSlots.contains(value) && kGlonassRuleSets.contains(rules_);
    case 7:
        return allowsOutputMessage(optionKind, value, arg4, arg5);
    case 9:  // Device Control
        if (optionKind == 0)
            return allowedBy(kDevices, rules_, value, io);
        if (optionKind == 1 && arg5 == 0)
            return allowedBy(kPowerStates, rules_, value, io);
        if (optionKind == 1 && arg5 == 2)
            return value == 0 && kPpsSlope.contains(rules_);
        return false;
    case 38:  // Receiver Mode
        return optionKind == 0 && kAutobase.contains(rules_);
    default:
        return false;
    }
}

bool RuleSetCapabilities::allowsRecordType(int recordType) const
{
    if (recordType == recordtype::kChannelControl)
        return false;
    if (kAlwaysRecords.contains(recordType))
        return true;
    if (recordType == recordtype::kTestMode)
        return internalOnly();
    return allowedBy(kRecords, rules_, recordType, [this] { return internalOnly(); });
}

bool RuleSetCapabilities::allowsOutputMessage(int optionKind, int value, int arg4, int arg5) const
{
    auto io = [this] { return internalOnly(); };
    switch (optionKind) {
    case 0:
        return allowedBy(kMessageTypes, rules_, value, io) || kCommonNmea.contains(value)
            || allowedBy(kNmeaSentences, rules_, value, io);
    case 1:
        return allowedBy(kOutputPorts, rules_, arg4, value, io);
    case 2:
        return allowsOutputFrequency(value, arg4, arg5);
    case 4:
        if (arg5 == kCmr) {
            const RuleRow* row = rowOf(kCmrSubtypes, rules_);
            if (!row)
                return false;
            return value == kAny ? !row->allowed.empty() : row->allowed.contains(value);
        }
        if (arg5 == kRtcm)
            return value == kRtcmVersionList && kRtcmVersionRuleSets.contains(rules_);
        if (arg5 == kRt17)
            return false;  // the Real Time 17 flag bits are offered by no receiver
        return false;
    case 5:
        return kCommonGsof.contains(value) || allowedBy(kGsofSubtypes, rules_, value, io);
    case 6:
        return kBandwidthLimit.contains(rules_);
    default:
        return false;
    }
}

bool RuleSetCapabilities::allowsOutputFrequency(int code, int subtype, int messageType) const
{
    auto io = [this] { return internalOnly(); };
    if (messageType == kRtcm || messageType == kPps)
        return code == kOneHz;
    if (messageType == kCmr)
        return allowedBy(kCmrFrequencies, rules_, subtype, code, io);
    return allowedBy(kOtherFrequencies, rules_, messageType, code, io);
}

CsibVersionRange RuleSetCapabilities::csibVersionRange(int /*unused*/) const
{
    for (const CsibRow& row : kCsibVersions) {
        if (row.ruleSets.contains(rules_))
            return row.range;
    }
    return {};
}

}  // namespace rigwell
