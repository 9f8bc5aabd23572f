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

}  // namespace rigwell
