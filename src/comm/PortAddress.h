#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rigwell {

// How a port is reached: a device under /dev, or a serial server on the network.
enum class PortKind { Serial, Usb, Bluetooth, Rfc2217, RawTcp };

// A network port as the user writes it: "rfc2217://HOST:PORT" (Telnet with the COM-PORT option: line
// settings and break travel to the server) or "tcp://HOST:PORT" (bytes only). HOST is a name, an IPv4
// address or an IPv6 address in brackets ("[::1]").
struct NetworkAddress {
    PortKind kind = PortKind::Rfc2217;
    std::string host;
    std::string port;  // decimal, 1 to 65535

    // Nothing unless the text starts with one of the two schemes; error names what is wrong with a
    // text that does.
    static std::optional<NetworkAddress> parse(std::string_view text, std::string* error = nullptr);
    // True when the text starts with a network scheme (whether or not the rest is valid).
    static bool isNetwork(std::string_view text);
    // The text form, brackets around an IPv6 host.
    std::string text() const;
};

// "serial", "USB", "Bluetooth", "RFC 2217", "TCP".
const char* portKindText(PortKind kind);

}  // namespace rigwell
