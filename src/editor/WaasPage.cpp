#include "editor/WaasPage.h"

#include "editor/Form.h"

namespace rigwell {

WaasPage::WaasPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    bindValue(Form(panel()).filledChoice("mode", "&Mode:", ChoiceTable::WaasMode), FieldId::WaasMode, 0);
}

void WaasPage::refresh()
{
    // Unstored choices stay; otherwise the record set's copy is the one to show.
    if (!isModified())
        readAgain();
    RecordPage::refresh();
}

}  // namespace rigwell
