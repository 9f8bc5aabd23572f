#pragma once

#include "cscomponents/CsResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell::cs {

using Bytes = std::vector<std::uint8_t>;

// Named opaque data carried inside a record (a geoid's embedded subgrid).
class IEmbeddedContainer {
public:
    virtual ~IEmbeddedContainer() = default;

    virtual HResult addEmbeddedData(const std::string& name, const Bytes& data) = 0;  // kAlreadyEmbedded
    virtual CsResult<Bytes> embeddedData(const std::string& name) const = 0;         // kNoSuchRecord
    virtual HResult removeEmbeddedData(const std::string& name) = 0;                 // kNoSuchRecord
    virtual std::vector<std::string> embeddedNames() const = 0;
};

}  // namespace rigwell::cs
