/*
 * Makes a small geoid grid file from a model and measures how far it departs from that model. The
 * area is checked first, then the model is opened, the row and column counts are chosen, and
 * header and heights are written into a byte buffer. The finished bytes are read back through the
 * grid reader, so the error includes the rounding to float. A failure returns early with error set
 * and ok still false; ok becomes true only at the end.
 */
#include "coordsys/GeoidSubgridMaker.h"

#include "coordsys/CsResultText.h"
#include "coordsys/LoadedCoordinateSystem.h"
#include "cscomponents/IGeoidModel.h"
#include "cscomponents/IGridFileWrapper.h"
#include "cscomponents/ProgIds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <set>

namespace rigwell {

namespace {

constexpr std::size_t kHeightsOffset = 84;
// With the limit of 1026 bytes this is (1026 - 84) / 4 = 235 nodes, rounded down.
constexpr std::size_t kMaxNodes = (kMaxGeoidGridFileSize - kHeightsOffset) / 4;
// Past this many lattice lines per axis the error is sampled on a finer subgrid lattice instead.
constexpr double kMaxModelLines = 4000;

// Writes the low byte first whatever the host's byte order; the buffer must already reach at +
// size.
void putLittleEndian(cs::Bytes& out, std::size_t at, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The lines where the error can peak: the subgrid's own, and the model's inside the span. Both
// interpolate bilinearly, so their difference is bilinear between these lines and peaks on them.
std::set<double> errorLines(double low, double high, std::size_t nodes, double origin, double spacing)
{
    // The set sorts the lines and drops equal ones. From 10 to 12 with 3 nodes, and a model with
    // origin 0 and spacing 0.75, the lines are 10, 11 and 12 from the subgrid plus 10.5 and 11.25
    // from the model.
    std::set<double> lines;
    const double step = (high - low) / static_cast<double>(nodes - 1);
    for (std::size_t i = 0; i < nodes; ++i)
        lines.insert(i + 1 == nodes ? high : low + step * static_cast<double>(i));
    if (spacing > 0.0 && (high - low) / spacing < kMaxModelLines) {
        for (double j = std::ceil((low - origin) / spacing); origin + j * spacing < high; ++j)
            if (double line = origin + j * spacing; line > low)
                lines.insert(line);
    } else {
        for (std::size_t i = 0; i + 1 < nodes; ++i)
            for (int k = 1; k < 10; ++k)
                lines.insert(low + step * (static_cast<double>(i) + k / 10.0));
    }
    return lines;
}

}  // namespace

GeoidSubgrid makeGeoidSubgrid(cs::IComponentFactory& factory, const std::string& model, const SubgridArea& area,
                              const std::string& name)
{
    GeoidSubgrid out;
    const auto [south, north, west, east] = area;
    // NaN makes the comparisons below false and would pass them, so it has to be caught first.
    if (!std::isfinite(south) || !std::isfinite(north) || !std::isfinite(west) || !std::isfinite(east)) {
        out.error = "the area's limits must be numbers of degrees";
        return out;
    }
    if (south < -90.0 || north > 90.0 || south >= north) {
        out.error = "the area crosses a pole or is empty: SOUTH must be below NORTH, both within -90 to 90";
        return out;
    }
    if (west < -180.0 || east > 180.0 || west >= east) {
        out.error = "the area crosses the antimeridian or is empty: WEST must be below EAST, both within -180 to 180";
        return out;
    }

    std::shared_ptr<cs::IGeoidModel> geoid;
    std::shared_ptr<cs::IGridFileWrapper> reader;
    cs::HResult r = factory.createAs(cs::kProgIdGeoidModel, geoid);
    if (cs::succeeded(r))
        r = factory.createAs(cs::kProgIdGridFileWrapper, reader);
    if (cs::failed(r)) {
        out.error = "the geoid components are not available (" + hexCode(r) + ")";
        return out;
    }
    if (r = geoid->open(model); cs::failed(r)) {
        if (r == cs::kBadFileFormat && !geoid->refusal().empty()) {
            out.error = model + ": not a usable geoid model: " + geoid->refusal();
            return out;
        }
        out.error = model + (r == cs::kFileNotFound       ? ": no such geoid model"
                             : r == cs::kInvalidArgument ? ": a path with blanks or quotes cannot be read"
                                                         : ": not a geoid model (GTX or GeoTIFF)");
        return out;
    }

    // The densest spacing: the smallest coarser spacing of the two axes, then the smaller finer one.
    const double latSpan = north - south;
    const double lonSpan = east - west;
    double best = HUGE_VAL;
    double bestOther = HUGE_VAL;
    // Rows stop at half the nodes so that at least two columns remain and columns - 1 is not zero.
    // For an area of 1 by 1 degree, 15 rows leave 235 / 15 = 15 columns and a spacing of 1/14; 16
    // rows leave 14 columns and the coarser 1/13, so 15 by 15 wins.
    for (std::size_t rows = 2; rows <= kMaxNodes / 2; ++rows) {
        const std::size_t columns = kMaxNodes / rows;
        const double a = latSpan / static_cast<double>(rows - 1);
        const double b = lonSpan / static_cast<double>(columns - 1);
        const double coarse = std::max(a, b);
        const double fine = std::min(a, b);
        if (coarse < best || (coarse == best && fine < bestOther)) {
            best = coarse;
            bestOther = fine;
            out.rows = rows;
            out.columns = columns;
        }
    }
    out.latitudeSpacing = latSpan / static_cast<double>(out.rows - 1);
    out.longitudeSpacing = lonSpan / static_cast<double>(out.columns - 1);

    cs::Bytes& file = out.file;
    // The zero fill matters: bytes not written below, such as the rest of a short name, stay 0.
    file.assign(kHeightsOffset + 4 * out.rows * out.columns, 0);
    // The 14 bytes are 13 characters and the closing zero, which ends just before the name at 16.
    std::memcpy(file.data() + 2, "QVR GRID FILE", 14);
    // 31 characters from byte 16 leave byte 47 as a zero before the extents at 48.
    const std::string shortName = name.substr(0, 31);
    std::memcpy(file.data() + 16, shortName.data(), shortName.size());
    const double extents[4] = {south, north, west, east};
    for (std::size_t i = 0; i < 4; ++i)
        putLittleEndian(file, 48 + 8 * i, std::bit_cast<std::uint64_t>(extents[i]), 8);
    putLittleEndian(file, 80, out.rows, 2);
    putLittleEndian(file, 82, out.columns, 2);
    for (std::size_t row = 0; row < out.rows; ++row) {
        // The last row and column take the limit itself, since the multiplied step could round to
        // a point just outside the area.
        const double lat = row + 1 == out.rows ? north : south + out.latitudeSpacing * static_cast<double>(row);
        for (std::size_t column = 0; column < out.columns; ++column) {
            const double lon =
                column + 1 == out.columns ? east : west + out.longitudeSpacing * static_cast<double>(column);
            auto height = geoid->geoidHeight(lat, lon);
            if (!height.ok()) {
                out.file.clear();
                out.error = "the geoid model does not cover the area";
                return out;
            }
            // Heights run row by row from the south, west to east within a row: with 15 columns,
            // row 1 and column 2 is at 84 + 4 * 17 = 152.
            putLittleEndian(file, kHeightsOffset + 4 * (row * out.columns + column),
                            std::bit_cast<std::uint32_t>(static_cast<float>(height.value)), 4);
        }
    }

    // The error as a receiver sees it: the written file, read back and interpolated.
    if (r = reader->openBytes(file); cs::failed(r) || !reader->usable()) {
        out.file.clear();
        out.error = "the subgrid could not be read back (" + hexCode(r) + ")";
        return out;
    }
    const auto lattice = geoid->lattice();
    const auto lats = errorLines(south, north, out.rows, lattice.originLatitude, lattice.latitudeSpacing);
    const auto lons = errorLines(west, east, out.columns, lattice.originLongitude, lattice.longitudeSpacing);
    out.worstLatitude = south;
    out.worstLongitude = west;
    for (double lat : lats)
        for (double lon : lons) {
            auto source = geoid->geoidHeight(lat, lon);
            auto sub = reader->geoidHeight(lat, lon);
            // Lines between the nodes can meet a gap in the model that the nodes missed, so this
            // is checked again.
            if (!source.ok() || !sub.ok()) {
                out.file.clear();
                out.error = "the geoid model does not cover the area";
                return out;
            }
            if (const double error = std::abs(source.value - sub.value); error > out.largestError) {
                out.largestError = error;
                out.worstLatitude = lat;
                out.worstLongitude = lon;
            }
        }
    out.ok = true;
    out.model = geoid;
    return out;
}

}  // namespace rigwell
