/*
 * Reads a geoid grid from a file or from bytes and interpolates heights from it. Opening from a
 * path loads the whole file and passes it to the byte parser, which checks the header, then takes
 * the heights if they are complete. A height query needs an earlier successful open that also
 * found heights; a grid with only a header is usable but answers every query with an out-of-range
 * code.
 */
#include "cscomponents/proj/GridFileWrapper.h"

#include "base/RegularFile.h"
#include "cscomponents/CsResultCodes.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace rigwell::cs {

namespace {

constexpr char kSignature[14] = {'Q', 'V', 'R', ' ', 'G', 'R', 'I', 'D', ' ', 'F', 'I', 'L', 'E', '\0'};

// Builds the value from the highest byte down, so the result does not depend on the byte order of
// the machine: bytes 34 12 give 0x1234.
std::uint64_t littleEndian(const std::uint8_t* p, int size)
{
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

}  // namespace

HResult GridFileWrapper::open(const std::string& path)
{
    // A named pipe or device is no grid file and is never waited on.
    std::ifstream in;
    if (nonRegularFileKind(path).empty())
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        usable_ = false;
        return kFileNotFound;
    }
    Bytes bytes;
    char buffer[65536];
    // The last block is usually short, which makes read fail although bytes arrived; gcount keeps
    // that tail from being lost.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // Tested after each block, so an oversized file is given up at most one buffer past the
        // limit.
        if (bytes.size() > kMaxFileSize) {
            usable_ = false;
            return kInvalidGridFile;
        }
    }
    return openBytes(bytes);
}

HResult GridFileWrapper::openBytes(const Bytes& grid)
{
    // Old state is cleared first, so a failed open cannot leave the previous grid answering
    // queries.
    usable_ = false;
    heights_.clear();
    rows_ = columns_ = 0;
    // The size test guards every fixed header read below, up to byte 80. The signature fills bytes
    // 2 to 15, the name 16 to 47 and the four extents 48 to 79.
    if (grid.size() < kHeaderSize || std::memcmp(grid.data() + 2, kSignature, sizeof kSignature) != 0)
        return kInvalidGridFile;
    const char* name = reinterpret_cast<const char*>(grid.data() + 16);
    // A name that fills all 32 bytes has no terminator, hence the bounded length.
    name_.assign(name, strnlen(name, 32));
    for (int i = 0; i < 4; ++i)
        extents_[static_cast<std::size_t>(i)] = std::bit_cast<double>(littleEndian(grid.data() + 48 + 8 * i, 8));
    const auto [minLat, maxLat, minLon, maxLon] = extents_;
    for (double e : extents_)
        if (!std::isfinite(e))
            return kInvalidGridFile;
    if (minLat < -90.0 || maxLat > 90.0 || minLat >= maxLat || minLon >= maxLon)
        return kGridNotInRange;
    if (maxLon - minLon > 360.0)
        return kGridTooWide;
    usable_ = true;

    // Heights are optional: a header-only file still names its area.
    if (grid.size() >= kHeaderSize + 4) {
        std::size_t rows = littleEndian(grid.data() + 80, 2);
        std::size_t columns = littleEndian(grid.data() + 82, 2);
        // Two rows and two columns are the least that form a cell to interpolate in. The counts
        // are 16 bits each, so the product cannot overflow a 64-bit size. If heights are cut
        // short, none are loaded, yet the open still succeeds.
        if (rows >= 2 && columns >= 2 && grid.size() >= kHeaderSize + 4 + rows * columns * 4) {
            rows_ = rows;
            columns_ = columns;
            heights_.resize(rows * columns);
            for (std::size_t i = 0; i < heights_.size(); ++i)
                heights_[i] = std::bit_cast<float>(static_cast<std::uint32_t>(littleEndian(grid.data() + 84 + 4 * i, 4)));
        }
    }
    return kOk;
}

CsResult<double> GridFileWrapper::geoidHeight(double latitudeDegrees, double longitudeDegrees) const
{
    const auto [minLat, maxLat, minLon, maxLon] = extents_;
    // The range tests are written as negated inclusions so that a NaN coordinate is refused too.
    if (!usable_ || heights_.empty() || !(latitudeDegrees >= minLat && latitudeDegrees <= maxLat) ||
        !(longitudeDegrees >= minLon && longitudeDegrees <= maxLon))
        return {kGridNotInRange, 0.0};
    double y = (latitudeDegrees - minLat) / (maxLat - minLat) * static_cast<double>(rows_ - 1);
    double x = (longitudeDegrees - minLon) / (maxLon - minLon) * static_cast<double>(columns_ - 1);
    // Keeps a point on the north edge inside the last cell. With 5 rows, maxLat gives y = 4; row
    // becomes 3 and fy 1, so row 4 is read at full weight and row 5 is never touched. The column
    // works the same way on the east edge.
    auto row = std::min(static_cast<std::size_t>(y), rows_ - 2);
    auto column = std::min(static_cast<std::size_t>(x), columns_ - 2);
    double fy = y - static_cast<double>(row);
    double fx = x - static_cast<double>(column);
    // Heights are stored row by row, the southernmost row first, and from west to east within a
    // row.
    auto at = [&](std::size_t r, std::size_t c) { return static_cast<double>(heights_[r * columns_ + c]); };
    double south = at(row, column) * (1 - fx) + at(row, column + 1) * fx;
    double north = at(row + 1, column) * (1 - fx) + at(row + 1, column + 1) * fx;
    return {kOk, south * (1 - fy) + north * fy};
}

}  // namespace rigwell::cs
