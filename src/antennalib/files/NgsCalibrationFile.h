#pragma once

#include "antennalib/files/AntennaCalibration.h"
#include "antennalib/files/TextLines.h"

#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// An NGS absolute antenna calibration file (the ant_info layout of ngs_abs.pcv): a header, then
// seven lines per antenna: the antenna line (code in columns 1-16, radome in
// 17-20, description after), the L1 north, east and up offsets, the L1 corrections for 90 down to
// 0 degrees elevation in two lines, and the same three lines for L2. Millimetres throughout; an
// entry with a value beyond kMaxCalibrationMillimetres is malformed.
struct NgsCalibrationFile {
    // The antennas of text. A malformed entry is left out with a problem naming its line; the
    // entries after it are still read. source names the file in the problems.
    static std::vector<AntennaCalibration> read(std::string_view text, const std::string& source,
                                                std::vector<std::string>& problems);
    static std::vector<AntennaCalibration> read(const TextLines& lines, const std::string& source,
                                                std::vector<std::string>& problems);
};

// Corrections listed for elevations 90, 85 ... 0 as a model running upwards from the lowest
// measured elevation. NGS files write 0.0 at 0 and 5 degrees where they did not measure; those
// values are left out, so that a user of the model fills them from the 10-degree value.
FrequencyCalibration ngsFrequency(float north, float east, float up, const std::vector<float>& from90To0);

}  // namespace rigwell
