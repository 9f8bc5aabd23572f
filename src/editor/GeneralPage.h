#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

// The General page: the General Controls record. Which rows are shown, and where, follows the
// capabilities of the file's device type; receivers with per-signal tracking get the Tracking
// Settings dialog instead of the Tracking Type row.
class GeneralPage : public RecordPageOf<GeneralControlsImage> {
public:
    GeneralPage(PageHost& host, const PageKind& kind);

    void refresh() override;

protected:
    void placeRows() override;

private:
    void openTrackingSettings();
};

}  // namespace rigwell
