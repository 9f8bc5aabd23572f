/*
 * Builds five pages that each edit one short record. A constructor lays out its rows through a
 * Form on the page's panel, then hands the controls to a bind call that ties them to a catalog
 * field. The WAAS page also overrides refresh, to pick up a record changed elsewhere.
 */
#include "editor/SmallOptionPages.h"

#include "editor/Form.h"

namespace rigwell {

namespace {

using F = FieldId;
constexpr int kYesNoGroup = 1;

// A framed "Yes"/"No" pair over one flag.
void yesNoGroup(Form& form, const std::string& caption, RadioButton*& yes, RadioButton*& no)
{
    // Both pointers are set here, so callers may pass them null and dereference them right after
    // the call.
    form.beginGroup("enabledGroup", caption);
    yes = &form.radio("yes", "Yes", kYesNoGroup);
    no = &form.radio("no", "No", kYesNoGroup);
    form.endGroup();
}

}  // namespace

AlarmPage::AlarmPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    bindCheck(form.check("pdopAlarm", "PDOP exceeding mask alarm"), F::AlarmPdopMask);
    bindCheck(form.check("kinematicAlarm", "Kinematic continuity loss alarm"), F::AlarmKinematicLoss);
}

StaticPage::StaticPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    panel().add<Label>("modeLabel", "Static Mode:", ControlRect{10, form.nextRowTop() + 2, 90, 8});
    // The label was placed by hand, so the form has to be moved past it before the radio rows.
    form.skip(14);
    form.indent(8);
    RadioButton& kinematic = form.radio("kinematic", "Kinematic", kYesNoGroup);
    RadioButton& still = form.radio("static", "Static", kYesNoGroup);
    // Static takes the yes place: a stored 0 shows Kinematic, a stored 2 shows Static.
    bindYesNo(still, kinematic, F::StaticKinematicStartMode, true);
}

ShutdownPage::ShutdownPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    RadioButton* yes = nullptr;
    RadioButton* no = nullptr;
    yesNoGroup(form, "Shutdown Enabled", yes, no);
    bindYesNo(*yes, *no, F::ShutdownEnabled);
}

TestModePage::TestModePage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    RadioButton* yes = nullptr;
    RadioButton* no = nullptr;
    yesNoGroup(form, "Test mode enabled", yes, no);
    bindYesNo(*yes, *no, F::TestModeEnabled);
}

WaasPage::WaasPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    auto& mode = form.choice("mode", "&Mode:");
    Form::fill(mode, ChoiceTable::WaasMode);
    bindValue(mode, F::WaasMode, 0);
}

void WaasPage::refresh()
{
    // Unstored choices stay; otherwise the record set's copy is the one to show.
    if (!isModified())
        readAgain();
    // Runs last, so that the controls show the bytes just read.
    RecordPage::refresh();
}

}  // namespace rigwell
