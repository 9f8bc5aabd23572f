/*
 * Checks the texts for output message types: the type number the port rules use, the display name,
 * and the two wordings for a port that a message may not use.
 */
#include "receivers/OutputPortList.h"
#include "report/OutputMessageTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(OutputMessageTextsTest, MessageTexts)
{
    // Every NMEA sentence is one message type to the port rules; other types pass as they are.
    EXPECT_EQ(OutputMessageTexts::ruleMessageType(6), OutputPortList::kNmeaMessages);
    EXPECT_EQ(OutputMessageTexts::ruleMessageType(2), 2);
    EXPECT_EQ(OutputMessageTexts::messageName(10, 2), "GSOF-Position WGS84 (LLH)");
    EXPECT_EQ(OutputMessageTexts::messageName(6, 0), "NMEA-GGA");
    // A type without a name still gets a text, with its number in brackets.
    EXPECT_EQ(OutputMessageTexts::messageName(37, 0), "Unknown (Type 37)");
    EXPECT_EQ(OutputMessageTexts::illegalPortMessage(4),
              "This file contains an Output record with an illegal port number: 4 for the message type. See report "
              "for details. Please re-select port and save file.");
    // The second argument is the refused port, the third the port used instead.
    EXPECT_THAT(OutputMessageTexts::illegalPortReportLines("RTCM", 3, 0),
                ::testing::ElementsAre("Error in Output Record trying to output RTCM:",
                                       "This message cannot be output on the given port number 3.",
                                       "Therefore, it will be set to output on port 0 instead."));
}

}  // namespace
}  // namespace rigwell
