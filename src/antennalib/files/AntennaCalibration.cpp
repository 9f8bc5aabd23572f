/*
 * Joins and splits RINEX antenna names, with NONE standing for a missing radome both ways.
 */
#include "antennalib/files/AntennaCalibration.h"

#include <sstream>

namespace rigwell {

std::string rinexAntennaName(const std::string& code, const std::string& radome)
{
    std::string name = code;
    // A code of 16 characters or more is kept whole, and the radome follows directly.
    if (name.size() < 16)
        name.resize(16, ' ');
    return name + (radome.empty() ? std::string("NONE") : radome);
}

void splitRinexAntennaName(const std::string& name, std::string& code, std::string& radome)
{
    std::istringstream words(name);
    code.clear();
    radome.clear();
    words >> code >> radome;
    if (radome.empty())
        radome = "NONE";
}

}  // namespace rigwell
