#include "receivers/OutputPortList.h"

#include "receivers/ReceiverCapabilities.h"

#include <algorithm>
#include <array>

namespace rigwell {
namespace {

bool oneOf(int value, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

}  // namespace

OutputPortList::OutputPortList(const ReceiverCapabilities& rules, int messageType)
    : rules_(rules), messageType_(messageType)
{
    int ruleSet = rules.code();
    auto allowed = [&](int port) {
        return rules_.outputPortAllowed(port, messageType_);
    };

    // Port codes count from 0 and these names from 1, so code 0 is "Port 1".
    std::array<const char*, 3> serialNames = {"Port 1", "Port 2", "Port 3"};
    if (ruleSet == 6)
        serialNames = {"Port A-1", "Port B-1", "Port B-2"};
    for (int port = 0; port < 3; ++port) {
        if (allowed(port)) {
            items_.push_back({serialNames[static_cast<std::size_t>(port)], port});
            serialPortListed_ = true;
        }
    }
    if (allowed(3)) {
        items_.push_back({oneOf(ruleSet, {15, 20, 22, 23, 25}) ? "Radio" : "Port 4", 3});
        serialPortListed_ = true;
    }

    bool numberedCan = oneOf(ruleSet, {10, 11, 15, 20, 22, 23, 25, 45, 52});
    // The rules know the CAN ports as 4 and 5; without a serial port in the list the record stores
    // them as 1 and 2.
    for (int i = 0; i < 2; ++i) {
        if (allowed(4 + i))
            items_.push_back({numberedCan ? (i == 0 ? "CAN1" : "CAN2") : (i == 0 ? "CAN-A" : "CAN-B"),
                              (serialPortListed_ ? 4 : 1) + i});
    }
}

OutputPortChoice OutputPortList::choose(int storedPort) const
{
    OutputPortChoice choice;
    choice.port = storedPort;
    // Ports above 5 are kept as stored, with no item selected and without counting as illegal.
    if (storedPort > 5)
        return choice;
    // Without a serial port, 1 and 2 stand for the CAN ports. The rules would read them as the
    // second and third serial ports and refuse them, so they are not asked.
    bool usable = serialPortListed_
                      ? rules_.outputPortAllowed(storedPort, messageType_)
                      : (storedPort == 1 || storedPort == 2);
    auto listed = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.value == storedPort; });
    if (usable) {
        if (listed != items_.end())
            choice.selected = static_cast<std::size_t>(listed - items_.begin());
        return choice;
    }
    // With nothing listed there is no port to move the message to; it keeps its port.
    if (items_.empty())
        return choice;
    // A stored port 2 with items for ports 0 and 1 ends as illegal, port 0, item 0 selected.
    choice.illegal = true;
    choice.port = items_.front().value;
    choice.selected = 0;
    return choice;
}

}  // namespace rigwell
