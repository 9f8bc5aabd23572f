#include "editor/PositionModePage.h"

#include "editor/Form.h"
#include "editor/SharedReceiverMode.h"

namespace rigwell {

namespace {
using F = FieldId;
}  // namespace

PositionModePage::PositionModePage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    auto& shortSolution = form.choice("shortSolution", "&Short");
    auto& longSolution = form.choice("longSolution", "&Long");
    auto& cutoff = form.field("cutoff", "&Baseline cutoff length");
    // A five-digit field with its unit behind it.
    form.unitsBeside(cutoff, "cutoffUnits", "meters", 30, 45);
    form.skip(4);
    auto& forceDual = form.check("forceDual", "&Force Dual Frequency");

    Form::fill(shortSolution, ChoiceTable::SolutionType);
    Form::fill(longSolution, ChoiceTable::SolutionType);
    bindPosition(shortSolution, F::PositionShortSolution);
    bindPosition(longSolution, F::PositionLongSolution);
    bindText(cutoff, F::PositionCutoffLength, FieldRule::CutoffLength);
    bindCheck(forceDual, F::PositionForceDual);
}

DisplayModePage::DisplayModePage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    auto& mode = form.choice("displayMode", "Display Mode:");
    Form::fill(mode, ChoiceTable::DisplayMode);
    bindValue(mode, F::ReceiverDisplayMode, 0);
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
