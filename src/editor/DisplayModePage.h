#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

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
