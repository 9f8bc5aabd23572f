/*
 * Builds one captioned pair of buttons and binds it to the flag field the caller passes.
 */
#include "editor/YesNoPage.h"

#include "editor/Form.h"

namespace rigwell {

YesNoPage::YesNoPage(PageHost& host, const PageKind& kind, const std::string& caption, FieldId flag)
    : RecordPageOf(host, kind)
{
    Form form(panel());
    const auto [yes, no] = form.yesNoGroup(caption);
    bindYesNo(yes, no, flag);
}

}  // namespace rigwell
