/*
 * Builds sample zone, site and geoid records for the tests of this folder. A site holds a zone and
 * the zone holds a datum, and each call makes new records, so a test may change its own without
 * affecting another.
 */
#pragma once

#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/DatumRecord.h"
#include "cscomponents/proj/GeoidRecord.h"
#include "cscomponents/proj/SiteRecord.h"
#include "cscomponents/proj/ZoneRecord.h"

#include <numbers>

namespace rigwell::cs::test {

// Radians per degree: angles are handed to the records in radians, so 9.0 * kDeg stands for 9
// degrees.
constexpr double kDeg = std::numbers::pi / 180.0;

// A transverse Mercator zone on a seven-parameter datum.
inline std::shared_ptr<ZoneRecord> sampleZone()
{
    auto zone = ZoneRecord::create(kTransverseMercator);
    zone->setName("Sample Zone");
    zone->setShortName("SZ");
    zone->setGroupName("Samples");
    zone->setAreaOfUse("Nowhere in particular");
    zone->setCode(4242);
    zone->setParameter(kCentralLongitude, 9.0 * kDeg);
    zone->setParameter(kScaleFactor, 0.9996);
    zone->setParameter(kFalseEasting, 500000.0);
    auto datum = std::make_shared<DatumRecord>();
    datum->setName("Sample Datum");
    datum->setDatumKind(kDatumSevenParameter);
    datum->setEllipsoid("Bessel 1841", 6377397.155, 6356078.962818189);
    // Three translations in metres come first, then three rotations in arc-seconds; the sixth
    // value, -2.455, is the rotation about Z.
    datum->setTransformation({598.1, 73.7, 418.2, 0.202, 0.045, -2.455, 6.7});
    zone->setDatum(datum);
    return zone;
}

inline std::shared_ptr<SiteRecord> sampleSite(bool adjusted)
{
    auto site = std::make_shared<SiteRecord>();
    site->setName("Sample Site");
    site->setZone(sampleZone());
    if (adjusted) {
        HorizontalAdjustment a;
        a.present = true;
        a.scale = 1.000125;
        a.northTranslation = 12.5;
        a.eastTranslation = -3.25;
        a.origin = {52.1 * kDeg, 9.2 * kDeg, 80.0};
        site->setHorizontalAdjustment(a);
    }
    return site;
}

// Stores only the file's name in the record; nothing is opened here.
inline std::shared_ptr<GeoidRecord> gridGeoid(const std::string& file)
{
    auto geoid = std::make_shared<GeoidRecord>(kGeoidGrid);
    geoid->setName("Sample Geoid");
    geoid->setGridFileName(file);
    return geoid;
}

}  // namespace rigwell::cs::test
