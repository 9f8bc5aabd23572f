#pragma once

#include "../editor/EditorTestSupport.h"
#include "coordsys/CoordSys.h"
#include "cscomponents/ICsib.h"
#include "cscomponents/KindCodes.h"
#include "cscomponents/ProgIds.h"
#include "cscomponents/proj/CsComponentFactory.h"
#include "cscomponents/proj/DatumRecord.h"
#include "cscomponents/proj/GeoidRecord.h"
#include "cscomponents/proj/SiteRecord.h"
#include "cscomponents/proj/WorkAreaDatabase.h"
#include "cscomponents/proj/ZoneRecord.h"

#include <bit>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>

namespace rigwell::test {

// Factor from degrees to radians: 9.0 * kDeg is about 0.15708.
constexpr double kDeg = std::numbers::pi / 180.0;

// The real components, with ProgIDs that a test replaces by its own makers.
class TestFactory : public cs::IComponentFactory {
public:
    using Maker = std::function<std::shared_ptr<cs::IComponent>()>;

    InMemorySettingsStore settings;
    // Declared after settings because members are initialised in declaration order and this one is
    // constructed from settings.
    cs::CsComponentFactory real{settings};
    std::map<std::string, Maker> replaced;

    cs::HResult create(const std::string& progId, std::shared_ptr<cs::IComponent>& out) override
    {
        // An entry wins over the real factory even when it yields nothing: an empty maker, or one
        // that returns null, gives kClassNotRegistered, so a test can act out a component that is
        // not installed.
        if (auto it = replaced.find(progId); it != replaced.end()) {
            out = it->second ? it->second() : nullptr;
            return out ? cs::kOk : cs::kClassNotRegistered;
        }
        return real.create(progId, out);
    }
};

// A CSIB component that answers every write as told and hands out bytes of a given size.
class ScriptedCsib : public cs::ICsib {
public:
    // Independent of code, so a write can return kOk and still report that nothing was written.
    bool answer = true;
    cs::HResult code = cs::kOk;
    std::size_t size = 64;

    cs::HResult setMode(std::int32_t) override { return cs::kOk; }
    cs::HResult setVersion(double) override { return cs::kOk; }
    cs::HResult write(const cs::IRecord&, bool& written) override
    {
        written = answer;
        return code;
    }
    // The content does not depend on the record written. The size is read at the time of the call,
    // so a test may change it after the component has been handed out.
    cs::CsResult<cs::Bytes> bytes() const override { return {cs::kOk, cs::Bytes(size, 0x5A)}; }
    cs::HResult read(const cs::Bytes&, cs::RecordPtr&) override { return cs::kCsibInvalidFormat; }
};

inline std::shared_ptr<cs::DatumRecord> datum(std::int32_t kind = cs::kDatumSevenParameter)
{
    auto d = std::make_shared<cs::DatumRecord>();
    d->setName("Sample Datum");
    d->setDatumKind(kind);
    d->setEllipsoid("Bessel 1841", 6377397.155, 6356078.962818189);
    // Other kinds, such as kDatumGrid, keep just the name, kind and ellipsoid.
    if (kind == cs::kDatumSevenParameter)
        d->setTransformation({598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 6.7});
    return d;
}

inline std::shared_ptr<cs::ZoneRecord> zone(std::int32_t kind = cs::kTransverseMercator,
                                            const std::string& group = cs::kDataCollectorGroup)
{
    auto z = cs::ZoneRecord::create(kind);
    z->setName("Sample Zone");
    z->setShortName("SZ");
    z->setGroupName(group);
    z->setDatum(datum());
    // Other projection kinds keep the parameters that create gave them.
    if (kind == cs::kTransverseMercator) {
        z->setParameter(cs::kCentralLongitude, 9.0 * kDeg);
        z->setParameter(cs::kScaleFactor, 0.9996);
        z->setParameter(cs::kFalseEasting, 500000.0);
    }
    return z;
}

inline std::shared_ptr<cs::SiteRecord> site(cs::RecordPtr onZone, const cs::HorizontalAdjustment& adjustment = {})
{
    auto s = std::make_shared<cs::SiteRecord>();
    s->setName("Sample Site");
    s->setZone(std::move(onZone));
    s->setHorizontalAdjustment(adjustment);
    return s;
}

inline cs::HorizontalAdjustment adjustment(double scale, double north, double east,
                                           std::array<double, 3> origin = {52.1 * kDeg, 9.2 * kDeg, 80.0})
{
    // The first two values of the default origin are angles and already in radians; the third is
    // passed on as it stands.
    cs::HorizontalAdjustment a;
    a.present = true;
    a.scale = scale;
    a.northTranslation = north;
    a.eastTranslation = east;
    a.origin = origin;
    return a;
}

inline std::shared_ptr<cs::GeoidRecord> constantSeparation()
{
    auto g = std::make_shared<cs::GeoidRecord>(cs::kGeoidConstantSeparation);
    g->setName("Constant");
    g->setSeparation(42.0);
    return g;
}

// A grid file: the header of the format, the name field filled from `name` (no zero byte when it
// is 32 characters long), a 2 x 2 grid of heights, padded with zeros to `size`.
inline std::vector<std::uint8_t> gridFile(std::size_t size, const std::string& name = "Test Grid",
                                          std::array<double, 4> extents = {51.0, 53.0, 8.0, 10.0})
{
    // The fixed part ends at byte 99 (84 + 4 * 4 = 100), so the buffer starts with at least 100
    // bytes whatever the caller asks for. The resize at the end cuts it back, which lets a small
    // size produce a truncated file without writing past the buffer.
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, 100), 0);
    // Thirteen characters and their zero byte fill offsets 2 to 15, right up to the name.
    std::memcpy(bytes.data() + 2, "QVR GRID FILE", 14);
    // A longer name is cut at 32 bytes, since the extents begin at 16 + 32 = 48.
    std::memcpy(bytes.data() + 16, name.data(), std::min<std::size_t>(name.size(), 32));
    for (std::size_t i = 0; i < 4; ++i) {
        // Shifting writes the low byte first on any machine; the four doubles take offsets 48 to
        // 79.
        auto bits = std::bit_cast<std::uint64_t>(extents[i]);
        for (std::size_t b = 0; b < 8; ++b)
            bytes[48 + 8 * i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    // Just the low bytes are set; offsets 81 and 83 stay zero from the initial fill.
    bytes[80] = 2;
    bytes[82] = 2;
    for (std::size_t i = 0; i < 4; ++i) {
        // The heights are 40, 41, 42 and 43, stored as four-byte floats from offset 84.
        auto bits = std::bit_cast<std::uint32_t>(40.0F + static_cast<float>(i));
        for (std::size_t b = 0; b < 4; ++b)
            bytes[84 + 4 * i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    bytes.resize(size);
    return bytes;
}

inline std::shared_ptr<cs::IWorkAreaDatabase> unopenedDatabase() { return std::make_shared<cs::WorkAreaDatabase>(); }

}  // namespace rigwell::test
