/*
 * Turns message types and illegal port numbers into report and message box wording, with type and
 * subtype names taken from RecordCatalog's tables. The functions keep no state and return new
 * strings.
 */
#include "report/OutputMessageTexts.h"

#include "appfile/RecordCatalog.h"
#include "receivers/MessageType.h"
#include "receivers/OutputPortList.h"
#include "report/ReportFormat.h"

namespace rigwell {

int OutputMessageTexts::ruleMessageType(int messageType)
{
    // A type that is not NMEA passes through unchanged, so the result can be compared with the
    // port rules in both cases.
    return RecordCatalog::isNmeaMessage(messageType) ? OutputPortList::kNmeaMessages : messageType;
}

std::string OutputMessageTexts::messageTypeText(int messageType)
{
    return RecordCatalog::valueText(TextTable::MessageType, messageType);
}

std::string OutputMessageTexts::messageName(int messageType, int optionByte)
{
    // GSOF messages share one type and differ by optionByte, so the type text alone could not tell
    // them apart. Other types ignore optionByte.
    if (messageType == messagetype::kGsof)
        return "GSOF-" + RecordCatalog::valueText(TextTable::GsofMessage, optionByte);
    return messageTypeText(messageType);
}

std::vector<std::string> OutputMessageTexts::illegalPortReportLines(const std::string& messageName, int storedPort,
                                                                int replacementPort)
{
    // The name goes in as a C string because text is variadic and its %s reads a char pointer.
    return {ReportFormat::text("Error in Output Record trying to output %s:", messageName.c_str()),
            ReportFormat::text("This message cannot be output on the given port number %d.", storedPort),
            ReportFormat::text("Therefore, it will be set to output on port %d instead.", replacementPort)};
}

std::string OutputMessageTexts::illegalPortMessage(int storedPort)
{
    return ReportFormat::text("This file contains an Output record with an illegal port number: %d for the message "
                              "type. See report for details. Please re-select port and save file.",
                              storedPort);
}

}  // namespace rigwell
