#pragma once

#include "controls/Control.h"

#include <functional>

namespace rigwell {

struct DateTimeValue {
    int year = 1900;  // full year
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DateTimeValue&, const DateTimeValue&) = default;
};

// A date picker (short date with up-down arrows) or a time picker.
class DateTimePicker : public Control {
public:
    enum class Mode { Date, Time };

    DateTimePicker(std::string id, ControlRect rect, Mode mode)
        : Control(ControlKind::DateTimePicker, std::move(id), {}, rect), mode_(mode)
    {
    }

    Mode mode() const { return mode_; }
    const DateTimeValue& value() const { return value_; }
    void setValue(const DateTimeValue& value);

    // The user sets the picker (date part or time part, by mode) and then leaves it.
    bool pick(const DateTimeValue& value);
    bool leave();

    std::function<void(const DateTimeValue&)> onLeft;

private:
    Mode mode_;
    DateTimeValue value_;
};

}  // namespace rigwell
