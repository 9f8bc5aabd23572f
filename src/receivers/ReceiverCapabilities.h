#pragma once

#include "receivers/DeviceType.h"

#include <functional>
#include <memory>

namespace rigwell {

// Lowest and highest coordinate system block (CSIB) version a receiver family takes.
struct CsibVersionRange {
    float lowest = 0.0F;
    float highest = 0.0F;

    friend bool operator==(const CsibVersionRange&, const CsibVersionRange&) = default;
};

// The rows and buttons of the General page that the rule set decides on (their option kinds).
enum class GeneralRow {
    MeasurementRate = 1,
    FrequencySource = 3,
    PositionSource = 4,
    RtkMode = 5,
    RtkModeInFrequencyPlace = 6,  // where RTK Mode goes when the Frequency source row is hidden
    PositionType = 7,
    TrackingType = 8,
    TrackingOptions = 9,  // the "Set Tracking Options" button
};

// The rows of the Logging page that the rule set decides on (their option kinds).
enum class LoggingRow {
    FileName = 0,
    AutomaticLogging = 3,
    AutomaticDeletion = 7,
    SecondRates = 8,
};

// The two kinds of logging rate lists of the Logging page (their option kinds).
enum class LoggingRates {
    Measurement = 1,
    Position = 2,
};

// The rule set of one receiver family: which records an application file may hold and which values
// each record may take. Pages, the configuration file window and the file reader ask it.
class ReceiverCapabilities {
public:
    // An argument of allows() that means "any".
    static constexpr int kAny = -1;

    virtual ~ReceiverCapabilities() = default;
    ReceiverCapabilities(const ReceiverCapabilities&) = delete;
    ReceiverCapabilities& operator=(const ReceiverCapabilities&) = delete;

    // One question: record type, option kind, value, argument 4, argument 5 (kAny for "any").
    // Only the questions the program asks have defined answers; any other gets false.
    virtual bool allows(int recordType, int optionKind, int value, int arg4, int arg5) const = 0;

    // The argument is unused (always 0).
    virtual CsibVersionRange csibVersionRange(int unused = 0) const = 0;

    // Whether a file of this family can hold records of the type (the page can exist).
    bool allowsRecord(int recordType) const { return allows(recordType, kAny, kAny, kAny, kAny); }

    // The named questions the pages ask.
    bool generalRowShown(GeneralRow row) const;
    bool measurementRateOffered(int code) const;
    // A file may be stored in the receiver at all / as the power-up file.
    bool fileStoringAllowed() const;
    bool powerUpFileAllowed() const;
    // An output message of the type may go to the port (messageType 254 stands for every NMEA
    // sentence, as the rules know them).
    bool outputPortAllowed(int port, int messageType) const;
    // A satellite slot (0-based) of an SV Enable record (GPS 6 or GLONASS 55) is listed on its page.
    bool svSlotListed(int recordType, int slot) const;

    // The Output page and its option dialogs. A message type (or an NMEA sentence code) offered.
    bool outputMessageOffered(int messageTypeOrSentence) const;
    // An output rate offered for the message type (254 for NMEA) with the option byte as subtype.
    bool outputFrequencyOffered(int code, int subtype, int messageType) const;
    bool cmrSubtypesShown() const;
    bool cmrSubtypeOffered(int subtype) const;
    bool rtcmVersionShown() const;
    bool gsofSubtypeOffered(int subtype) const;
    // "Limit Bandwidth" for CMR+.
    bool bandwidthLimitOffered() const;
    // The check box of a Real Time 17 flag bit (asked for bits 5 to 7).
    bool rt17FlagShown(int bit) const;
    // The CAN messages are the short list ("Position", "Position Info", "Data Link", "Position -
    // Shifted"), not the master and slave messages: rule sets 10, 11, 20 and 52.
    bool shortCanMessagesOffered() const;

    // The Device page: a device offered; a power output state (1 or 2) offered; the 1 PPS slope.
    bool deviceOffered(int device) const;
    bool powerStateOffered(int state) const;
    bool ppsSlopeOffered() const;
    // The Serial page: a receiver port (0 to 3) offered; a baud rate code offered on a port; "CTS"
    // flow control offered on a port; "Configure channels separately" shown.
    bool serialPortOffered(int port) const;
    bool baudRateOffered(int code, int port) const;
    bool ctsOffered(int port) const;
    bool separateChannelsShown() const;

    // The Logging page: a row shown; a logging rate code (1 to 12) offered in the lists of the kind.
    bool loggingRowShown(LoggingRow row) const;
    bool loggingRateOffered(LoggingRates rates, int code) const;

    // The Reference page: "Enable Autobase" shown.
    bool autobaseShown() const;

    // The rule set code (0 for "Any Receiver", 15 for a device type 36 file). Pages choose some
    // labels by it.
    int code() const { return code_; }

    // The device type the object was made for.
    DeviceType deviceType() const { return deviceType_; }

protected:
    ReceiverCapabilities(int code, DeviceType deviceType) : code_(code), deviceType_(deviceType) {}

private:
    int code_;
    DeviceType deviceType_;
};

// Answers whether the program was started with /internalonly; asked at the moment of each question
// that depends on it.
using InternalOnlyQuery = std::function<bool()>;

// A new rule set object for ruleSetOf(type), carrying that rule set's code. An empty query counts
// as "not /internalonly". Never null.
std::unique_ptr<ReceiverCapabilities> makeCapabilities(DeviceType type, InternalOnlyQuery internalOnly = {});

}  // namespace rigwell
