#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

// The Position Mode page: the solution types for short and for long baselines, the baseline length
// that separates them (metres, 0 to 32000) and forced dual-frequency processing. Controls:
// shortSolution, longSolution, cutoff, forceDual.
class PositionModePage : public RecordPageOf<PositionModeImage> {
public:
    PositionModePage(PageHost& host, const PageKind& kind);
};

// The Display Mode page: the display mode of the Receiver Mode record, which the Reference page
// writes too (its autobase byte). The page therefore reads the shared record again before it is
// shown and at every refresh, and writes it whole with the autobase byte as it read it. Control:
// displayMode.
class DisplayModePage : public RecordPageOf<ReceiverModeImage> {
public:
    DisplayModePage(PageHost& host, const PageKind& kind);

    void refresh() override;
    void reloadShared() override;
};

}  // namespace rigwell
