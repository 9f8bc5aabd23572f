#pragma once

#include "appfile/ApplicationFile.h"
#include "editor/OpenMode.h"
#include "editor/PageCounters.h"
#include "receivers/RecordType.h"

#include <string>

namespace rigwell {

class Dialogs;
class PageDialog;
class ReceiverCapabilities;
struct EditorOptions;

// What a record page reaches of the configuration file window that hosts it. The window implements
// it; page tests may use a small host of their own.
class PageHost {
public:
    virtual ~PageHost() = default;

    virtual ApplicationFile& applicationFile() = 0;
    virtual const ReceiverCapabilities& capabilities() const = 0;
    virtual const EditorOptions& options() const = 0;
    virtual Dialogs& dialogs() = 0;
    virtual OpenMode openMode() const = 0;
    virtual PageCounters& pageCounters() = 0;
    // The current time in UTC (the Time Activation page proposes it); the window's is injected.
    virtual LocalDateTime utcNow() const { return systemUtcTime(); }

    // The relabel notification: the titles of the pages of this record type have changed. Posted,
    // so it is handled after the event that caused it.
    virtual void postRelabel(RecordType type) = 0;

    // The File page hands over the stored name; the window derives its file name from it unless the
    // file came from disk.
    virtual void takeStoredName(const std::string& name) = 0;

    // Runs a page's modal dialog (Tracking Settings, the device dialogs) until it ends; without a
    // display it ends cancelled.
    virtual void runModal(PageDialog& dialog) = 0;
};

}  // namespace rigwell
