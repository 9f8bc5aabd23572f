#pragma once

#include "appfile/RecordImages.h"
#include "controls/PageDialog.h"

namespace rigwell {

// The per-signal tracking choices of the General Controls record (bytes 9 to 15), edited on the
// General page's copy. OK writes them back; Cancel writes nothing. Its lists: gpsL1, gpsL2, l2cs,
// l5Signal, glonassL1, glonassL2; its check box l5Enabled.
class TrackingSettingsDialog : public PageDialog {
public:
    TrackingSettingsDialog(Dialogs* dialogs, GeneralControlsImage& record);

protected:
    void accept() override;

private:
    GeneralControlsImage& record_;
};

}  // namespace rigwell
