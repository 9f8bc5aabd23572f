#pragma once

#include "controls/Picture.h"
#include "coordsys/GeoidSubgridMaker.h"
#include "cscomponents/IComponentFactory.h"
#include "cscomponents/IEmbeddedContainer.h"

#include <functional>
#include <optional>
#include <string>

namespace rigwell {

// What the picture of a subgrid shows.
struct SubgridPictureInput {
    std::string name;  // the grid's name
    SubgridArea area;
    std::size_t rows = 0;
    std::size_t columns = 0;
    // Heights (m) over the area: the full model's, or the subgrid's own between its nodes.
    std::function<std::optional<double>(double latitude, double longitude)> height;
    std::string heightSource;  // "the model egm96_15", "the subgrid"
    // Where the subgrid is furthest from the model, and by how much (m); unknown without the model.
    std::optional<double> largestError;
    double worstLatitude = 0.0;
    double worstLongitude = 0.0;
};

// The heights over the area as coloured cells on a heat scale, the subgrid's nodes as small
// squares, and a cross where the largest interpolation error occurs.
Picture geoidSubgridPicture(const SubgridPictureInput& input);

// The input of a grid file's picture from its own bytes, read by the grid file component: its name,
// extents, node counts and bilinear heights; none for bytes that are no usable grid.
std::optional<SubgridPictureInput> subgridPictureInput(cs::IComponentFactory& factory, const cs::Bytes& grid);

}  // namespace rigwell
