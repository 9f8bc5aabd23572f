#pragma once

#include "cscomponents/IGeoidModel.h"
#include "cscomponents/proj/ProjContext.h"

namespace rigwell::cs {

// A geoid model read by PROJ's vertical grid shift (GTX and GeoTIFF grids).
class GeoidModel final : public IGeoidModel {
public:
    HResult open(const std::string& pathOrName) override;
    std::string refusal() const override { return refusal_; }
    std::string name() const override { return name_; }
    Lattice lattice() const override { return lattice_; }
    CsResult<double> geoidHeight(double latitudeDegrees, double longitudeDegrees) const override;

private:
    ProjContext context_;
    ProjObject shift_;
    std::string name_;
    Lattice lattice_;
    std::string refusal_;
};

}  // namespace rigwell::cs
