/*
 * Declares one object that can be seen as a record, as a geoid and as a container of embedded
 * data. Code that holds only the record interface reaches the other two through the as... methods,
 * which return views of the same object. All members are held by value, so a plain copy is
 * independent of its source.
 */
#pragma once

#include "cscomponents/IEmbeddedContainer.h"
#include "cscomponents/IGeoidRecord.h"
#include "cscomponents/IRecord.h"

#include <map>

namespace rigwell::cs {

class GeoidRecord final : public IRecord, public IGeoidRecord, public IEmbeddedContainer {
public:
    explicit GeoidRecord(std::int32_t kind);

    std::uint32_t kindFlags() const override;
    std::string name() const override { return name_; }
    HResult setName(const std::string& name) override;
    std::string shortName() const override { return shortName_; }
    HResult setShortName(const std::string& name) override;
    std::shared_ptr<IRecord> clone() const override;
    CsResult<bool> isEqual(const IRecord& other) const override;
    // The view is this object itself, not a copy, so it must not be used after the record is gone.
    const IGeoidRecord* asGeoid() const override { return this; }
    const IEmbeddedContainer* asEmbeddedContainer() const override { return this; }

    std::int32_t geoidKind() const override { return kind_; }
    HResult setGeoidKind(std::int32_t kind) override;
    std::string gridFileName() const override { return gridFileName_; }
    HResult setGridFileName(const std::string& fileName) override;
    double separation() const override { return separation_; }
    HResult setSeparation(double metres) override;

    HResult addEmbeddedData(const std::string& name, const Bytes& data) override;
    CsResult<Bytes> embeddedData(const std::string& name) const override;
    HResult removeEmbeddedData(const std::string& name) override;
    std::vector<std::string> embeddedNames() const override;

private:
    std::string name_;
    std::string shortName_;
    // Has no default value; the only declared constructor sets it.
    std::int32_t kind_;
    std::string gridFileName_;
    double separation_ = 0.0;
    // Keyed by name, so each name occurs once and iteration is sorted.
    std::map<std::string, Bytes> embedded_;
};

}  // namespace rigwell::cs
