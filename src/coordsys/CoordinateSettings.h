#pragma once

#include "receivers/ReceiverCapabilities.h"

#include <cstdint>

namespace rigwell {

// The program-wide coordinate settings: which CSIB version is written and whether an embedded
// geoid grid may be carried. Every coordinate system operation consults them.
class CoordinateSettings {
public:
    static constexpr std::int32_t kCsib100 = 0;
    static constexpr std::int32_t kCsib110 = 1;
    static constexpr std::int32_t kCsib1050 = 2;

    std::int32_t versionCode() const { return code_; }
    bool geoidGridsFlag() const { return geoidGrids_; }

    double csibVersion() const;
    bool newCsib() const { return code_ == kCsib1050; }
    bool geoidGridsSupported() const { return code_ == kCsib1050 && geoidGrids_; }

    // Geoid grids only go with CSIB 10.50.
    void set(std::int32_t code, bool geoidGrids);

    // When a file is opened: a highest version of 10.5 or more gives CSIB 10.50 with geoid grids.
    void fromCapabilities(const ReceiverCapabilities& capabilities);
    void fromVersionRange(const CsibVersionRange& range);
    // In the batch modes: "/1050CSIB", and geoid grids when a "/GeoidSubgrid=" file is given too.
    void fromCommandLine(bool csib1050, bool geoidSubgridGiven);

private:
    std::int32_t code_ = kCsib100;
    bool geoidGrids_ = false;
};

}  // namespace rigwell
