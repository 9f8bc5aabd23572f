#pragma once

#include "antennalib/AntennaLibrary.h"

#include <string>

namespace rigwell {

// One antenna's calibration as a calibration file gives it: the antenna code and radome of its
// RINEX name (the radome "NONE" when the file leaves it blank) and its model.
struct AntennaCalibration {
    std::string code;
    std::string radome;
    std::string description;
    CalibrationModel model;
};

// The RINEX form of an antenna name: the code padded to 16 characters, then the radome.
std::string rinexAntennaName(const std::string& code, const std::string& radome);

// Splits a RINEX antenna name into code and radome ("NONE" when it has none).
void splitRinexAntennaName(const std::string& name, std::string& code, std::string& radome);

}  // namespace rigwell
