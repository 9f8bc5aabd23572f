#pragma once

#include "receivers/DeviceType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rigwell {

// What the receiver last identified said of itself (identification reply 0x6E). One for the
// program, held with the record set. Texts have fixed capacities; the setters cut longer values,
// so fill the fields through them.
struct ReceiverIdentity {
    static constexpr std::size_t kTextCapacity = 19;       // every text but the protocols
    static constexpr std::size_t kProtocolsCapacity = 39;

    // Set when the last identification succeeded, cleared when one begins.
    bool identified = false;
    std::string product;          // PRODUCT item, trailing blanks removed
    std::string firmwareText;     // VERSION field 1, one blank, VERSION field 2
    std::string bootText;         // VERSION field 3, one blank, VERSION field 4
    std::string inputPortText;    // "PORT<n>:" then input baud, parity letter, data and stop bits
    std::string outputPortText;   // the same with the output baud rate
    std::string protocolsText;    // COMM item
    std::uint8_t portBaudCode = 0;    // baud code of the receiver's input baud rate
    std::uint8_t portParityCode = 0;  // 0 none, 1 odd, 2 otherwise
    std::string firmwareVersion;  // VERSION field 1 alone

    // Cut to capacity; setProduct also drops the trailing blanks left after the cut.
    void setProduct(std::string_view text);
    void setFirmwareText(std::string_view text) { firmwareText = cut(text, kTextCapacity); }
    void setBootText(std::string_view text) { bootText = cut(text, kTextCapacity); }
    void setInputPortText(std::string_view text) { inputPortText = cut(text, kTextCapacity); }
    void setOutputPortText(std::string_view text) { outputPortText = cut(text, kTextCapacity); }
    void setProtocolsText(std::string_view text) { protocolsText = cut(text, kProtocolsCapacity); }
    void setFirmwareVersion(std::string_view text) { firmwareVersion = cut(text, kTextCapacity); }

    static std::string cut(std::string_view text, std::size_t capacity)
    {
        return std::string(text.substr(0, capacity));
    }

    // The attached receiver's device type: that of the product while the identified flag is set,
    // kAnyReceiver otherwise.
    DeviceType currentDeviceType() const;

    // The device type of the product text regardless of the flag; identification uses it on the
    // product just parsed, before the flag is set.
    DeviceType productDeviceType() const;
};

}  // namespace rigwell
