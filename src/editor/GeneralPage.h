#pragma once

#include "appfile/RecordImages.h"
#include "controls/Button.h"
#include "controls/ChoiceList.h"
#include "controls/Label.h"
#include "editor/RecordPage.h"

namespace rigwell {

// The General page: the General Controls record. Which rows are shown, and where, follows the
// capabilities of the file's device type; receivers with per-signal tracking get the Tracking
// Settings dialog instead of the Tracking Type row.
class GeneralPage : public RecordPage {
public:
    static constexpr std::uint16_t kTemplate = 90;

    // One row: its label and its list.
    struct Row {
        Label* label = nullptr;
        ChoiceList* list = nullptr;
    };

    explicit GeneralPage(PageHost& host);

    bool store() override;
    void refresh() override;

    Row& elevationRow() { return elevation_; }
    Row& pdopRow() { return pdop_; }
    Row& measurementRateRow() { return rate_; }
    Row& frequencySourceRow() { return frequency_; }
    Row& rtkModeRow() { return rtkMode_; }
    Row& trackingTypeRow() { return tracking_; }
    Row& positionSourceRow() { return positionSource_; }
    Row& positionTypeRow() { return positionType_; }
    Button& trackingOptionsButton() { return *trackingOptions_; }

    const GeneralControlsImage& record() const { return record_; }

protected:
    void initialise() override;

private:
    Row addRow(const char* id, const char* label, int row);
    void bindPosition(Row& row, std::size_t byte);
    void openTrackingSettings();

    GeneralControlsImage record_{};

    Row elevation_;
    Row pdop_;
    Row rate_;
    Row frequency_;
    Row rtkMode_;
    Row tracking_;
    Row positionSource_;
    Row positionType_;
    Button* trackingOptions_ = nullptr;
};

}  // namespace rigwell
