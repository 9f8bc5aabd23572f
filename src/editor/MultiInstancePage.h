#pragma once

#include "editor/RecordPage.h"

namespace rigwell {

// The base of the pages of multi-instance record types (Serial, Output, Device, Antenna Model). The
// page counts itself in the window's counter of its kind; its instance index is the count before it,
// minus one, so the first page of a kind is the template page (-1) that stays in the Available list.
class MultiInstancePage : public RecordPage {
public:
    MultiInstancePage(PageHost& host, std::uint16_t templateNumber, std::string title, RecordType recordType);
    ~MultiInstancePage() override;

    int instanceCount() const override;

    bool isTemplatePage() const { return instanceIndex() < 0; }
};

}  // namespace rigwell
