/*
 * Describes a geoid subgrid as a Picture of heat cells, node marks, an optional error mark and a
 * sentence that puts the main figures in words. geoidSubgridPicture works from its input alone and
 * reads heights through the input's height function; subgridPictureInput builds such an input from
 * the bytes of a grid file. In points longitude is x and comes first, while areas and height calls
 * put latitude first.
 */
#include "coordsys/GeoidSubgridPicture.h"

#include "base/TextFormat.h"
#include "cscomponents/IGridFileWrapper.h"
#include "cscomponents/ProgIds.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace rigwell {

namespace {

// The heat cells across the longer side of the area.
constexpr double kCellsAcross = 48.0;

std::string latitudeText(double v) { return formatText("%.4g° %s", std::abs(v), v < 0.0 ? "S" : "N"); }
std::string longitudeText(double v) { return formatText("%.4g° %s", std::abs(v), v < 0.0 ? "W" : "E"); }

double nodeAt(double low, double high, std::size_t i, std::size_t count)
{
    // The last node is high itself, free of rounding. From 10 to 12 with 5 nodes, node 1 is 10 + 2
    // / 4 * 1 = 10.5.
    return i + 1 == count ? high : low + (high - low) / static_cast<double>(count - 1) * static_cast<double>(i);
}

}  // namespace

Picture geoidSubgridPicture(const SubgridPictureInput& input)
{
    const auto& [south, north, west, east] = input.area;
    Picture picture;
    picture.title = "Geoid subgrid" + (input.name.empty() ? std::string() : " " + input.name);
    picture.equalScale = true;
    picture.x = {"Longitude", west, east, niceTicks(west, east, 4), "°", false};
    picture.y = {"Latitude", south, north, niceTicks(south, north, 4), "°", false};

    const double latSpan = north - south;
    const double lonSpan = east - west;
    // Written as a negated greater-than so that a NaN span is turned away too. The picture then
    // keeps its title and axes but gets no shapes.
    if (!(latSpan > 0.0) || !(lonSpan > 0.0)) {
        picture.description = "The geoid subgrid has no area to show.";
        return picture;
    }
    // Cells are about square in degrees. An area 2 high and 1 wide has cells of 2 / 48, so 48 down
    // and 24 across; a very thin area still gets 2 on its short side.
    const double cell = std::max(latSpan, lonSpan) / kCellsAcross;
    const auto across = static_cast<int>(std::clamp(std::round(lonSpan / cell), 2.0, kCellsAcross));
    const auto down = static_cast<int>(std::clamp(std::round(latSpan / cell), 2.0, kCellsAcross));
    // Starting with low above high marks that no height has been found; the heat scale below is
    // set only once a cell has changed that.
    double low = HUGE_VAL, high = -HUGE_VAL;
    std::vector<PictureShape> cells;
    if (input.height)
        for (int r = 0; r < down; ++r)
            for (int c = 0; c < across; ++c) {
                const double s = south + latSpan * r / down, n = south + latSpan * (r + 1) / down;
                const double w = west + lonSpan * c / across, e = west + lonSpan * (c + 1) / across;
                // The centre stands for the whole cell. A cell without a finite height is left
                // out, so it does not upset the range.
                const auto h = input.height((s + n) / 2.0, (w + e) / 2.0);
                if (!h || !std::isfinite(*h))
                    continue;
                low = std::min(low, *h);
                high = std::max(high, *h);
                auto shape = PictureShape::of(PictureShape::Kind::Cell, Ink::Area, "height", {{w, s}, {e, n}});
                shape.value = *h;
                cells.push_back(std::move(shape));
            }
    picture.shapes = std::move(cells);
    if (low <= high)
        picture.heat = Picture::HeatScale{low, high, "m"};

    auto nodes = PictureShape::of(PictureShape::Kind::Marks, Ink::Nodes, "nodes");
    nodes.mark = Mark::Square;
    // Fewer than two rows or columns draw no nodes, as when subgridPictureInput has set both
    // counts to 0.
    for (std::size_t r = 0; input.rows >= 2 && r < input.rows; ++r)
        for (std::size_t c = 0; input.columns >= 2 && c < input.columns; ++c)
            nodes.points.push_back({nodeAt(west, east, c, input.columns), nodeAt(south, north, r, input.rows)});
    picture.shapes.push_back(std::move(nodes));
    picture.legend.push_back({Ink::Nodes, PictureShape::Kind::Marks, Mark::Square, false, "subgrid nodes"});

    std::string sentence = "Geoid heights of " + (input.heightSource.empty() ? "the grid" : input.heightSource) +
                           " over " + latitudeText(south) + " to " + latitudeText(north) + " and " +
                           longitudeText(west) + " to " + longitudeText(east);
    if (picture.heat)
        sentence += formatText(", from %.2f to %.2f m", low, high);
    sentence += formatText(", with the subgrid's %zu x %zu nodes", input.rows, input.columns);
    if (input.largestError) {
        const PicturePoint at{input.worstLongitude, input.worstLatitude};
        auto worst = PictureShape::of(PictureShape::Kind::Marks, Ink::Worst, "largest error", {at});
        worst.mark = Mark::Cross;
        worst.value = *input.largestError;
        picture.shapes.push_back(std::move(worst));
        auto label = PictureShape::of(PictureShape::Kind::Label, Ink::Worst, "largest error value", {at});
        label.text = formatText("%.4f m", *input.largestError);
        picture.shapes.push_back(std::move(label));
        picture.legend.push_back({Ink::Worst, PictureShape::Kind::Marks, Mark::Cross, false, "largest error"});
        sentence += formatText(" and its largest interpolation error, %.4f m, at ", *input.largestError) +
                    latitudeText(input.worstLatitude) + " " + longitudeText(input.worstLongitude);
    }
    picture.description = sentence + ".";
    return picture;
}

std::optional<SubgridPictureInput> subgridPictureInput(cs::IComponentFactory& factory, const cs::Bytes& grid)
{
    std::shared_ptr<cs::IGridFileWrapper> reader;
    if (cs::failed(factory.createAs(cs::kProgIdGridFileWrapper, reader)) || cs::failed(reader->openBytes(grid)) ||
        !reader->usable())
        return std::nullopt;
    SubgridPictureInput input;
    input.name = reader->gridName();
    const auto extents = reader->extents();
    input.area = {extents[0], extents[1], extents[2], extents[3]};
    if (grid.size() >= 84) {
        // Both counts are stored low byte first: bytes 44 and 1 give 44 + 256 = 300.
        input.rows = static_cast<std::size_t>(grid[80] | grid[81] << 8);
        input.columns = static_cast<std::size_t>(grid[82] | grid[83] << 8);
        // The counts hold only if the heights fit: 15 by 15 nodes need 84 + 4 * 225 = 984 bytes.
        if (84 + 4 * input.rows * input.columns > grid.size())
            input.rows = input.columns = 0;  // a grid that names its area only
    }
    input.heightSource = "the subgrid";
    // The lambda holds the shared reader, which keeps it alive for as long as the function is
    // kept.
    input.height = [reader](double lat, double lon) -> std::optional<double> {
        const auto h = reader->geoidHeight(lat, lon);
        return h.ok() ? std::optional<double>(h.value) : std::nullopt;
    };
    return input;
}

}  // namespace rigwell
