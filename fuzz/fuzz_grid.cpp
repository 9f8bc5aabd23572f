// libFuzzer target over the geoid grid reader: any bytes either open a usable grid whose extents
// are finite and in range, or are refused; heights can be asked of any grid, inside it or not.
#include "FuzzSupport.h"

#include "cscomponents/proj/GridFileWrapper.h"

#include <cmath>
#include <cstring>

namespace {

using namespace rigwell;
using namespace rigwell::cs;
using rigwell::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GridFileWrapper grid;
    const HResult r = grid.openBytes(Bytes(data, data + size));
    require(grid.usable() == succeeded(r));
    if (!grid.usable())
        return 0;
    const auto [minLat, maxLat, minLon, maxLon] = grid.extents();
    require(std::isfinite(minLat) && std::isfinite(maxLat) && std::isfinite(minLon) && std::isfinite(maxLon));
    require(minLat >= -90.0 && maxLat <= 90.0 && minLat < maxLat && minLon < maxLon);
    // Heights at the corners, the middle and outside, whatever the grid holds.
    const double lats[] = {minLat, maxLat, (minLat + maxLat) / 2, maxLat + 1};
    const double lons[] = {minLon, maxLon, (minLon + maxLon) / 2, minLon - 1};
    for (const double lat : lats)
        for (const double lon : lons) {
            const auto h = grid.geoidHeight(lat, lon);
            (void)h;
        }
    return 0;
}
