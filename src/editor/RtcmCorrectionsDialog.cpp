/*
 * Edits the RTCM correction bits through the shared flags dialog and tests the exclusive pairs
 * whenever a box is clicked.
 */
#include "editor/RtcmCorrectionsDialog.h"

#include "base/Dialogs.h"

namespace rigwell {

RtcmCorrectionsDialog::RtcmCorrectionsDialog(Dialogs* dialogs, std::uint8_t& flags)
    : BitFlagsDialog(dialogs, "RTCM Output Message", flags, RecordCatalog::choices(ChoiceTable::RtcmCorrections),
                     "RTCM Correction Types:")
{
}

bool RtcmCorrectionsDialog::boxClicked(int /*bit*/)
{
    const char* conflict = nullptr;
    if (box(kType9).isChecked() && box(kRtk).isChecked())
        conflict = "Cannot select 'DGPS Type 9 groups of 3' AND 'RTK' ";
    else if (box(kType9).isChecked() && box(kType1).isChecked())
        conflict = "Cannot select 'DGPS Type 9 groups of 3' AND 'DGPS Type 1' ";
    if (conflict == nullptr)
        return true;
    if (dialogs() != nullptr)
        dialogs()->inform(conflict, MessageIcon::None);
    // Type 9 gives way whichever box was clicked, which settles both conflicts at once; RTK and
    // Type 1 may stay checked together.
    box(kType9).setChecked(false);
    return false;
}

}  // namespace rigwell
