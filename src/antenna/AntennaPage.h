#pragma once

#include "appfile/RecordImages.h"
#include "controls/ChoiceList.h"
#include "controls/Label.h"
#include "controls/TextField.h"
#include "editor/RecordPage.h"

#include <optional>

namespace rigwell {

class AntennaLibrary;

// The Antenna page: the Antenna record. The antenna comes from the library by group and type; the
// height is measured by one of the antenna's methods, or as the true vertical height, and the
// record holds the true vertical height the library works out. Receivers with an antenna of their
// own lock the group and type lists to it.
class AntennaPage : public RecordPageOf<AntennaImage> {
public:
    AntennaPage(PageHost& host, const PageKind& kind, AntennaLibrary& antennas);

    void refresh() override;

protected:
    void placeRows() override;
    void afterFirstRefresh() override;

private:
    void fillGroups();
    void fillTypes();
    void fillMethods();
    // The true vertical height from the measured height and the method, into the record.
    void workOutHeight();
    void showHeight();
    void showMeasuredHeight();
    void measuredHeightChanged(const std::string& text);
    std::string groupName() const;

    AntennaLibrary& antennas_;
    std::optional<int> ownAntenna_;
    std::string measured_;  // the measured height's text as last taken
    ChoiceList* group_ = nullptr;
    ChoiceList* type_ = nullptr;
    ChoiceList* method_ = nullptr;
    TextField* measuredField_ = nullptr;
    Label* trueHeight_ = nullptr;
};

}  // namespace rigwell
