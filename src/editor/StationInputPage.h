#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

#include <optional>

namespace rigwell {

class Label;
class RadioButton;
class TextField;

// What tells the RTCM Input and CMR Input pages apart.
struct StationInputRules {
    FieldId stationId;
    int anyStation;                 // the ID that stands for any station
    const char* idLabel;
    FieldRule idRule;
    std::optional<FieldId> distance;  // the RTK/DGPS mode switch distance, RTCM Input only
    bool outOfRangeMeansAny;          // a stored ID beyond the rule's range turns the filter off
};

// A page that accepts the corrections of any reference station or of one station only, by its ID.
// The page is written back each time it is shown and left, even unchanged. Controls: anyStation,
// onlyStation, stationId (label stationIdLabel), and on the RTCM Input page distance.
template <typename Image>
class StationInputPage : public RecordPageOf<Image> {
public:
    StationInputPage(PageHost& host, const PageKind& kind, const StationInputRules& rules);

    void refresh() override;

    bool anyStation() const { return anyStation_; }

protected:
    void placeRows() override;
    // The page is written back whenever it is stored.
    bool firstRefreshDecidesModified() const override { return true; }
    void toStoredForm(Image& stored) const override;

private:
    void stationRule();

    StationInputRules rules_;
    bool anyStation_ = false;
    RadioButton* any_ = nullptr;
    RadioButton* only_ = nullptr;
    TextField* id_ = nullptr;
    TextField* distance_ = nullptr;
};

}  // namespace rigwell
