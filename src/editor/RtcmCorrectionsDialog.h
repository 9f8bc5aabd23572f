#pragma once

#include "editor/BitFlagsDialog.h"

namespace rigwell {

// "RTCM Output Message": the correction types of an RTCM option byte (bits 0 to 2; the version bits
// are kept). Type 9 in groups of 3 goes with neither RTK nor Type 1: checking such a pair is undone
// with a message.
class RtcmCorrectionsDialog : public BitFlagsDialog {
public:
    static constexpr int kRtk = 0;
    static constexpr int kType1 = 1;
    static constexpr int kType9 = 2;

    RtcmCorrectionsDialog(Dialogs* dialogs, std::uint8_t& flags);

protected:
    bool boxClicked(int bit) override;
};

}  // namespace rigwell
