#include "editor/PositionModePage.h"

#include "editor/Form.h"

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

}  // namespace rigwell
