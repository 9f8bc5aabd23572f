/*
 * Pins how an identification reply, a run of text items separated by semicolons, becomes a refusal
 * code and the fields of a ReceiverIdentity. The tests join PRODUCT, PORT, VERSION and COMM items
 * and pass the text through parse(). A refusal of 0 means the reply is accepted; the identity then
 * holds display texts, cut to fixed lengths, and numeric codes for baud rate and parity. The
 * caller owns the identity and may use it for several replies.
 */
#include "comm/IdentificationParser.h"
#include "receivers/DeviceTypes.h"
#include "receivers/ReceiverIdentity.h"

#include <gtest/gtest.h>

#include <string>

namespace rigwell {
namespace {

// The two rates differ so that a mix-up shows: the first, 38400, must appear in the input text and
// as baud code 5, the second, 19200, in the output text. Port number 0 is shown as PORT1.
const std::string kPort = "PORT,0,38400,19200,8,1,N,;";
const std::string kVersion = "VERSION,3.30,01/02/20,1.10,03/04/19;";

IdentificationParse parse(const std::string& text, ReceiverIdentity& identity)
{
    return IdentificationParser::parse(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), identity);
}

TEST(IdentificationParserTest, CompleteReplyFillsTheIdentity)
{
    ReceiverIdentity id;
    // Starts as true so that the check below proves that parse() clears it.
    id.identified = true;
    const auto r = parse("PRODUCT,Z60   ;" + kPort + kVersion + "COMM,DCOL,NMEA", id);  // last item unterminated
    EXPECT_EQ(r.refusal, 0);
    EXPECT_TRUE(r.portFollows);
    EXPECT_FALSE(id.identified);  // set by the caller once the port has followed
    EXPECT_EQ(id.product, "Z60");
    // VERSION carries two pairs: the first version and date make the firmware text, the second
    // pair the boot text.
    EXPECT_EQ(id.firmwareText, "3.30 01/02/20");
    EXPECT_EQ(id.firmwareVersion, "3.30");
    EXPECT_EQ(id.bootText, "1.10 03/04/19");
    EXPECT_EQ(id.inputPortText, "PORT1:38400,n,8,1");
    EXPECT_EQ(id.outputPortText, "PORT1:19200,n,8,1");
    EXPECT_EQ(id.protocolsText, "DCOL,NMEA");
    EXPECT_EQ(id.portBaudCode, 5);
    EXPECT_EQ(id.portParityCode, 0);
}

TEST(IdentificationParserTest, RefusalsInTheirOrder)
{
    struct Case {
        std::string text;
        int refusal;
    };
    // The monitor check precedes the item count, so a lone PRODUCT item gives 23 and not 20. DCOL
    // must be the first protocol: NMEA,DCOL is refused with 22. K50 fails with 2.20 and passes
    // with 2.21; Z60 fails with 3.19 and passes with 3.20.
    const Case cases[] = {
        {"", 20},
        {"PRODUCT,Z60;" + kPort + kVersion, 20},                                        // three items
        {"PRODUCT,Z60;" + kPort + kPort + kVersion + "COMM,DCOL;", 20},                 // two PORT items: five
        {"junk PRODUCT,Z60;xx" + kPort + "--" + kVersion + "COMM,DCOL;trailing", 0},    // text between items
        {"PRODUCT,Z50-MONITOR;", 23},                                                   // monitor before counting
        {"PRODUCT,Z50-MONITOR;" + kPort + kVersion + "COMM,NMEA;", 23},
        {"PRODUCT,Z50-monitor;" + kPort + kVersion + "COMM,DCOL;", 0},                  // case-sensitive
        {"PRODUCT,Z60;" + kPort + kVersion + "COMM,NMEA,DCOL;", 22},
        {"PRODUCT,Z60;" + kPort + kVersion + "COMM,dcol;", 22},
        {"PRODUCT,W1;" + kPort + kVersion + "COMM,DCOL;", 21},
        {"PRODUCT,K50;" + kPort + "VERSION,2.20,01/02/03,1,2;COMM,DCOL;", 21},
        {"PRODUCT,K50;" + kPort + "VERSION,2.21,01/02/03,1,2;COMM,DCOL;", 0},
        {"PRODUCT,Z60;" + kPort + "VERSION,3.1,a,b,c;COMM,DCOL;", 24},
        {"PRODUCT,Z60;" + kPort + "VERSION,3.19,a,b,c;COMM,DCOL;", 24},
        {"PRODUCT,Z60;" + kPort + "VERSION,3.20,a,b,c;COMM,DCOL;", 0},
        {"product,Z60;" + kPort + kVersion + "COMM,DCOL;", 20},
    };
    for (const Case& c : cases) {
        ReceiverIdentity id;
        EXPECT_EQ(parse(c.text, id).refusal, c.refusal) << c.text;
    }
}

TEST(IdentificationParserTest, FirmwareRefusalNamesTheVersion)
{
    ReceiverIdentity id;
    ASSERT_EQ(parse("PRODUCT,Z60;" + kPort + "VERSION,3.15,a,b,c;COMM,DCOL;", id).refusal, 24);
    EXPECT_EQ(IdentificationParser::refusalText(24, id), firmwareRefusedMessage("3.15"));
    EXPECT_NE(IdentificationParser::refusalText(24, id).find("3.15 loaded.\n"), std::string::npos);
}

TEST(IdentificationParserTest, PortFieldsParityFlagsAndShift)
{
    struct Case {
        std::string port;
        std::string product;
        std::string version;
        bool follows;
        std::uint8_t baud;
        std::uint8_t parity;
        std::string input;
    };
    // A capital T anywhere in the flags field makes portFollows false. The parity code comes from
    // the letter as sent, N being 0, Odd 1, and both E and n 2, while the text shows it in lower
    // case. The row that is cut keeps PORT1: (6), 57600baud (9) and ,n,8 (4), which makes 19
    // characters, so the stop bit is lost.
    const Case cases[] = {
        {"PORT,1,9600,9600,8,1,N,T;", "Z60", kVersion, false, 0, 0, "PORT2:9600,n,8,1"},
        {"PORT,1,9600,9600,8,1,N,xTx;", "Z60", kVersion, false, 0, 0, "PORT2:9600,n,8,1"},
        {"PORT,1,9600,9600,8,1,N,t;", "Z60", kVersion, true, 0, 0, "PORT2:9600,n,8,1"},
        {"PORT,2,115200,115200,7,2,n,;", "Z60", kVersion, true, 7, 2, "PORT3:115200,n,7,2"},
        {"PORT,2,4800,4800,8,1,Odd,;", "Z60", kVersion, true, 2, 1, "PORT3:4800,o,8,1"},
        {"PORT,2,300,300,8,1,E,;", "Z60", kVersion, true, 8, 2, "PORT3:300,e,8,1"},
        {"PORT,0,57600baud,1,8,1,N,;", "Z60", kVersion, true, 6, 0, "PORT1:57600baud,n,8"},  // cut to 19
        // Device type 1 firmware before 10/30 reports port numbers one too high.
        {"PORT,2,9600,9600,8,1,N,;", "K50", "VERSION,2.30,09/14/99,1,2;", true, 0, 0, "PORT2:9600,n,8,1"},
        {"PORT,2,9600,9600,8,1,N,;", "K50", "VERSION,2.30,10/30/99,1,2;", true, 0, 0, "PORT3:9600,n,8,1"},
    };
    for (const Case& c : cases) {
        ReceiverIdentity id;
        const auto r = parse("PRODUCT," + c.product + ";" + c.port + c.version + "COMM,DCOL;", id);
        ASSERT_EQ(r.refusal, 0) << c.port;
        EXPECT_EQ(r.portFollows, c.follows) << c.port;
        EXPECT_EQ(id.portBaudCode, c.baud) << c.port;
        EXPECT_EQ(id.portParityCode, c.parity) << c.port;
        EXPECT_EQ(id.inputPortText, c.input) << c.port;
    }
}

TEST(IdentificationParserTest, LongTextsAreCutAndEarlierIdentitiesForgotten)
{
    ReceiverIdentity id;
    ASSERT_EQ(parse("PRODUCT,Z60;" + kPort + kVersion + "COMM,DCOL;", id).refusal, 0);
    const std::string longComm = "DCOL," + std::string(60, 'X');
    // The same identity is used again on purpose. The product keeps 19 of its 26 letters and the
    // protocols 39 of 65 characters.
    ASSERT_EQ(parse("PRODUCT,ABCDEFGHIJKLMNOPQRSTUVWXYZ;" + kPort + kVersion + "COMM," + longComm + ";", id).refusal, 0);
    EXPECT_EQ(id.product, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(id.protocolsText, longComm.substr(0, 39));
    // Without a PRODUCT item the reply is refused, yet the product of the earlier reply is gone.
    parse("VERSION,1,2,3,4;", id);
    EXPECT_EQ(id.product, "");
}

TEST(IdentificationParserTest, BaudRateTextsToCodes)
{
    struct Case {
        const char* text;
        std::uint8_t code;
    };
    // A rate without a code, an empty text and a word all give 0, which is also the code of 9600,
    // so the code alone does not tell them apart. A leading blank is skipped.
    for (const Case c : {Case{"110", 101}, Case{"1200", 10}, Case{"2400", 1}, Case{"9600", 0}, Case{"14400", 103},
                         Case{"19200", 4}, Case{"28800", 104}, Case{"38400", 5}, Case{"56000", 105},
                         Case{"57600", 6}, Case{"115200", 7}, Case{"128000", 106}, Case{"256000", 107},
                         Case{"600", 9}, Case{" 4800", 2}, Case{"230400", 0}, Case{"", 0}, Case{"fast", 0}})
        EXPECT_EQ(IdentificationParser::baudCodeOfRate(c.text), c.code) << c.text;
}

}  // namespace
}  // namespace rigwell
