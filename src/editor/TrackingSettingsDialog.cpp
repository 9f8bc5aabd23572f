/*
 * Lets the user choose tracking types per signal and changes the caller's General Controls image
 * on acceptance. The constructor builds and fills the lists, then selects the stored values;
 * accept copies the selections back. Both walk the kLists table, so a list and its record field
 * are paired in one place.
 */
#include "editor/TrackingSettingsDialog.h"

#include "appfile/RecordCatalog.h"
#include "editor/Form.h"

namespace rigwell {

namespace {

using F = FieldId;
using T = ChoiceTable;

// Pairs a list's control id with its field. The id must match the one given to form.choice in the
// constructor, as the list is looked up by it.
struct ListRow {
    const char* id;
    F field;
};

// In record order of the dialog's lists.
constexpr ListRow kLists[] = {
    {"gpsL1", F::GeneralL1TrackingType},       {"gpsL2", F::GeneralTrackingType},
    {"l2cs", F::GeneralL2csSignalType},        {"l5Signal", F::GeneralL5SignalType},
    {"glonassL1", F::GeneralGlonassL1TrackingType}, {"glonassL2", F::GeneralGlonassL2TrackingType},
};

}  // namespace

// Keeps a reference to the record, not a copy, so the caller's image must outlive the dialog.
TrackingSettingsDialog::TrackingSettingsDialog(Dialogs* dialogs, GeneralControlsImage& record)
    : PageDialog(dialogs, "Tracking Settings", ControlRect{0, 0, 200, 190}), record_(record)
{
    Form::Geometry geometry;
    geometry.left = 7;
    geometry.top = 7;
    geometry.labelWidth = 87;
    geometry.controlLeft = 100;
    // Leaves the same margin of 7 on the right as on the left: 200 - 7.
    geometry.right = 193;
    Form form(panel(), geometry);
    form.beginGroup("gpsGroup", "GPS Tracking");
    Form::fill(form.choice("gpsL1", "L1 Tracking Type"), T::GpsL1Tracking);
    Form::fill(form.choice("gpsL2", "L2 Tracking Type"), T::GpsL2Tracking);
    Form::fill(form.choice("l2cs", "L2CS Signal Type"), T::L2csSignalType);
    auto& l5Enabled = form.check("l5Enabled", "L5 Enabled");
    Form::fill(form.choice("l5Signal", "L5 Signal Type"), T::L5SignalType);
    form.endGroup();
    form.beginGroup("glonassGroup", "GLONASS Tracking");
    Form::fill(form.choice("glonassL1", "L1 Tracking Type"), T::GlonassL1Tracking);
    Form::fill(form.choice("glonassL2", "L2 Tracking Type"), T::GlonassL2Tracking);
    form.endGroup();

    // Runs after the lists are filled, because a stored value is used as an item position: 2
    // selects the third item.
    for (const ListRow& row : kLists)
        panel().get<ChoiceList>(row.id).select(static_cast<int>(RecordCatalog::integer(row.field, record_)));
    l5Enabled.setChecked(RecordCatalog::integer(F::GeneralL5Tracking, record_) == 1);
}

void TrackingSettingsDialog::accept()
{
    // A list left without a selection (its stored value has no item) keeps the stored value.
    for (const ListRow& row : kLists) {
        const int position = panel().get<ChoiceList>(row.id).selection();
        // Position 0 is a real choice, the first item, so just negative positions are skipped.
        if (position >= 0)
            RecordCatalog::setInteger(row.field, record_, position);
    }
    RecordCatalog::setInteger(F::GeneralL5Tracking, record_, panel().get<CheckBox>("l5Enabled").isChecked() ? 1 : 0);
}

}  // namespace rigwell
