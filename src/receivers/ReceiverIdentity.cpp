/*
 * Stores the product text and turns it into a device type, gated by the identified flag.
 */
#include "receivers/ReceiverIdentity.h"

#include "receivers/DeviceTypes.h"

namespace rigwell {

void ReceiverIdentity::setProduct(std::string_view text)
{
    std::string_view kept = text.substr(0, kTextCapacity);
    // A text of blanks alone ends up empty, so emptiness is tested before back().
    while (!kept.empty() && kept.back() == ' ')
        kept.remove_suffix(1);
    product = std::string(kept);
}

DeviceType ReceiverIdentity::currentDeviceType() const
{
    return identified ? productDeviceType() : kAnyReceiver;
}

DeviceType ReceiverIdentity::productDeviceType() const
{
    return deviceTypeOfProduct(product);
}

}  // namespace rigwell
