#include "cscomponents/CsResultCodes.h"
#include "cscomponents/proj/DcToIRecord.h"
#include "cscomponents/proj/GridFileWrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace rigwell::cs {
namespace {

// A named pipe without a writer would hold an ordinary open for ever; a device would be read
// without end. Grid and DC files are refused at once instead.
TEST(NonRegularInput, GridAndDcReadersRefuseNamedPipesAndDevices)
{
    const auto dir = std::filesystem::temp_directory_path() / ("rigwell-nonregular-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
        GridFileWrapper grid;
        EXPECT_EQ(grid.open(path), kFileNotFound) << path;
        EXPECT_FALSE(grid.usable());
        DcToIRecord dc(dir.string());
        RecordPtr record;
        EXPECT_EQ(dc.import(path, record), kDcCannotOpen) << path;
        EXPECT_FALSE(record);
    }
    // A regular DC file over 1 MB is still read only one byte past the limit, and refused.
    const auto large = dir / "large.dc";
    std::ofstream(large) << std::string(DcToIRecord::kMaxFileSize + 1, '#');
    RecordPtr record;
    EXPECT_EQ(DcToIRecord(dir.string()).import(large.string(), record), kDcNoCoordinateSystem);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rigwell::cs
