#pragma once

#include "cscomponents/IComponentFactory.h"
#include "cscomponents/IEmbeddedContainer.h"

#include <cstddef>
#include <memory>
#include <string>

namespace rigwell {

namespace cs {
class IGeoidModel;
}

// An area in degrees. Areas across the antimeridian or a pole are refused.
struct SubgridArea {
    double south = 0.0;
    double north = 0.0;
    double west = 0.0;
    double east = 0.0;
};

struct GeoidSubgrid {
    bool ok = false;
    std::string error;  // why no subgrid was made
    cs::Bytes file;     // the grid file (docs/formats/sgd.md), at most 1026 bytes
    std::size_t rows = 0;
    std::size_t columns = 0;
    double latitudeSpacing = 0.0;  // degrees
    double longitudeSpacing = 0.0;
    // The largest difference (m) between the subgrid's bilinear heights and the model's over the area.
    double largestError = 0.0;
    double worstLatitude = 0.0;  // where it occurs (degrees)
    double worstLongitude = 0.0;
    std::shared_ptr<cs::IGeoidModel> model;  // the model the subgrid was made from
};

// Makes a subgrid of a geoid model over an area with the densest node spacing that keeps the file
// within 1026 bytes. The name (cut to 31 characters) goes into the file's header.
GeoidSubgrid makeGeoidSubgrid(cs::IComponentFactory& factory, const std::string& model, const SubgridArea& area,
                              const std::string& name);

}  // namespace rigwell
