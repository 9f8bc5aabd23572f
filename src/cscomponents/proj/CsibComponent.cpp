/*
 * Adds remembered settings and results to the static CSIB codec: setMode must succeed before read
 * or write, and setVersion before write too.
 */
#include "cscomponents/proj/CsibComponent.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/proj/CsibCodec.h"

namespace rigwell::cs {

HResult CsibComponent::setMode(std::int32_t mode)
{
    if (mode != kModeReceiver)
        return kInvalidArgument;
    mode_ = mode;
    return kOk;
}

HResult CsibComponent::setVersion(double version)
{
    if (!CsibCodec::isKnownVersion(version))
        return kInvalidArgument;
    version_ = version;
    return kOk;
}

HResult CsibComponent::write(const IRecord& record, bool& written)
{
    written = false;
    // Version 0.0 means none has been set yet.
    if (mode_ != kModeReceiver || version_ == 0.0)
        return kUnexpected;
    auto result = CsibCodec::write(record, version_);
    written = result.written;
    // A refused write keeps the block of the last successful one, which bytes() goes on returning;
    // the flag decides, since a written block may carry a positive code.
    if (result.written) {
        bytes_ = std::move(result.bytes);
        haveBytes_ = true;
    }
    return result.code;
}

CsResult<Bytes> CsibComponent::bytes() const
{
    if (!haveBytes_)
        return {kUnexpected, {}};
    return {kOk, bytes_};
}

HResult CsibComponent::read(const Bytes& csib, RecordPtr& record)
{
    if (mode_ != kModeReceiver)
        return kUnexpected;
    return CsibCodec::read(csib, record, &readProblem_);
}

}  // namespace rigwell::cs
