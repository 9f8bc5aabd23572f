#pragma once

#include "cscomponents/CsResult.h"
#include "cscomponents/IComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace rigwell::cs {

class IAZIParameters;
class ICoordinateSystem;
class IDatum;
class IEmbeddedContainer;
class IGeoidRecord;
class IOrientation;
class ISite;
class IZone;

// One record of the coordinate system model: a zone, a zone-based site, a datum or a geoid. A
// record offers facets (the as... operations, nullptr when it lacks one); a facet pointer lives as
// long as its record. Records are shared: a site holds its zone, a zone its datum and geoid.
class IRecord : public IComponent {
public:
    // KindCodes.h: 0x800 zone, 0x2001 zone-based site, 0x200 datum, 0x400 geoid.
    virtual std::uint32_t kindFlags() const = 0;

    virtual std::string name() const = 0;
    virtual HResult setName(const std::string& name) = 0;  // kInvalidName for an empty name
    virtual std::string shortName() const = 0;
    virtual HResult setShortName(const std::string& name) = 0;

    // A deep copy: the clone shares nothing with this record.
    virtual std::shared_ptr<IRecord> clone() const = 0;

    // Compares what defines coordinates (kinds, parameters, datum, geoid, adjustment, embedded
    // data); the names of the records and the valid regions are not compared.
    virtual CsResult<bool> isEqual(const IRecord& other) const = 0;

    virtual const ICoordinateSystem* asCoordinateSystem() const { return nullptr; }
    virtual const IZone* asZone() const { return nullptr; }
    virtual const IAZIParameters* asZoneParameters() const { return nullptr; }
    virtual const IOrientation* asOrientation() const { return nullptr; }
    virtual const ISite* asSite() const { return nullptr; }
    virtual const IDatum* asDatum() const { return nullptr; }
    virtual const IGeoidRecord* asGeoid() const { return nullptr; }
    virtual const IEmbeddedContainer* asEmbeddedContainer() const { return nullptr; }

    ICoordinateSystem* asCoordinateSystem() { return mutableFacet(&IRecord::asCoordinateSystem); }
    IZone* asZone() { return mutableFacet(&IRecord::asZone); }
    IAZIParameters* asZoneParameters() { return mutableFacet(&IRecord::asZoneParameters); }
    IOrientation* asOrientation() { return mutableFacet(&IRecord::asOrientation); }
    ISite* asSite() { return mutableFacet(&IRecord::asSite); }
    IDatum* asDatum() { return mutableFacet(&IRecord::asDatum); }
    IGeoidRecord* asGeoid() { return mutableFacet(&IRecord::asGeoid); }
    IEmbeddedContainer* asEmbeddedContainer() { return mutableFacet(&IRecord::asEmbeddedContainer); }

private:
    template <typename Facet>
    Facet* mutableFacet(const Facet* (IRecord::*get)() const)
    {
        return const_cast<Facet*>((std::as_const(*this).*get)());
    }
};

using RecordPtr = std::shared_ptr<IRecord>;

}  // namespace rigwell::cs
