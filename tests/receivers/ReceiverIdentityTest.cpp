/*
 * Checks how receiver details are stored: the setters cut long texts, the product name also loses
 * trailing blanks, and the device type is derived from the product. The current device type stays
 * 0 until the identified flag is set, even when the product is already known.
 */
#include "receivers/ReceiverIdentity.h"

#include <gtest/gtest.h>

#include <string>

namespace rigwell {
namespace {

TEST(ReceiverIdentity, TextsAreCutToTheirCapacity)
{
    ReceiverIdentity identity;
    const std::string long40(40, 'x');
    identity.setFirmwareText(long40);
    identity.setBootText(long40);
    identity.setInputPortText(long40);
    identity.setOutputPortText(long40);
    identity.setFirmwareVersion(long40);
    identity.setProtocolsText(long40 + "y");
    EXPECT_EQ(identity.firmwareText, std::string(19, 'x'));
    EXPECT_EQ(identity.bootText, std::string(19, 'x'));
    EXPECT_EQ(identity.inputPortText, std::string(19, 'x'));
    EXPECT_EQ(identity.outputPortText, std::string(19, 'x'));
    EXPECT_EQ(identity.firmwareVersion, std::string(19, 'x'));
    EXPECT_EQ(identity.protocolsText, std::string(39, 'x'));
    // A shorter text replaces the earlier one completely, with none of its characters left behind.
    identity.setFirmwareText("1.0 x");
    EXPECT_EQ(identity.firmwareText, "1.0 x");
}

TEST(ReceiverIdentity, ProductLosesTrailingBlanksAfterTheCut)
{
    struct Case {
        std::string given;
        std::string kept;
    };
    // Cutting comes before trimming. The long case has 18 letters and then a blank, so 19
    // characters survive the cut and 18 the trim.
    const Case cases[] = {
        {"Z50", "Z50"},
        {"Z50   ", "Z50"},
        {" Z50 ", " Z50"},
        {"Z 50", "Z 50"},
        {"ABCDEFGHIJKLMNOPQR STU", "ABCDEFGHIJKLMNOPQR"},  // the cut leaves a blank at the end
        {"    ", ""},
    };
    for (const Case& c : cases) {
        ReceiverIdentity identity;
        identity.setProduct(c.given);
        EXPECT_EQ(identity.product, c.kept) << '"' << c.given << '"';
    }
}

TEST(ReceiverIdentity, CurrentDeviceTypeNeedsTheIdentifiedFlag)
{
    ReceiverIdentity identity;
    EXPECT_FALSE(identity.identified);
    EXPECT_EQ(identity.currentDeviceType(), 0);
    identity.setProduct("Z50  ");
    // The product alone is not enough here, while productDeviceType() ignores the flag.
    EXPECT_EQ(identity.currentDeviceType(), 0);
    EXPECT_EQ(identity.productDeviceType(), 15);
    identity.identified = true;
    EXPECT_EQ(identity.currentDeviceType(), 15);
}

}  // namespace
}  // namespace rigwell
