/*
 * Configures the shared station input page for CMR: its field, label, rule and value 255.
 */
#include "editor/CmrInputPage.h"

#include <optional>

namespace rigwell {

CmrInputPage::CmrInputPage(PageHost& host, const PageKind& kind)
    : StationInputPage(host, kind,
                       {FieldId::CmrStationId, 255, "ID (0-31):", FieldRule::CmrStationId, std::nullopt, true})
{
}

}  // namespace rigwell
