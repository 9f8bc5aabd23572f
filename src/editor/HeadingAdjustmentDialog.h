#pragma once

#include "controls/PageDialog.h"

#include <cstdint>

namespace rigwell {

class ChoiceList;
class TextField;

// "NMEA Heading Adjustment": the adjustment (0 to 359.999 degrees) and the minimum required solution
// of the NMEA heading sentence. It opens with the Output page's values; after OK, wasChanged() says
// whether the page is to take adjustment() and minimumSolution(). An adjustment above 359.999 is
// refused and the previous one put back; OK with such a value keeps the dialog open.
// Controls: adjustment (field), minimumSolution (list).
class HeadingAdjustmentDialog : public PageDialog {
public:
    static constexpr double kMaximum = 359.999;

    HeadingAdjustmentDialog(Dialogs* dialogs, double adjustment, std::uint8_t minimumSolution);

    bool wasChanged() const { return changed_; }
    double adjustment() const { return adjustment_; }
    std::uint8_t minimumSolution() const { return minimumSolution_; }

protected:
    bool mayEnd() override;
    void accept() override;

private:
    void showAdjustment();

    TextField* field_ = nullptr;
    ChoiceList* solution_ = nullptr;
    double adjustment_;
    std::uint8_t minimumSolution_;
    bool changed_ = false;
};

}  // namespace rigwell
