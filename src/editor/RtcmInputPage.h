#pragma once

#include "editor/StationInputPage.h"

namespace rigwell {

// The RTCM Input page; the distance row only for device types 0 to 6.
class RtcmInputPage final : public StationInputPage<RtcmInputImage> {
public:
    RtcmInputPage(PageHost& host, const PageKind& kind);
};

}  // namespace rigwell
