#pragma once

#include "antennalib/files/CalibrationFileLibrary.h"

#include <memory>

namespace rigwell {

class SettingsStore;

// The program's antenna library: the shipped catalogue and the calibration files that the setting
// "Antenna"/"Calibration Files" names (entries separated by ':', each PATH or SET=PATH), or the
// NGS file of Debian's rtklib package without it. Files that cannot be read leave the library
// with fewer antennas (problems() says which); it never fails.
std::unique_ptr<CalibrationFileLibrary> loadProgramAntennas(const SettingsStore& settings);

}  // namespace rigwell
