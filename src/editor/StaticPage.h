#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

// Static: the Static/Kinematic record's start mode; any value but 0 is static. Controls:
// kinematic, static.
class StaticPage : public RecordPageOf<StaticKinematicImage> {
public:
    StaticPage(PageHost& host, const PageKind& kind);
};

}  // namespace rigwell
