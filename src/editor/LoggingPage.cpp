/*
 * Lays out the data logging record in two forms with a row of three timers placed by hand between
 * them. The constructor binds the controls but leaves the rate lists empty; placeRows hides what
 * the capabilities rule out and fills those lists with the rates on offer. The automatic logging
 * box is the exception to the bindings: its click handler writes the byte and refresh reads it
 * back.
 */
#include "editor/LoggingPage.h"

#include "editor/Form.h"
#include "receivers/ReceiverCapabilities.h"

namespace rigwell {

namespace {

using F = FieldId;
// The automatic data logging byte: 1 is off, any other value on.
constexpr int kLoggingOff = 1;
constexpr int kLoggingOn = 255;

Form::Geometry loggingGeometry()
{
    Form::Geometry geometry;
    // Labels end at 10 + 112 = 122, just before the controls at 124, and these end at 124 + 66 =
    // 190, the default right edge.
    geometry.labelWidth = 112;
    geometry.controlLeft = 124;
    geometry.controlWidth = 66;
    return geometry;
}

}  // namespace

LoggingPage::LoggingPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    ControlPanel& p = panel();
    Form form(p, loggingGeometry());
    bindValue(form.choice("measurementRate", "Measurement logging rate:"), F::LoggingMeasurementRate);
    bindValue(form.choice("positionRate", "Position logging rate:"), F::LoggingPositionRate);

    // The three timers side by side under their heading.
    const int headingTop = form.nextRowTop() + 2;
    p.add<Label>("timersHeading", "Fast static timers (mins):", ControlRect{10, headingTop, 120, 8});
    const int timersTop = headingTop + 11;
    const std::pair<const char*, const char*> timers[] = {{"timer4", "4 SV"}, {"timer5", "5 SV"}, {"timer6", "6+ SV"}};
    const FieldId timerFields[] = {F::LoggingFastStatic4, F::LoggingFastStatic5, F::LoggingFastStatic6};
    for (int i = 0; i < 3; ++i) {
        // The columns start at 10, 72 and 134. Each list begins 24 units further on and is 32
        // wide, so the last one ends at 190.
        const int x = 10 + i * 62;
        const auto& [id, text] = timers[i];
        auto& label = p.add<Label>(std::string(id) + "Label", text, ControlRect{x, timersTop + 2, 22, 8});
        auto& list = p.add<ChoiceList>(id, ControlRect{x + 24, timersTop, 32, 12});
        list.setLabelledBy(&label);
        list.addNumbers(0, 255);
        bindPosition(list, timerFields[i]);
    }

    Form::Geometry below = loggingGeometry();
    // The first form does not know of controls added straight to the panel, so a second form takes
    // over below the timers.
    below.top = timersTop + 18;
    Form rest(p, below);
    TextField& name = rest.field("fileName", "File name:");
    name.setTakesOnlyEdits(true);
    bindText(name, F::LoggingFileName, FieldRule::LoggingFileName);
    // Shares the place of the file name row; placeRows hides either one by its own capability
    // question.
    bindValue(rest.choiceAt(name, "secondMeasurementRate", "2nd Measurement logging rate:"),
              F::LoggingSecondMeasurementRate);
    bindValue(rest.choice("secondPositionRate", "2nd Position logging rate:"), F::LoggingSecondPositionRate);
    automaticLogging_ = &rest.check("automaticLogging", "Enable automatic data logging");
    // Set by hand because on and off are two whole byte values, not a single bit. A click writes
    // 255 or 1; a stored value such as 7 shows as on and stays 7 until the box is clicked.
    automaticLogging_->onClicked = [this] {
        setFieldValue(F::LoggingAutomatic, automaticLogging_->isChecked() ? kLoggingOn : kLoggingOff);
        setModified(true);
    };
    // Bit 0 clear is on; the other bits stay as they are.
    bindCheck(rest.check("automaticDeletion", "Enable automatic deletion"), F::LoggingAutomaticDeletion, 0, true);
}

void LoggingPage::placeRows()
{
    const ReceiverCapabilities& rules = capabilities();
    ControlPanel& p = panel();
    if (!rules.loggingRowShown(LoggingRow::FileName))
        hideRow(*p.find("fileName"));
    // A new file starts with automatic logging off, but only where the row is shown; otherwise the
    // byte is left as it is.
    if (!rules.loggingRowShown(LoggingRow::AutomaticLogging))
        automaticLogging_->hide();
    else if (host().openMode() == OpenMode::New)
        setFieldValue(F::LoggingAutomatic, kLoggingOff);
    if (!rules.loggingRowShown(LoggingRow::AutomaticDeletion))
        p.find("automaticDeletion")->hide();
    if (!rules.loggingRowShown(LoggingRow::SecondRates)) {
        hideRow(*p.find("secondMeasurementRate"));
        hideRow(*p.find("secondPositionRate"));
    }
    const std::pair<const char*, LoggingRates> lists[] = {
        {"measurementRate", LoggingRates::Measurement},
        {"secondMeasurementRate", LoggingRates::Measurement},
        {"positionRate", LoggingRates::Position},
        {"secondPositionRate", LoggingRates::Position},
    };
    for (const auto& list : lists) {
        const LoggingRates rates = list.second;  // a lambda captures a variable, not a structured binding
        // Code 0 is in each of the four lists whatever the receiver offers; other codes must pass
        // the capability question for measurement or position rates.
        Form::fill(p.get<ChoiceList>(list.first), ChoiceTable::LoggingRate,
                   [&rules, rates](int code) { return code == 0 || rules.loggingRateOffered(rates, code); });
    }
}

void LoggingPage::refresh()
{
    RecordPage::refresh();
    // The box has no binding, so the base class does not set it and it must be brought up to date
    // here.
    automaticLogging_->setChecked(fieldValue(F::LoggingAutomatic) != kLoggingOff);
}

}  // namespace rigwell
