#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

// WAAS: the WAAS record's mode, "Off" or "Auto"; a mode the list does not offer shows "Off". The
// record is read again at every refresh. Control: mode.
class WaasPage : public RecordPageOf<WaasImage> {
public:
    WaasPage(PageHost& host, const PageKind& kind);

    void refresh() override;
};

}  // namespace rigwell
