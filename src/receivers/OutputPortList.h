#pragma once

#include "receivers/MessageType.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rigwell {

class ReceiverCapabilities;

struct OutputPortItem {
    std::string text;
    int value = 0;  // the port code stored in byte 3 of the Output Message record
};

// What becomes of the port an Output Message record names.
struct OutputPortChoice {
    std::optional<std::size_t> selected;  // item to select; none for a port above 5
    int port = 0;                         // the port to keep: the stored one, or the first item's value
    bool illegal = false;                 // the message cannot be output on the stored port
};

// The ports an output message may use on a receiver family, and the check of a stored port against
// them. The Output page lists them; the report writes the check's outcome into its Output sections
// (report/OutputMessageTexts words it).
class OutputPortList {
public:
    // The rules know every NMEA sentence by the one message type 254, as the Output page stores it.
    static constexpr int kNmeaMessages = messagetype::kNmea;

    // messageType as the rules know it: kNmeaMessages for any NMEA sentence.
    OutputPortList(const ReceiverCapabilities& rules, int messageType);

    const std::vector<OutputPortItem>& items() const { return items_; }
    bool serialPortListed() const { return serialPortListed_; }

    OutputPortChoice choose(int storedPort) const;

private:
    const ReceiverCapabilities& rules_;
    int messageType_;
    std::vector<OutputPortItem> items_;
    bool serialPortListed_ = false;
};

}  // namespace rigwell
