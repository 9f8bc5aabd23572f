/*
 * Checks opening and querying a geoid grid, first with the shipped example file, then with headers
 * built byte by byte in memory. One wrapper object is opened again after each refusal, so a failed
 * open must leave it able to take the next input. A height query returns a result code beside its
 * value.
 */
#include "cscomponents/CsResultCodes.h"
#include "cscomponents/proj/GridFileWrapper.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace rigwell::cs {
namespace {

// Lays out 80 bytes: the tag from byte 2, the name in 16 to 47, then minimum and maximum latitude
// and longitude. Copying 14 bytes includes the tag's closing zero, which lands at byte 15.
Bytes header(const char* name, std::array<double, 4> extents)
{
    Bytes b(80, 0);
    std::memcpy(b.data() + 2, "QVR GRID FILE", 14);
    std::memcpy(b.data() + 16, name, std::min<std::size_t>(std::strlen(name), 32));
    for (int i = 0; i < 4; ++i) {
        auto u = std::bit_cast<std::uint64_t>(extents[static_cast<std::size_t>(i)]);
        // Least significant byte first, whatever the host's order; the last double ends at 48 + 24
        // + 7 = 79.
        for (int k = 0; k < 8; ++k)
            b[static_cast<std::size_t>(48 + 8 * i + k)] = static_cast<std::uint8_t>(u >> (8 * k));
    }
    return b;
}

TEST(GridFileWrapper, ReadsTheShippedGridAndInterpolates)
{
    GridFileWrapper grid;
    ASSERT_EQ(grid.open(std::string(RIGWELL_SOURCE_DIR) + "/examples/dc/RGWDemo.sgd"), kOk);
    EXPECT_TRUE(grid.usable());
    EXPECT_EQ(grid.gridName(), "RGW Demo Geoid");
    EXPECT_EQ(grid.extents(), (std::array{52.0, 53.0, 12.5, 13.5}));
    EXPECT_NEAR(grid.geoidHeight(52.0, 12.5).value, 39.0, 1e-5);
    EXPECT_NEAR(grid.geoidHeight(53.0, 13.5).value, 39.0 + 1.0 + 0.4, 1e-5);
    EXPECT_NEAR(grid.geoidHeight(52.125, 12.5).value, 39.125, 1e-5);  // halfway between rows
    EXPECT_EQ(grid.geoidHeight(51.9, 13.0).code, kGridNotInRange);
}

TEST(GridFileWrapper, RefusesFilesOutsideTheFormat)
{
    GridFileWrapper grid;
    Bytes wrongTerminator = header("g", {1, 2, 3, 4});
    wrongTerminator[15] = 'X';
    EXPECT_EQ(grid.openBytes(wrongTerminator), kInvalidGridFile);
    EXPECT_FALSE(grid.usable());
    EXPECT_EQ(grid.openBytes(Bytes(79, 0)), kInvalidGridFile);
    EXPECT_EQ(grid.openBytes(header("g", {2, 1, 3, 4})), kGridNotInRange);
    EXPECT_EQ(grid.openBytes(header("g", {1, 2, -200, 200})), kGridTooWide);
    EXPECT_EQ(grid.open("/nonexistent/grid.sgd"), kFileNotFound);

    ASSERT_EQ(grid.openBytes(header("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", {1, 2, 3, 4})), kOk);
    EXPECT_EQ(grid.gridName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");  // 32 characters without a zero byte
    EXPECT_EQ(grid.geoidHeight(1.5, 3.5).code, kGridNotInRange);  // a header without heights
}

}  // namespace
}  // namespace rigwell::cs
