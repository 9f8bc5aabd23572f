/*
 * Splits the text of a network port into kind, host and port number, and joins them again. parse()
 * takes the kind from the scheme, cuts the remainder at the colon before the port, and returns an
 * address only when both parts pass their checks. isNetwork() looks at the scheme alone, and
 * text() rebuilds the written form from the stored parts.
 */
#include "comm/PortAddress.h"

#include <algorithm>

namespace rigwell {

namespace {

constexpr std::string_view kRfc2217Scheme = "rfc2217://";
constexpr std::string_view kTcpScheme = "tcp://";

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool validPort(std::string_view port)
{
    // At most five digits reach the sum below, so it cannot pass 99999. A sign or a space is
    // refused here; leading zeros are allowed and stay in the stored text.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    long value = 0;
    for (char c : port)
        value = value * 10 + (c - '0');
    return value >= 1 && value <= 65535;
}

// Letters, digits, ".", "-" and "_" for names and IPv4 addresses; hex digits, ":", "." and "%" (a
// scope) inside brackets.
bool validHost(std::string_view host, bool bracketed)
{
    if (host.empty() || host.size() > 253)
        return false;
    // Checks the characters only, not the structure of an address.
    return std::all_of(host.begin(), host.end(), [bracketed](char c) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return bracketed ? alnum || c == ':' || c == '.' || c == '%' : alnum || c == '.' || c == '-' || c == '_';
    });
}

}  // namespace

bool NetworkAddress::isNetwork(std::string_view text)
{
    return startsWith(text, kRfc2217Scheme) || startsWith(text, kTcpScheme);
}

std::optional<NetworkAddress> NetworkAddress::parse(std::string_view text, std::string* error)
{
    // Writes the reason only when the caller gave a string for it. A successful parse leaves that
    // string untouched.
    auto refuse = [error](const char* why) -> std::optional<NetworkAddress> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    NetworkAddress a;
    std::string_view rest;
    if (startsWith(text, kRfc2217Scheme)) {
        a.kind = PortKind::Rfc2217;
        rest = text.substr(kRfc2217Scheme.size());
    } else if (startsWith(text, kTcpScheme)) {
        a.kind = PortKind::RawTcp;
        rest = text.substr(kTcpScheme.size());
    } else {
        return refuse("not a network port (rfc2217://HOST:PORT or tcp://HOST:PORT)");
    }
    std::string_view host;
    std::string_view port;
    bool bracketed = false;
    if (startsWith(rest, "[")) {
        const std::size_t close = rest.find(']');
        // The size test must come before rest[close + 1], because "[::1]" ends at its bracket. For
        // "[::1]:2000" close is 4, so the host is the 3 characters from 1 and the port starts at
        // 6.
        if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
            return refuse("an IPv6 host is written in brackets, followed by :PORT");
        host = rest.substr(1, close - 1);
        port = rest.substr(close + 2);
        bracketed = true;
    } else {
        // Splitting at the last colon lets "::1:2000" leave "::1" as the host. The colon still in
        // it shows that the brackets were left out, which gets its own message.
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos)
            return refuse("the port number is missing (HOST:PORT)");
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
        if (host.find(':') != std::string_view::npos)
            return refuse("an IPv6 host is written in brackets, followed by :PORT");
    }
    // The host is checked first, so its message is the one given when both parts are wrong.
    if (!validHost(host, bracketed))
        return refuse("the host name is empty or holds characters a host name cannot hold");
    if (!validPort(port))
        return refuse("the port number is not a number from 1 to 65535");
    a.host = std::string(host);
    a.port = std::string(port);
    return a;
}

std::string NetworkAddress::text() const
{
    const std::string scheme(kind == PortKind::RawTcp ? kTcpScheme : kRfc2217Scheme);
    // parse() stores the host without brackets and accepts a colon only inside them, so a colon is
    // enough to know that they must be put back.
    const bool v6 = host.find(':') != std::string::npos;
    return scheme + (v6 ? "[" + host + "]" : host) + ":" + port;
}

const char* portKindText(PortKind kind)
{
    switch (kind) {
    case PortKind::Serial: return "serial";
    case PortKind::Usb: return "USB";
    case PortKind::Bluetooth: return "Bluetooth";
    case PortKind::Rfc2217: return "RFC 2217";
    case PortKind::RawTcp: return "TCP";
    }
    return "serial";
}

}  // namespace rigwell
