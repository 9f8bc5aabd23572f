#pragma once

#include "appfile/RecordImages.h"
#include "controls/DateTimePicker.h"
#include "editor/RecordPage.h"

namespace rigwell {

class ChoiceList;
class Label;

// The Time Activation page: the Timed Activation record, whether and when (UTC) the receiver
// activates the file, and every how many hours it repeats. A new record proposes the current UTC
// time. The record holds the year as year minus 1900 in one byte, so a date outside 1900 to 2155 is
// refused. Controls: yes, no, date, time, utc, repeat.
class TimeActivationPage : public RecordPageOf<TimedActivationImage> {
public:
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2155;
    static constexpr const char* kYearRangeMessage =
        "The accepted year range is 1900 to 2155. Please adjust appropriately.";

    TimeActivationPage(PageHost& host, const PageKind& kind);

    void refresh() override;

private:
    void enabledRule(bool enabled);
    void dateLeft(const DateTimeValue& value);
    void timeLeft(const DateTimeValue& value);

    RadioButton* yes_ = nullptr;
    RadioButton* no_ = nullptr;
    DateTimePicker* date_ = nullptr;
    DateTimePicker* time_ = nullptr;
    Label* utc_ = nullptr;
    ChoiceList* repeat_ = nullptr;
};

}  // namespace rigwell
