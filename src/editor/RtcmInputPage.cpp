#include "editor/RtcmInputPage.h"

#include <optional>

namespace rigwell {

RtcmInputPage::RtcmInputPage(PageHost& host, const PageKind& kind)
    : StationInputPage(host, kind,
                       {FieldId::RtcmStationId, -1, "ID (0-1023):", FieldRule::RtcmStationId,
                        FieldId::RtcmSeparationRange, false})
{
}

}  // namespace rigwell
