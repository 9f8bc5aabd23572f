#include "comm/PortAddress.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(PortAddressTest, NetworkPortsAreParsedOrRefusedWithTheReason)
{
    struct Case {
        const char* text;
        bool valid;
        PortKind kind;
        const char* host;
        const char* port;
        const char* errorPart;
    };
    const Case cases[] = {
        {"rfc2217://gnss-server:2000", true, PortKind::Rfc2217, "gnss-server", "2000", ""},
        {"tcp://192.168.1.20:4001", true, PortKind::RawTcp, "192.168.1.20", "4001", ""},
        {"rfc2217://[::1]:2000", true, PortKind::Rfc2217, "::1", "2000", ""},
        {"tcp://[fe80::1%eth0]:65535", true, PortKind::RawTcp, "fe80::1%eth0", "65535", ""},
        {"tcp://host", false, PortKind::RawTcp, "", "", "port number is missing"},
        {"tcp://host:0", false, PortKind::RawTcp, "", "", "not a number from 1 to 65535"},
        {"tcp://host:65536", false, PortKind::RawTcp, "", "", "not a number from 1 to 65535"},
        {"tcp://host:20x", false, PortKind::RawTcp, "", "", "not a number"},
        {"tcp://:2000", false, PortKind::RawTcp, "", "", "host name is empty"},
        {"rfc2217://a b:2000", false, PortKind::Rfc2217, "", "", "host name"},
        {"rfc2217://::1:2000", false, PortKind::Rfc2217, "", "", "IPv6 host is written in brackets"},
        {"rfc2217://[::1]2000", false, PortKind::Rfc2217, "", "", "IPv6 host is written in brackets"},
        {"/dev/ttyUSB0", false, PortKind::Serial, "", "", "not a network port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto a = NetworkAddress::parse(c.text, &error);
        ASSERT_EQ(a.has_value(), c.valid);
        if (!c.valid) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(a->kind, c.kind);
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port);
        EXPECT_EQ(a->text(), c.text);  // the text form gives the address back
    }
    EXPECT_TRUE(NetworkAddress::isNetwork("tcp://x"));
    EXPECT_FALSE(NetworkAddress::isNetwork("/dev/pts/4"));
}

}  // namespace
}  // namespace rigwell
