#pragma once

#include "receivers/DeviceType.h"

namespace rigwell {

class AntennaLibrary;
class CoordinateSystemReporter;
class Dialogs;
class ReceiverCapabilities;
class ReportLines;

// What every section writer of one report works with.
struct ReportContext {
    ReportLines& lines;
    DeviceType deviceType;  // byte 1 of the File Control record
    const ReceiverCapabilities& rules;
    Dialogs& dialogs;
    CoordinateSystemReporter* coordinateSystems;  // none: no coordinate system can be interpreted
    AntennaLibrary* antennas;                      // none: every library lookup fails
};

}  // namespace rigwell
