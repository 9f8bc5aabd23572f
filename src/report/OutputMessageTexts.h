#pragma once

#include <string>
#include <vector>

namespace rigwell {

// How the report and the pages word output messages and the outcome of the port check
// (receivers/OutputPortList).
class OutputMessageTexts {
public:
    // The message type as the port rules know it: every NMEA sentence is one type to them.
    static int ruleMessageType(int messageType);

    // The report's text of a message type: "NMEA-GGA" for NMEA sentences, "Unknown (Type 24)" for
    // undefined codes.
    static std::string messageTypeText(int messageType);
    // The message's name in the illegal-port lines: the type text, with the subtype for GSOF.
    static std::string messageName(int messageType, int optionByte);

    // The three report lines of an illegal port; messageName as outputMessageName gives it.
    static std::vector<std::string> illegalPortReportLines(const std::string& messageName, int storedPort,
                                                           int replacementPort);
    // The message box of an illegal port outside a report.
    static std::string illegalPortMessage(int storedPort);
};

}  // namespace rigwell
