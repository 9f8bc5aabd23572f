#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

class CheckBox;

// The Logging page: the Data Logging record. Rates offered, and whether the file name or the second
// rates are shown, follow the capabilities. Controls: measurementRate, positionRate, timer4, timer5,
// timer6, fileName (or secondMeasurementRate in its place), secondPositionRate, automaticLogging,
// automaticDeletion.
class LoggingPage : public RecordPageOf<DataLoggingImage> {
public:
    LoggingPage(PageHost& host, const PageKind& kind);

    void refresh() override;

protected:
    void placeRows() override;

private:
    CheckBox* automaticLogging_ = nullptr;
};

}  // namespace rigwell
