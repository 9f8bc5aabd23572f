#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

#include <string>
#include <type_traits>

namespace rigwell {

// A page of one flag as a framed "Yes"/"No" pair: the Shutdown page ("Shutdown Enabled") and the
// Test Mode page ("Test mode enabled", whose units byte is carried as read). Controls: yes, no.
class YesNoPage : public RecordPageOf<ShutdownImage> {
public:
    static_assert(std::is_same_v<ShutdownImage, TestModeImage>, "the pages share one record size");

    YesNoPage(PageHost& host, const PageKind& kind, const std::string& caption, FieldId flag);
};

}  // namespace rigwell
