#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

// The small option pages, one short record each. Their bytes, defaults and item texts come from the
// catalog; each page only binds its controls.

// Alarm: the Operational Alarms record. Controls: pdopAlarm, kinematicAlarm.
class AlarmPage : public RecordPageOf<OperationalAlarmsImage> {
public:
    AlarmPage(PageHost& host, const PageKind& kind);
};

// Static: the Static/Kinematic record's start mode; any value but 0 is static. Controls:
// kinematic, static.
class StaticPage : public RecordPageOf<StaticKinematicImage> {
public:
    StaticPage(PageHost& host, const PageKind& kind);
};

// Shutdown: the Shutdown record. Controls: yes, no.
class ShutdownPage : public RecordPageOf<ShutdownImage> {
public:
    ShutdownPage(PageHost& host, const PageKind& kind);
};

// Test Mode: the Test Mode record's enabled byte; the units byte is carried as read. Controls: yes,
// no.
class TestModePage : public RecordPageOf<TestModeImage> {
public:
    TestModePage(PageHost& host, const PageKind& kind);
};

// WAAS: the WAAS record's mode, "Off" or "Auto"; a mode the list does not offer shows "Off". The
// record is read again at every refresh. Control: mode.
class WaasPage : public RecordPageOf<WaasImage> {
public:
    WaasPage(PageHost& host, const PageKind& kind);

    void refresh() override;
};

}  // namespace rigwell
