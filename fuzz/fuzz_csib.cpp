// libFuzzer target over the CSIB reader. A block that reads is written again at every version
// (1.0, 1.1, 1.4, 10.5); what a version writes reads again, and writing that at the same version
// gives the same bytes: nothing is lost or made up between the writer and its own reader.
#include "FuzzSupport.h"

#include "cscomponents/proj/CsibCodec.h"

namespace {

using namespace rigwell;
using namespace rigwell::cs;
using rigwell::fuzz::require;

constexpr double kVersions[] = {1.0, 1.1, 1.4, 10.5};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes block(data, data + size);
    RecordPtr record;
    const HResult read = CsibCodec::read(block, record);
    require(failed(read) == !record);
    if (!record)
        return 0;
    for (const double version : kVersions) {
        const auto written = CsibCodec::write(*record, version);
        if (!written.written)
            continue;
        require(written.bytes.size() <= CsibCodec::kMaxBlockSize);
        RecordPtr again;
        require(succeeded(CsibCodec::read(written.bytes, again)) && again);
        const auto rewritten = CsibCodec::write(*again, version);
        require(rewritten.written && rewritten.bytes == written.bytes);
    }
    return 0;
}
