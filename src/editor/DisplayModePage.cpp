#include "editor/DisplayModePage.h"

#include "editor/Form.h"
#include "editor/SharedReceiverMode.h"

namespace rigwell {

DisplayModePage::DisplayModePage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    ChoiceList& mode = form.filledChoice("displayMode", "Display Mode:", ChoiceTable::DisplayMode);
    bindValue(mode, FieldId::ReceiverDisplayMode, 0);
}

void DisplayModePage::refresh()
{
    // A choice not yet stored stays; otherwise the record set holds the latest autobase byte.
    if (!isModified())
        record_ = sharedReceiverMode(file());
    RecordPage::refresh();
}

void DisplayModePage::reloadShared()
{
    refresh();
}

}  // namespace rigwell
