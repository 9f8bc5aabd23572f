#pragma once

#include "editor/StationInputPage.h"

namespace rigwell {

// The CMR Input page.
class CmrInputPage final : public StationInputPage<CmrInputImage> {
public:
    CmrInputPage(PageHost& host, const PageKind& kind);
};

}  // namespace rigwell
