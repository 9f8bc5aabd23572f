/*
 * Builds the rows for the general controls record and binds each list to its field. The
 * constructor makes the full set of rows, because the capabilities are applied only in placeRows,
 * which hides rows, moves others into the gaps and fills the measurement rates. refresh checks the
 * stored rate against that list, so it needs placeRows to have run. The tracking options button
 * opens a dialog on the same record.
 */
#include "editor/GeneralPage.h"

#include "editor/Form.h"
#include "editor/TrackingSettingsDialog.h"
#include "receivers/ReceiverCapabilities.h"

namespace rigwell {

namespace {
using F = FieldId;
using T = ChoiceTable;
}  // namespace

GeneralPage::GeneralPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    Form form(panel());
    auto& elevation = form.choice("elevationMask", "&Elevation mask (deg):");
    auto& pdop = form.choice("pdopMask", "&PDOP mask:");
    auto& rate = form.choice("measurementRate", "&Measurement rate:");
    auto& frequency = form.choice("frequencySource", "&Frequency source:");
    auto& rtkMode = form.choice("rtkMode", "&RTK Mode:");
    auto& tracking = form.choice("trackingType", "&Tracking Type:");
    auto& positionSource = form.choice("positionSource", "Position &source:");
    auto& positionType = form.choice("positionType", "&Position type:");
    // Lies exactly on the tracking type list; placeRows decides by the capabilities which of the
    // two is shown.
    auto& trackingOptions = form.buttonAt(tracking, "trackingOptions", "Set Tracking Options");

    // Numbers that start at 0 make the list position equal to the number, which is what
    // bindPosition relies on: 15 degrees is position 15.
    elevation.addNumbers(0, 90);
    pdop.addNumbers(0, 99);
    Form::fill(frequency, T::FrequencySource);
    Form::fill(rtkMode, T::RtkMode);
    Form::fill(tracking, T::TrackingType);
    Form::fill(positionSource, T::PositionSource);
    Form::fill(positionType, T::PositionType);

    bindPosition(elevation, F::GeneralElevationMask);
    // The list is still empty here; placeRows adds the rates once the capabilities can be asked.
    bindPosition(rate, F::GeneralMeasurementRate);
    bindPosition(pdop, F::GeneralPdopMask);
    bindPosition(frequency, F::GeneralFrequencySource);
    bindPosition(positionSource, F::GeneralPositionSource);
    bindValue(rtkMode, F::GeneralRtkMode, 1);
    bindPosition(positionType, F::GeneralPositionType);
    bindPosition(tracking, F::GeneralTrackingType);
    trackingOptions.onClicked = [this] { openTrackingSettings(); };
}

void GeneralPage::placeRows()
{
    const ReceiverCapabilities& rules = capabilities();
    auto shown = [&rules](GeneralRow row) { return rules.generalRowShown(row); };
    ControlPanel& p = panel();
    // The results of find are used without a check, so these ids must match the ones given in the
    // constructor.
    Control& rate = *p.find("measurementRate");
    Control& frequency = *p.find("frequencySource");
    Control& rtkMode = *p.find("rtkMode");
    Control& tracking = *p.find("trackingType");
    Control& positionSource = *p.find("positionSource");
    Control& positionType = *p.find("positionType");
    Control& trackingOptions = *p.find("trackingOptions");

    if (!shown(GeneralRow::MeasurementRate))
        hideRow(rate);
    if (!shown(GeneralRow::FrequencySource)) {
        hideRow(frequency);
        // The RTK mode row moves up into the place of the frequency row or of the rate row, as the
        // capabilities say. It is moved before its own visibility is decided below, so the order
        // of the two steps does not matter to a hidden row.
        moveRowOnto(rtkMode, shown(GeneralRow::RtkModeInFrequencyPlace) ? frequency : rate);
    }
    if (!shown(GeneralRow::RtkMode))
        hideRow(rtkMode);
    if (!shown(GeneralRow::PositionSource))
        hideRow(positionSource);
    if (!shown(GeneralRow::PositionType))
        hideRow(positionType);
    if (!shown(GeneralRow::TrackingType))
        hideRow(tracking);
    if (!shown(GeneralRow::TrackingOptions))
        trackingOptions.hide();
    if (fileDeviceType() == kAnyReceiver)
        moveRowOnto(positionType, positionSource);

    // Only the offered rates, each at the next position: the position is the stored value.
    int position = 0;
    for (const ValueText& item : RecordCatalog::choices(T::MeasurementRate))
        if (rules.measurementRateOffered(item.code))
            static_cast<ChoiceList&>(rate).addItem(item.text, position++);

}

void GeneralPage::refresh()
{
    const auto& rate = *static_cast<ChoiceList*>(panel().find("measurementRate"));
    // A stored position may lie beyond the rates offered here: with three rates, a stored 3
    // becomes 0. This has to happen before the base class shows the fields, or the list would be
    // asked for an item it lacks.
    if (fieldValue(FieldId::GeneralMeasurementRate) >= rate.count())
        setFieldValue(FieldId::GeneralMeasurementRate, 0);
    RecordPage::refresh();
}

void GeneralPage::openTrackingSettings()
{
    TrackingSettingsDialog dialog(&host().dialogs(), record_);
    host().runModal(dialog);
    // Only an accepted dialog marks the page; after a cancel the modified state stays as it was.
    if (dialog.wasAccepted())
        setModified(true);
}

}  // namespace rigwell
