#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rigwell {

// The coordinate system report text of one CSIB block, made by the coordinate system components with
// the CSIB version and byte order derived from the block itself.
class CoordinateSystemReporter {
public:
    virtual ~CoordinateSystemReporter() = default;

    // Nothing when the block cannot be read as a coordinate system. Lines are separated by "\r\n".
    virtual std::optional<std::string> coordinateSystemReport(const std::vector<std::uint8_t>& block) = 0;
};

}  // namespace rigwell
