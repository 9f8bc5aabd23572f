#pragma once

#include "editor/RecordPage.h"

#include <array>
#include <string>
#include <vector>

namespace rigwell {

class ListBox;

// The SV Enable page of the GPS (record type 6) or GLONASS (type 55) satellites: every slot the
// capabilities list stands in one of three lists by its state, "Never Use", "Use If Healthy" and
// "Always Use", and the arrow buttons move the selected satellites to the neighbouring list. The
// lists stay in slot order. Slots that are not listed keep their stored state. Controls: never,
// healthy, always (lists); middleToLeft, leftToMiddle, middleToRight, rightToMiddle (buttons).
class SvEnablePage : public RecordPage {
public:
    SvEnablePage(PageHost& host, const PageKind& kind);

    std::string title() const override;
    bool store() override;
    void refresh() override;

    const std::vector<std::uint8_t>& record() const { return record_; }

    // "SV%d%s" for GPS (" (GLN)" from slot 33 on), "SVR%d" for GLONASS; slot counts from 0.
    static std::string slotText(RecordType type, int slot);

private:
    // The lists in their order on the page, and the state each stands for.
    static constexpr std::array<std::uint8_t, 3> kStates = {1, 0, 2};

    FieldId stateField() const;
    int slotCount() const;
    ListBox& listOfState(int state) const;
    void move(ListBox& from, ListBox& to);

    std::vector<std::uint8_t> record_;
    std::array<ListBox*, 3> lists_{};
};

}  // namespace rigwell
