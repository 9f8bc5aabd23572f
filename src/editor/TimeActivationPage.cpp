/*
 * Edits the Timed Activation record through a yes/no pair, a date picker, a time picker and a
 * repeat list. Bindings serve the pair and the list, while the pickers are handled by hand:
 * refresh joins the record's fields into one value for both, and dateLeft and timeLeft write their
 * parts back when a picker is left. enabledRule greys out the schedule controls while activation
 * is off.
 */
#include "editor/TimeActivationPage.h"

#include "base/Dialogs.h"
#include "controls/DateTimePicker.h"
#include "editor/Form.h"

namespace rigwell {

namespace {
using F = FieldId;
constexpr int kEnabledGroup = 1;
}  // namespace

TimeActivationPage::TimeActivationPage(PageHost& host, const PageKind& kind) : RecordPageOf(host, kind)
{
    // When no record could be read, the image is stamped with the host's UTC time, so the pickers
    // open on a usable date.
    if (!readRecord(record_))
        RecordCatalog::stampTimedActivation(record_, host.utcNow());

    Form form(panel());
    form.beginGroup("enabledGroup", "Time Activation Enabled");
    yes_ = &form.radio("yes", "Yes", kEnabledGroup);
    no_ = &form.radio("no", "No", kEnabledGroup);
    form.endGroup();

    form.beginGroup("dateTimeGroup", "Date and Time");
    const int row = form.nextRowTop();
    auto& dateLabel = panel().add<Label>("dateLabel", "&Date:", ControlRect{18, row + 2, 24, 8});
    date_ = &panel().add<DateTimePicker>("date", ControlRect{44, row, 70, 12}, DateTimePicker::Mode::Date);
    auto& timeLabel = panel().add<Label>("timeLabel", "&Time:", ControlRect{18, row + 18, 24, 8});
    time_ = &panel().add<DateTimePicker>("time", ControlRect{44, row + 16, 70, 12}, DateTimePicker::Mode::Time);
    utc_ = &panel().add<Label>("utc", "(UTC)", ControlRect{118, row + 18, 30, 8});
    date_->setLabelledBy(&dateLabel);
    time_->setLabelledBy(&timeLabel);
    // Both picker rows were placed by hand, 16 apart, so the form is moved past 2 x 16 before the
    // group is closed.
    form.skip(32);
    form.endGroup();

    form.beginGroup("repeatGroup", "Repeat Interval");
    const int repeatRow = form.nextRowTop();
    repeat_ = &panel().add<ChoiceList>("repeat", ControlRect{18, repeatRow, 40, 12});
    auto& hours = panel().add<Label>("hours", "Hours", ControlRect{62, repeatRow + 2, 40, 8});
    repeat_->setLabelledBy(&hours);
    // Numbers start at 0, so an item's position equals its hours and bindPosition can store it
    // unchanged: position 24 means 24 hours.
    repeat_->addNumbers(0, 255);
    form.skip(16);
    form.endGroup();

    // The callback applies the enabling rule on a click, without waiting for a refresh.
    bindYesNo(*yes_, *no_, F::TimedEnabled, false, [this] { enabledRule(yes_->isChecked()); });
    bindPosition(*repeat_, F::TimedRepeatInterval);
    date_->onLeft = [this](const DateTimeValue& value) { dateLeft(value); };
    time_->onLeft = [this](const DateTimeValue& value) { timeLeft(value); };
}

void TimeActivationPage::refresh()
{
    auto at = [this](F field) { return static_cast<int>(fieldValue(field)); };
    // The year byte counts from kFirstYear: a stored 124 gives 2024.
    const DateTimeValue stored{at(F::TimedYear) + kFirstYear, at(F::TimedMonth), at(F::TimedDay),
                               at(F::TimedHour), at(F::TimedMinute), at(F::TimedSecond)};
    date_->setValue(stored);
    time_->setValue(stored);
    RecordPage::refresh();
    // Comes after the base refresh so that the buttons and the enabling agree; a value other than
    // 1 counts as No.
    enabledRule(at(F::TimedEnabled) == 1);
}

void TimeActivationPage::enabledRule(bool enabled)
{
    yes_->setChecked(enabled);
    no_->setChecked(!enabled);
    // Disabling changes no field, so the schedule is still there when Yes is chosen again.
    for (Control* control : std::initializer_list<Control*>{date_, time_, utc_, repeat_})
        control->setEnabled(enabled);
}

void TimeActivationPage::dateLeft(const DateTimeValue& value)
{
    // Tested before a field is written, so a refused date leaves the record untouched. The limits
    // fit the byte: 1900 is stored as 0 and 2155 as 255.
    if (value.year < kFirstYear || value.year > kLastYear) {
        host().dialogs().inform(kYearRangeMessage, MessageIcon::Information);
        // The picker goes back to the date the record keeps, so that it never shows one it lost.
        DateTimeValue kept = value;
        // The record's year, month and day go over the refused ones; the time part stays as the
        // picker gave it.
        kept.year = static_cast<int>(fieldValue(F::TimedYear)) + kFirstYear;
        kept.month = static_cast<int>(fieldValue(F::TimedMonth));
        kept.day = static_cast<int>(fieldValue(F::TimedDay));
        date_->setValue(kept);
        return;
    }
    setFieldValue(F::TimedYear, value.year - kFirstYear);
    setFieldValue(F::TimedMonth, value.month);
    setFieldValue(F::TimedDay, value.day);
    setModified(true);
}

void TimeActivationPage::timeLeft(const DateTimeValue& value)
{
    // Takes the time parts alone: the picker's value also has a date, which may be older than the
    // one dateLeft stored.
    setFieldValue(F::TimedHour, value.hour);
    setFieldValue(F::TimedMinute, value.minute);
    setFieldValue(F::TimedSecond, value.second);
    setModified(true);
}

}  // namespace rigwell
