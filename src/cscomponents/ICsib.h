#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"
#include "cscomponents/IEmbeddedContainer.h"
#include "cscomponents/IRecord.h"

#include <cstdint>
#include <string>

namespace rigwell::cs {

// Turns a record into a CSIB and back (docs/formats/csib.md). Versions 1.0, 1.1, 1.4 and 10.5.
class ICsib : public IComponent {
public:
    static constexpr std::int32_t kModeReceiver = 2;  // the only mode: CSIBs as receivers take them

    virtual HResult setMode(std::int32_t mode) = 0;  // kInvalidArgument for any other mode
    virtual HResult setVersion(double version) = 0;  // kInvalidArgument for an unknown version

    // Writes the record at the version set. `written` is false when the version cannot hold the
    // record; the code then says why (negative), or is kCsibNotCompatible. A positive code with
    // `written` true means a feature the version cannot hold was left out.
    virtual HResult write(const IRecord& record, bool& written) = 0;

    // The bytes of the last successful write; kUnexpected before one.
    virtual CsResult<Bytes> bytes() const = 0;

    // Reads a CSIB of any version into a new record.
    virtual HResult read(const Bytes& csib, RecordPtr& record) = 0;

    // What the last read refused, naming the value ("Scale Factor is 0, not above 0"); empty when
    // it did not fail on a value.
    virtual std::string readProblem() const { return {}; }
};

}  // namespace rigwell::cs
