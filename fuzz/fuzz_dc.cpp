// libFuzzer target over the DC importer: any text either imports into a record or fails with a
// code, never both; an imported coordinate system can be written as a CSIB, which reads again.
#include "FuzzSupport.h"

#include "cscomponents/proj/CsibCodec.h"
#include "cscomponents/proj/DcToIRecord.h"

namespace {

using namespace rigwell;
using namespace rigwell::cs;
using rigwell::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // No geoid grid folder: a DC file naming a grid must not reach for files outside the input.
    const DcToIRecord importer("/nonexistent-geoid-folder");
    RecordPtr record;
    const HResult r = importer.importText(rigwell::fuzz::text(std::span<const std::uint8_t>(data, size)), record);
    require(failed(r) == !record);
    if (!record)
        return 0;
    const auto written = CsibCodec::write(*record, 10.5);
    if (written.written) {
        RecordPtr again;
        require(succeeded(CsibCodec::read(written.bytes, again)) && again);
    }
    return 0;
}
