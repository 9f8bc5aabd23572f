#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

// Alarm: the Operational Alarms record. Controls: pdopAlarm, kinematicAlarm.
class AlarmPage : public RecordPageOf<OperationalAlarmsImage> {
public:
    AlarmPage(PageHost& host, const PageKind& kind);
};

}  // namespace rigwell
