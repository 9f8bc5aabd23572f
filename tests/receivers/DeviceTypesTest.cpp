/*
 * Pins down the rules that depend on a receiver's product string and firmware: device type, name
 * and rule set, the need for authentication, support for application files, refused firmware and
 * shifted port numbers. The rule tests build a ReceiverIdentity by hand and ask one function about
 * it. The identified flag matters: the support, refusal and shift checks impose nothing on an
 * identity while it is false. Table rows sit on both sides of the limits, so a moved boundary
 * shows up as a failed row.
 */
#include "receivers/DeviceTypes.h"

#include "receivers/ReceiverIdentity.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rigwell {
namespace {

// Leaves the firmware text to the caller, which needs it because device type 0 is judged by that
// text.
ReceiverIdentity identifiedAs(const std::string& product, const std::string& version)
{
    ReceiverIdentity id;
    id.setProduct(product);
    id.setFirmwareVersion(version);
    id.identified = true;
    return id;
}

// For a type in the group the version decides in two ranges, below 1 and from 3.3 up: 0.99 needs
// the handshake, 1.00 and 3.20 do not, 3.30 does. For device type 0 the number has to lie from 6
// to 77, both included.
TEST(NeedsAuthentication, ByDeviceTypeGroupAndFirmware)
{
    struct Case {
        const char* product;
        const char* version;       // VERSION field 1
        const char* firmwareText;  // VERSION fields 1 and 2
        bool needs;
    };
    const Case cases[] = {
        {"H10", "4.00", "4.00 01/01/20", false},  // device type 8: never
        {"H30", "0.50", "0.50 01/01/20", false},  // 12 is not in the group
        {"Z60", "3.20", "3.20 01/01/20", false},  // 20 below 3.3
        {"Z60", "3.30", "3.30 01/01/20", true},   // 3.3 itself
        {"Z60", "3.3", "3.3", true},
        {"Z60", "4.10", "4.10", true},
        {"Z60", "abc", "abc", true},              // unparsable reads as 0, below 1
        {"Z60", "0.99", "0.99", true},
        {"Z60", "1.00", "1.00", false},
        {"Q50", "3.50", "3.50", true},            // 11
        {"Z40", "3.50", "3.50", true},            // 15
        {"Z20", "3.50", "3.50", true},            // 17
        {"Z10", "3.50", "3.50", true},            // 18
        {"Z90", "3.50", "3.50", true},            // 22
        {"Z30", "3.50", "3.50", true},            // 23
        {"Z30H", "3.50", "3.50", true},           // 25
        {"Z21", "3.50", "3.50", true},            // 32
        {"Z61", "3.50", "3.50", true},            // 37
        {"Z71", "3.50", "3.50", true},            // 45
        {"Z92", "3.50", "3.50", true},            // 50
        {"Q52", "3.50", "3.50", true},            // 52
        {"Z62", "3.50", "3.50", true},            // 58
        {"K50", "3.50", "3.50", false},           // 1
        // Device type 0: the number after the first "/" of the firmware text, else at its start.
        {"X99", "1.00", "1.00 06/01/20", false},  // after the first "/" comes "01/20": 1
        {"X99", "1.00", "1.00 /6", true},
        {"X99", "1.00", "1.00 /77", true},
        {"X99", "1.00", "1.00 /5", false},
        {"X99", "1.00", "1.00 /78", false},
        {"X99", "12", "12 x", true},              // no "/": 12 at the start
        {"X99", "80", "80 x", false},
    };
    for (const auto& c : cases) {
        ReceiverIdentity id = identifiedAs(c.product, c.version);
        id.setFirmwareText(c.firmwareText);
        EXPECT_EQ(needsAuthentication(id), c.needs) << c.product << " " << c.firmwareText;
    }
}

// A partial, longer, padded or lower-case product string gives 0, the unknown type, instead of the
// nearest match. Several products can share one type, as Z50 and Z40 do with 15.
TEST(DeviceTypes, ProductStringsMapWholeAndCaseSensitive)
{
    struct Case {
        const char* product;
        DeviceType expected;
    };
    const Case cases[] = {
        {"Z50", 15}, {"Z40", 15}, {"Z51", 36}, {"Z41", 36}, {"Z71", 45}, {"Z72", 45},
        {"K10", 3}, {"K50", 1}, {"W1", 7}, {"QSERIES", 6}, {"Z30H", 25}, {"Z31H", 35}, {"Z62", 58},
        {"z50", 0}, {"Z5", 0}, {"Z500", 0}, {"Z50 ", 0}, {" Z50", 0}, {"", 0}, {"Z73", 0}, {"Qseries", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deviceTypeOfProduct(c.product), c.expected) << '"' << c.product << '"';
}

// Related types share a display name and the rules of one representative: 36 is shown as Z5x and
// uses rule set 15. Codes without an entry, negative ones included, fall back to Any Receiver with
// rule set 0.
TEST(DeviceTypes, NamesAndRuleSets)
{
    struct Case {
        DeviceType code;
        const char* name;
        DeviceType ruleSet;
    };
    const Case cases[] = {
        {0, "Any Receiver", 0}, {3, "K10", 0}, {6, "Q Series (Q1/Q2/Q3)", 6}, {7, "W1", 7},
        {15, "Z5x", 15}, {19, "Z5x", 15}, {36, "Z5x", 15}, {32, "Z2x", 17}, {58, "Z6x", 20},
        {50, "Z9x", 22}, {34, "Z3x", 23}, {35, "Z3xH", 25}, {45, "Z7x", 45}, {52, "Q52", 52},
        {16, "Any Receiver", 0}, {255, "Any Receiver", 0}, {-1, "Any Receiver", 0}, {1000, "Any Receiver", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deviceTypeName(c.code), c.name) << c.code;
        EXPECT_EQ(ruleSetOf(c.code), c.ruleSet) << c.code;
    }
}

// Looking up a rule set must lead back to itself: 36 gives 15, and 15 gives 15 again, so applying
// ruleSetOf() twice changes nothing.
TEST(DeviceTypes, EveryRuleSetIsItsOwnDeviceType)
{
    std::set<DeviceType> ruleSets;
    for (const DeviceTypeInfo& info : knownDeviceTypes())
        ruleSets.insert(info.ruleSet);
    for (DeviceType ruleSet : ruleSets)
        EXPECT_EQ(ruleSetOf(ruleSet), ruleSet);
    // The set drops repeats, so this counts distinct rule sets and needs changing when one is
    // added.
    EXPECT_EQ(ruleSets.size(), 23U);
}

// Joins the version and the second field with a blank to form the firmware text: "2.20" and
// "01/01/00" become "2.20 01/01/00".
ReceiverIdentity identityOf(const std::string& product, const std::string& firmwareVersion,
    const std::string& secondField, bool identified = true)
{
    ReceiverIdentity identity;
    identity.setProduct(product);
    identity.setFirmwareVersion(firmwareVersion);
    identity.setFirmwareText(firmwareVersion + " " + secondField);
    identity.identified = identified;
    return identity;
}

// K50 is supported from 2.21 on. " 2.21b" passes because the leading blank and trailing letter do
// not count, while an empty version is too old. W1 is turned down even at 9.99, and an unknown
// product is let through.
TEST(FirmwareRules, ApplicationFileSupport)
{
    struct Case {
        const char* product;
        const char* version;
        bool supported;
    };
    const Case cases[] = {
        {"K50", "2.20", false}, {"K50", "2.21", true}, {"K50", "3.00", true}, {"K50", "", false},
        {"K50", " 2.21b", true}, {"W1", "9.99", false}, {"Z50", "0.1", true}, {"UNKNOWN", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(supportsApplicationFiles(identityOf(c.product, c.version, "01/01/00")), c.supported)
            << c.product << " " << c.version;
    }
    // Nothing identified: any receiver passes.
    EXPECT_TRUE(supportsApplicationFiles(identityOf("W1", "1.0", "x", false)));
    // Identification asks on the product just parsed, before the flag is set.
    EXPECT_FALSE(supportsApplicationFiles(deviceTypeOfProduct("K50"), "2.20 01/01/00"));
}

TEST(FirmwareRules, Z3xToZ9xFirmware31xIsRefused)
{
    struct Case {
        const char* product;
        const char* version;
        bool refused;
    };
    const Case cases[] = {
        {"Z60", "3.1", true}, {"Z60", "3.10", true}, {"Z60", "3.19", true}, {"Z60", "3.15beta", true},
        {"Z60", "3.191", false}, {"Z60", "3.20", false}, {"Z60", "3.09", false}, {"Z60", "", false},
        {"Z30", "3.12", true}, {"Z31H", "3.12", true}, {"Z51", "3.12", true}, {"Z92", "3.12", true},
        {"Z62", "3.12", true}, {"Z20", "3.12", false}, {"Z71", "3.12", false}, {"K50", "3.12", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firmwareRefused(identityOf(c.product, c.version, "x")), c.refused) << c.product << " " << c.version;
    // Type 19 shares its name and rule set with type 36 (Z51), yet is not refused: the rule goes
    // by the individual type.
    EXPECT_FALSE(firmwareRefused(19, "3.12"));
    EXPECT_TRUE(firmwareRefused(deviceTypeOfProduct("Z60"), "3.12"));
    EXPECT_FALSE(firmwareRefused(identityOf("Z60", "3.12", "x", false)));
}

TEST(FirmwareRules, RefusalMessage)
{
    EXPECT_EQ(firmwareRefusedMessage("3.12"),
        "This version of Rigwell does not work with Z3x-Z6x or Z90 receivers that have firmware version 3.12 loaded.\n"
        "Please upgrade your receiver to the latest recommended firmware newer than 3.1x (for example: 3.20).\n"
        "(If you absolutely must use this version of firmware, then use the Any receiver option within Rigwell v6.0.3.)");
}

// The date after the first blank decides: 10/29/99 still shifts, 10/30/99 no longer does. Both the
// first blank and the first slash must be found past position 0, otherwise nothing is shifted.
TEST(FirmwareRules, OldK50FirmwareShiftsPortNumbers)
{
    struct Case {
        const char* product;
        const char* firmwareText;
        bool shifts;
    };
    const Case cases[] = {
        {"K50", "2.30 09/14/99", true},
        {"K50", "2.30 10/30/99", false},
        {"K50", "2.30 10/29/99", true},
        {"K50", "2.30 11/01/99", false},
        {"K50", "2.30 10/31/99", false},
        {"K50", "2.30", false},           // no blank, no slash
        {"K50", "2.30 1030", false},      // no slash
        {"K50", "/2.30 09/14/99", false}, // slash at position 0
        {"K50", " 2.30 09/14/99", false}, // blank at position 0
        {"K50", "2.30 abc/30", true},     // atoi of "abc/30" is 0
        {"Z50", "2.30 09/14/99", false},
    };
    for (const Case& c : cases) {
        ReceiverIdentity identity;
        identity.setProduct(c.product);
        identity.setFirmwareText(c.firmwareText);
        identity.identified = true;
        EXPECT_EQ(portNumbersNeedShift(identity), c.shifts) << c.product << " " << c.firmwareText;
        identity.identified = false;
        EXPECT_FALSE(portNumbersNeedShift(identity));
    }
}

TEST(FirmwareRules, PortShiftLowersThePortDigitOfBothTexts)
{
    ReceiverIdentity identity;
    identity.setProduct("K50");
    identity.setFirmwareText("2.30 09/14/99");
    identity.setInputPortText("PORT2:9600,n,8,1");
    identity.setOutputPortText("PORT2:38400,n,8,1");
    // The device type is passed in and the identified flag is not set here, so the shift does not
    // wait for identification to finish.
    EXPECT_TRUE(applyPortNumberShift(identity, identity.productDeviceType()));
    EXPECT_EQ(identity.inputPortText, "PORT1:9600,n,8,1");
    EXPECT_EQ(identity.outputPortText, "PORT1:38400,n,8,1");

    // A digit at the start, no digit, or new firmware: nothing changes.
    for (const char* input : {"2PORT", "PORT:", ""}) {
        identity.setInputPortText(input);
        identity.setOutputPortText("PORT2:38400");
        // The input text decides for both: when it has no digit to lower, the output text stays as
        // it is too, even though its own digit could be lowered.
        EXPECT_FALSE(applyPortNumberShift(identity, 1)) << input;
        EXPECT_EQ(identity.inputPortText, input);
        EXPECT_EQ(identity.outputPortText, "PORT2:38400");
    }
    identity.setFirmwareText("2.30 10/30/99");
    identity.setInputPortText("PORT2:9600");
    EXPECT_FALSE(applyPortNumberShift(identity, 1));
    EXPECT_EQ(identity.inputPortText, "PORT2:9600");

    // An output text too short to hold the digit is left as it is.
    identity.setFirmwareText("2.30 09/14/99");
    identity.setOutputPortText("PO");
    // The result is still true, since the input text was changed.
    EXPECT_TRUE(applyPortNumberShift(identity, 1));
    EXPECT_EQ(identity.inputPortText, "PORT1:9600");
    EXPECT_EQ(identity.outputPortText, "PO");
}

}  // namespace
}  // namespace rigwell
