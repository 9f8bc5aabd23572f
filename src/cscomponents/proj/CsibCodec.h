#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IEmbeddedContainer.h"
#include "cscomponents/IRecord.h"

namespace rigwell::cs {

// The CSIB layout (docs/formats/csib.md): a 16-byte header with the version as a big-endian double
// at bytes 8 to 15, then tagged sections for site, zone, datum and geoid.
class CsibCodec {
public:
    static constexpr std::size_t kMaxBlockSize = 32767;

    struct Written {
        bool written = false;
        HResult code = 0;  // why not written, or a positive notice of what was left out
        Bytes bytes;
    };

    static bool isKnownVersion(double version);
    static Written write(const IRecord& record, double version);
    static HResult read(const Bytes& csib, RecordPtr& record);
};

}  // namespace rigwell::cs
