#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rigwell {

// What the antenna library says of one antenna.
struct AntennaInfo {
    std::string name;
    int typeId = 0;
    // Names of the antenna's measurement methods, in the order of its method list (at most 10).
    std::vector<std::string> methodNames;
};

// The antenna library's lookups that reports need. Each answers nothing when the library fails or
// knows no such antenna.
class AntennaCatalog {
public:
    virtual ~AntennaCatalog() = default;

    // Group names in the library's enumeration order; group number n (from 1) is entry n - 1.
    virtual std::vector<std::string> groupNames() = 0;
    // The antenna with this type identifier, searched within one group (empty group: all groups).
    virtual std::optional<AntennaInfo> antennaByTypeId(int typeId, const std::string& group) = 0;
    virtual std::optional<AntennaInfo> antennaByRinexName(const std::string& rinexName) = 0;
};

}  // namespace rigwell
