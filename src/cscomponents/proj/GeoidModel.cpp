/*
 * Reads geoid heights from a grid file through PROJ. open finds the grid, builds a vertical shift
 * from it and records its corner and spacing; geoidHeight then runs single points through that
 * shift. A model whose open failed holds no shift and answers kGridNotInRange to every query.
 */
#include "cscomponents/proj/GeoidModel.h"

#include "cscomponents/CsResultCodes.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string_view>

namespace rigwell::cs {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

HResult GeoidModel::open(const std::string& pathOrName)
{
    // Drops the former grid first, so a failed open does not leave the old one answering.
    shift_.reset();
    lattice_ = {};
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
    // An absolute path makes PROJ open this very file. A name that is no file here is passed on
    // unchanged, for PROJ to look for in its own resource folders.
    if (isFile)
        grid = std::filesystem::absolute(pathOrName, error).string();

    const PJ_GRID_INFO info = proj_grid_info(grid.c_str());
    const std::string_view format = info.format;
    // PROJ reports both cases alike, so isFile decides: a file that exists but is not recognised
    // is invalid, otherwise nothing was found.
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
    // Spacing of 0 in both directions marks a lattice that is not known; heights can still be
    // read.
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
