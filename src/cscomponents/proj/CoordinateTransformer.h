#pragma once

#include "cscomponents/ICoordinateTransformer.h"
#include "cscomponents/proj/GridFileWrapper.h"
#include "cscomponents/proj/ProjContext.h"

#include <array>
#include <optional>
#include <string>

namespace rigwell::cs {

// Projects with PROJ: the zone's EPSG method and parameters on the datum's ellipsoid.
class CoordinateTransformer final : public ICoordinateTransformer {
public:
    explicit CoordinateTransformer(std::string geoidGridFolder);

    HResult bind(const IRecord& record) override;
    HResult convert(std::int32_t fromKind, std::int32_t toKind, std::array<double, 3>& point,
                    std::int32_t& status) override;

private:
    std::string geoidFolder_;
    ProjContext context_;
    ProjObject operation_;
    ProjObject fromWgs84_;  // WGS 84 to the datum by the datum's shift, degrees and metres
    bool northReversed_ = false;
    bool eastReversed_ = false;
    std::optional<double> separation_;       // constant separation geoid
    std::optional<GridFileWrapper> grid_;    // grid geoid, when its grid could be opened
    bool gridGeoid_ = false;
    std::optional<std::array<double, 2>> southOrigin_;  // south-oriented zone: false northing, easting
};

}  // namespace rigwell::cs
