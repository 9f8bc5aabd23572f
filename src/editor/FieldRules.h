#pragma once

#include "controls/FieldValidation.h"

namespace rigwell {

// Every validated edit field of the pages and option dialogs, one row each in fieldRule's table.
enum class FieldRule {
    FileName,
    LoggingFileName,
    ReferenceName,
    ReferenceRtcmStationId,
    ReferenceCmrStationId,
    ReferenceLatitudeDegrees,
    ReferenceLatitudeMinutes,
    ReferenceLatitudeSeconds,
    ReferenceLongitudeDegrees,
    ReferenceLongitudeMinutes,
    ReferenceLongitudeSeconds,
    ReferenceHeight,
    RtcmStationId,
    RtcmSwitchDistance,
    CmrStationId,
    CutoffLength,
    HeadingAdjustment,
    AntennaMeasuredHeight,  // the page sets its length
    OutputBandwidth,
    CanDelay,
    Count
};

// The checks of one field: maximum length, allowed characters with their message and caption, and an
// integer range where the field has one.
const FieldValidation& fieldRule(FieldRule rule);

}  // namespace rigwell
