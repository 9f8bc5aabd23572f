#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IEmbeddedContainer.h"
#include "cscomponents/IRecord.h"

#include <string>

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
    // `why`, when given, names the value a refused block holds out of its range or its version
    // ("datum rX is 0.2, which a datum of kind 515 does not hold"); empty for other failures.
    static HResult read(const Bytes& csib, RecordPtr& record, std::string* why = nullptr);
};

}  // namespace rigwell::cs
