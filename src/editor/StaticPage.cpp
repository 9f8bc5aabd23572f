/*
 * Builds a caption and two exclusive radio buttons, then binds the pair to one record field.
 */
#include "editor/StaticPage.h"

#include "editor/Form.h"

namespace rigwell {

StaticPage::StaticPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    constexpr int kModeGroup = 1;
    Form form(panel());
    panel().add<Label>("modeLabel", "Static Mode:", ControlRect{10, form.nextRowTop() + 2, 90, 8});
    form.skip(14);
    form.indent(8);
    RadioButton& kinematic = form.radio("kinematic", "Kinematic", kModeGroup);
    RadioButton& still = form.radio("static", "Static", kModeGroup);
    // The static button goes first, as the yes side, so kinematic stands for 0.
    bindYesNo(still, kinematic, FieldId::StaticKinematicStartMode, true);
}

}  // namespace rigwell
