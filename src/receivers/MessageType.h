#pragma once

namespace rigwell {

namespace messagetype {

// The message type byte of an Output Message record (the byte after its two header bytes). The
// NMEA sentences (6 to 38 beside the others) are named by the record catalog's words alone.
enum MessageType : int {
    kAllPortsOff = 0,
    kRFile = 1,
    kCmr = 2,
    kRtcm = 3,
    kRt17 = 4,
    kGsof = 10,
    kPps = 11,
    kControls = 30,
    kHeadingSentence = 31,  // NMEA-HDT, which the NMEA Heading Adjustment record belongs to
    kCan = 36,
    kFirstUnlisted = 47,    // from here up the configuration file window lists no page
    kNmea = 254,            // every NMEA sentence, as the Output page and the capability rules know it
    kPortOff = 255,
};

}  // namespace messagetype

// CONTROLS and CAN messages are edited only under /internalonly.
inline bool internalOnlyMessage(int messageType)
{
    return messageType == messagetype::kControls || messageType == messagetype::kCan;
}

// An Output Message record the configuration file window keeps without a page: types from 47 up,
// and CONTROLS and CAN without /internalonly.
inline bool outputMessageHidden(int messageType, bool internalOnly)
{
    return messageType >= messagetype::kFirstUnlisted || (internalOnlyMessage(messageType) && !internalOnly);
}

}  // namespace rigwell
