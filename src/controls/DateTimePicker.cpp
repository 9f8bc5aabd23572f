/*
 * Keeps a full date and time, of which a user's pick replaces only the half that the mode covers;
 * leaving hands the whole value to the page's handler, changed or not.
 */
#include "controls/DateTimePicker.h"

namespace rigwell {

void DateTimePicker::setValue(const DateTimeValue& value)
{
    if (value == value_)
        return;
    value_ = value;
    changed(ControlChange::Value);
}

bool DateTimePicker::pick(const DateTimeValue& value)
{
    if (!isUsable())
        return false;
    takeFocus();
    // Starting from the stored value keeps the other half: in Time mode, picking 08:30:00 leaves
    // year, month and day as they were.
    DateTimeValue next = value_;
    if (mode_ == Mode::Date) {
        next.year = value.year;
        next.month = value.month;
        next.day = value.day;
    } else {
        next.hour = value.hour;
        next.minute = value.minute;
        next.second = value.second;
    }
    setValue(next);
    return true;
}

bool DateTimePicker::leave()
{
    if (onLeft)
        onLeft(value_);
    return true;
}

}  // namespace rigwell
