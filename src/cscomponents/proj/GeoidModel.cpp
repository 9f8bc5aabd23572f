#include "cscomponents/proj/GeoidModel.h"

#include "cscomponents/CsResultCodes.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <filesystem>
#include <numbers>
#include <string_view>

namespace rigwell::cs {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
// Deflate and LZW shrink a grid of heights at most about this much; a compressed GeoTIFF that claims
// more heights than this many times its size is no grid the library should allocate for.
constexpr double kLargestCompression = 4096.0;

std::uint64_t readUnsigned(const unsigned char* at, int size, bool bigEndian)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint64_t>(at[bigEndian ? i : size - 1 - i]) << (8 * (size - 1 - i));
    return value;
}

std::string claimText(double rows, double columns, double bytes, std::uintmax_t size)
{
    char text[200];
    std::snprintf(text, sizeof text, "its header claims %.0f x %.0f heights (%.0f bytes), more than the file's %ju bytes hold",
                  rows, columns, bytes, size);
    return text;
}

// A GTX grid: a 40-byte big-endian header (origin and spacing as doubles, then rows and columns as
// 32-bit integers) and 4 bytes per height. The library would allocate what the header claims.
std::optional<std::string> gtxRefusal(std::ifstream& in, std::uintmax_t size)
{
    unsigned char header[40];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return "it is shorter than a GTX header";
    const auto rows = static_cast<std::int32_t>(readUnsigned(header + 32, 4, true));
    const auto columns = static_cast<std::int32_t>(readUnsigned(header + 36, 4, true));
    if (rows <= 0 || columns <= 0)
        return "its header claims " + std::to_string(rows) + " x " + std::to_string(columns) + " heights";
    const double bytes = 40.0 + 4.0 * static_cast<double>(rows) * static_cast<double>(columns);
    if (bytes > static_cast<double>(size))
        return claimText(rows, columns, bytes, size);
    return std::nullopt;
}

// A GeoTIFF (classic TIFF): the first image's width, height, samples and compression from its first
// directory. Uncompressed, the heights must fit in the file; compressed, within what compression
// can achieve. BigTIFF is left to the library.
std::optional<std::string> tiffRefusal(std::ifstream& in, std::uintmax_t size)
{
    unsigned char header[8];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return std::nullopt;
    const bool big = header[0] == 'M';
    if (readUnsigned(header + 2, 2, big) != 42)
        return std::nullopt;
    const std::uint64_t directory = readUnsigned(header + 4, 4, big);
    unsigned char count[2];
    if (directory + 2 > size || !in.seekg(static_cast<std::streamoff>(directory)) ||
        !in.read(reinterpret_cast<char*>(count), 2))
        return "its first image directory lies beyond the end of the file";
    const std::uint64_t entries = readUnsigned(count, 2, big);
    double width = 0, height = 0, bitsPerSample = 32, samples = 1;
    std::uint64_t compression = 1;
    for (std::uint64_t i = 0; i < entries; ++i) {
        unsigned char entry[12];
        if (!in.read(reinterpret_cast<char*>(entry), sizeof entry))
            return "its first image directory is cut short";
        const std::uint64_t tag = readUnsigned(entry, 2, big);
        const std::uint64_t type = readUnsigned(entry + 2, 2, big);
        // A short (3) or a long (4) value sits in the entry itself.
        const std::uint64_t value = type == 3 ? readUnsigned(entry + 8, 2, big) : readUnsigned(entry + 8, 4, big);
        switch (tag) {
        case 256: width = static_cast<double>(value); break;
        case 257: height = static_cast<double>(value); break;
        case 258: bitsPerSample = static_cast<double>(value); break;
        case 259: compression = value; break;
        case 277: samples = static_cast<double>(value); break;
        default: break;
        }
    }
    const double bytes = width * height * samples * bitsPerSample / 8.0;
    const double room = static_cast<double>(size) * (compression == 1 ? 1.0 : kLargestCompression);
    if (bytes > room)
        return claimText(height, width, bytes, size);
    return std::nullopt;
}

// Why the file's header cannot be believed, before the library reads it and allocates what it claims.
std::optional<std::string> headerRefusal(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in)
        return std::nullopt;  // the library says what it cannot read
    unsigned char magic[4] = {};
    in.read(reinterpret_cast<char*>(magic), sizeof magic);
    in.clear();
    in.seekg(0);
    if ((magic[0] == 'I' && magic[1] == 'I' && magic[2] == 42 && magic[3] == 0) ||
        (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && magic[3] == 42))
        return tiffRefusal(in, size);
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".gtx")
        return gtxRefusal(in, size);
    return std::nullopt;
}

}  // namespace

HResult GeoidModel::open(const std::string& pathOrName)
{
    shift_.reset();
    lattice_ = {};
    refusal_.clear();
    if (!context_.get())
        return kOutOfMemory;
    // PROJ's parameter syntax ends a value at a blank; such paths cannot be named to it.
    if (pathOrName.empty())
        return kFileNotFound;
    if (pathOrName.find_first_of(" \t\"") != std::string::npos)
        return kInvalidArgument;
    std::error_code error;
    std::string grid = pathOrName;
    const bool isFile = std::filesystem::is_regular_file(pathOrName, error);
    if (isFile) {
        grid = std::filesystem::absolute(pathOrName, error).string();
        if (auto refusal = headerRefusal(grid)) {
            refusal_ = *refusal;
            return kBadFileFormat;
        }
    }

    const PJ_GRID_INFO info = proj_grid_info(grid.c_str());
    const std::string_view format = info.format;
    if (format.empty() || format == "missing")
        return isFile ? kInvalidGridFile : kFileNotFound;
    if (format != "gtx" && format != "gtiff")
        return kInvalidGridFile;
    // multiplier 1: the shifted height is the geoid height itself.
    const std::string definition = "+proj=vgridshift +multiplier=1 +grids=" + grid;
    shift_.reset(proj_create(context_.get(), definition.c_str()));
    if (!shift_)
        return kInvalidGridFile;
    name_ = std::filesystem::path(grid).stem().string();
    lattice_.originLatitude = info.lowerleft.phi / kDegree;
    lattice_.originLongitude = info.lowerleft.lam / kDegree;
    lattice_.latitudeSpacing = info.cs_lat / kDegree;
    lattice_.longitudeSpacing = info.cs_lon / kDegree;
    if (!(lattice_.latitudeSpacing > 0.0) || !(lattice_.longitudeSpacing > 0.0))
        lattice_.latitudeSpacing = lattice_.longitudeSpacing = 0.0;
    return kOk;
}

CsResult<double> GeoidModel::geoidHeight(double latitudeDegrees, double longitudeDegrees) const
{
    if (!shift_ || !std::isfinite(latitudeDegrees) || !std::isfinite(longitudeDegrees) ||
        std::abs(latitudeDegrees) > 90.0)
        return {kGridNotInRange, 0.0};
    // The error number stays set after a failure, so without this one point outside the grid would
    // spoil later queries.
    proj_errno_reset(shift_.get());
    // Longitude goes first, in radians. The height put in is 0, so where the grid holds 30.5 the
    // result is 30.5.
    PJ_COORD in = proj_coord(longitudeDegrees * kDegree, latitudeDegrees * kDegree, 0.0, 0.0);
    PJ_COORD out = proj_trans(shift_.get(), PJ_FWD, in);
    if (proj_errno(shift_.get()) != 0 || !std::isfinite(out.xyz.z) || out.xyz.z == HUGE_VAL)
        return {kGridNotInRange, 0.0};
    return {kOk, out.xyz.z};
}

}  // namespace rigwell::cs
