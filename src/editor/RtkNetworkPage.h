#pragma once

#include "appfile/RecordImages.h"
#include "editor/RecordPage.h"

namespace rigwell {

// The RTK Network Control page: the kind of network correction and the serial port of the radio.
// The radio port list offers the serial ports the output message rules allow for any message type.
// Controls: network, radioPort.
class RtkNetworkPage : public RecordPageOf<RtkNetworkImage> {
public:
    RtkNetworkPage(PageHost& host, const PageKind& kind);

protected:
    void placeRows() override;
};

}  // namespace rigwell
