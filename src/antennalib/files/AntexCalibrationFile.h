#pragma once

#include "antennalib/files/AntennaCalibration.h"
#include "antennalib/files/TextLines.h"

#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// An ANTEX 1.4 file: the receiver antennas (those without a serial number) with their GPS L1 (G01)
// and L2 (G02) offsets and non-azimuth-dependent corrections. Zenith angles become elevations; the
// corrections are given at every 5 degrees of elevation, interpolated where the file's step is
// another. Satellite antennas, individual calibrations and other frequencies are left out.
struct AntexCalibrationFile {
    // Whether text is an ANTEX file (its first line is the version line).
    static bool recognises(std::string_view text);
    static bool recognises(const TextLines& lines);
    // The antennas of text; a malformed antenna is left out with a problem naming its line.
    static std::vector<AntennaCalibration> read(std::string_view text, const std::string& source,
                                                std::vector<std::string>& problems);
    static std::vector<AntennaCalibration> read(const TextLines& lines, const std::string& source,
                                                std::vector<std::string>& problems);
};

}  // namespace rigwell
