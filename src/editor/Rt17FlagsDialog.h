#pragma once

#include "editor/BitFlagsDialog.h"

namespace rigwell {

class ReceiverCapabilities;

// "Real Time 17 Output Message": the eight flags of an RT17 option byte. The boxes of bits 5 to 7
// that the receiver does not offer are hidden and their bits kept.
class Rt17FlagsDialog : public BitFlagsDialog {
public:
    Rt17FlagsDialog(Dialogs* dialogs, std::uint8_t& flags, const ReceiverCapabilities& rules);
};

}  // namespace rigwell
