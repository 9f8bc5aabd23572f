/*
 * Keeps a geoid's description in memory together with named byte blobs embedded beside it. A
 * setter that can refuse tests its argument before it assigns, so a refused call leaves the record
 * as it was. Comparison reads the other record through its interface views, so it does not depend
 * on the other's concrete class.
 */
#include "cscomponents/proj/GeoidRecord.h"

#include "cscomponents/CsResultCodes.h"
#include "cscomponents/KindCodes.h"

#include <cmath>

namespace rigwell::cs {

GeoidRecord::GeoidRecord(std::int32_t kind) : kind_(kind) {}

std::uint32_t GeoidRecord::kindFlags() const { return kGeoidFlag; }

HResult GeoidRecord::setName(const std::string& name)
{
    if (name.empty())
        return kInvalidName;
    name_ = name;
    return kOk;
}

HResult GeoidRecord::setShortName(const std::string& name)
{
    shortName_ = name;
    return kOk;
}

std::shared_ptr<IRecord> GeoidRecord::clone() const { return std::make_shared<GeoidRecord>(*this); }

CsResult<bool> GeoidRecord::isEqual(const IRecord& other) const
{
    const IGeoidRecord* g = other.asGeoid();
    const IEmbeddedContainer* c = other.asEmbeddedContainer();
    // The two null tests must come first, because the later terms dereference g and c. The short
    // name takes no part in equality. Once the embedded names match, the loop below has only
    // contents left to compare.
    if (!g || !c || other.name() != name_ || g->geoidKind() != kind_ || g->gridFileName() != gridFileName_ ||
        g->separation() != separation_ || c->embeddedNames() != embeddedNames())
        return {kOk, false};
    for (const auto& [name, data] : embedded_) {
        auto theirs = c->embeddedData(name);
        if (!theirs.ok() || theirs.value != data)
            return {kOk, false};
    }
    return {kOk, true};
}

HResult GeoidRecord::setGeoidKind(std::int32_t kind)
{
    // Both tests must pass: the geoid flag bit must be set and the value must lie in 1024 to 2047,
    // so 2048 is refused whatever its bits.
    if ((kind & static_cast<std::int32_t>(kGeoidFlag)) == 0 || kind < 1024 || kind > 2047)
        return kBadParameter;
    kind_ = kind;
    return kOk;
}

HResult GeoidRecord::setGridFileName(const std::string& fileName)
{
    // A bare file name: the grid is looked up in the geoid grid folder, never elsewhere.
    if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos || fileName == "." ||
        fileName == "..")
        return kInvalidName;
    gridFileName_ = fileName;
    return kOk;
}

HResult GeoidRecord::setSeparation(double metres)
{
    // NaN differs even from itself, so a stored NaN would make a record unequal to its own clone.
    if (!std::isfinite(metres))
        return kBadParameter;
    separation_ = metres;
    return kOk;
}

HResult GeoidRecord::addEmbeddedData(const std::string& name, const Bytes& data)
{
    if (name.empty())
        return kInvalidName;
    // A name in use is refused, not overwritten; to replace data, remove the entry first.
    if (embedded_.count(name))
        return kAlreadyEmbedded;
    embedded_[name] = data;
    return kOk;
}

CsResult<Bytes> GeoidRecord::embeddedData(const std::string& name) const
{
    auto it = embedded_.find(name);
    if (it == embedded_.end())
        return {kNoSuchRecord, {}};
    return {kOk, it->second};
}

HResult GeoidRecord::removeEmbeddedData(const std::string& name)
{
    return embedded_.erase(name) ? kOk : kNoSuchRecord;
}

std::vector<std::string> GeoidRecord::embeddedNames() const
{
    // The map hands out its keys in sorted order, so the order of insertion does not affect the
    // list that isEqual compares.
    std::vector<std::string> names;
    for (const auto& entry : embedded_)
        names.push_back(entry.first);
    return names;
}

}  // namespace rigwell::cs
