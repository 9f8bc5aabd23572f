#pragma once

#include <cstdint>

namespace rigwell::cs {

// Kind flags of a record (IRecord::kindFlags). A kind code of a datum, geoid or projection carries
// the flag of its family: datum kinds have 0x200 set, geoid kinds 0x400, projection kinds 0x800.
inline constexpr std::uint32_t kDatumFlag = 0x200;
inline constexpr std::uint32_t kGeoidFlag = 0x400;
inline constexpr std::uint32_t kZoneFlag = 0x800;
inline constexpr std::uint32_t kSiteFlag = 0x2000;
inline constexpr std::uint32_t kZoneBasedSite = 0x2001;

// Datum kinds. A CSIB takes the first three; grid and multiple-regression datums are known so that
// they can be refused by name.
inline constexpr std::int32_t kDatumUnknown = 512;
inline constexpr std::int32_t kDatumWgs84Compatible = 513;
inline constexpr std::int32_t kDatumThreeParameter = 515;
inline constexpr std::int32_t kDatumSevenParameter = 517;
inline constexpr std::int32_t kDatumGrid = 519;
inline constexpr std::int32_t kDatumMultipleRegression = 521;

// Geoid kinds.
inline constexpr std::int32_t kGeoidGrid = 1025;                // bits 0x401
inline constexpr std::int32_t kGeoidConstantSeparation = 1027;  // bits 0x403

// Projection kinds (2048 is "no projection").
inline constexpr std::int32_t kProjectionNone = 2048;
inline constexpr std::int32_t kTransverseMercator = 2049;
inline constexpr std::int32_t kMercatorVariantA = 2050;
inline constexpr std::int32_t kObliqueStereographic = 2051;
inline constexpr std::int32_t kLambertOneParallel = 2052;
inline constexpr std::int32_t kPolarStereographicVariantA = 2053;
inline constexpr std::int32_t kCassiniSoldner = 2054;
inline constexpr std::int32_t kAlbersEqualArea = 2055;
inline constexpr std::int32_t kHotineObliqueMercatorVariantB = 2056;
inline constexpr std::int32_t kLambertAzimuthalEqualArea = 2057;
inline constexpr std::int32_t kEquidistantCylindrical = 2058;
inline constexpr std::int32_t kTransverseMercatorSouthOriented = 2059;
inline constexpr std::int32_t kAmericanPolyconic = 2060;
inline constexpr std::int32_t kProjectionGrid = 2061;  // not taken by receivers
inline constexpr std::int32_t kPolarStereographicVariantB = 2062;
inline constexpr std::int32_t kNewZealandMapGrid = 2063;  // not taken by receivers
inline constexpr std::int32_t kMercatorVariantB = 2064;
inline constexpr std::int32_t kHotineObliqueMercatorVariantA = 2065;
inline constexpr std::int32_t kLambertTwoParallels = 2066;
inline constexpr std::int32_t kLambertCylindricalEqualArea = 2067;
inline constexpr std::int32_t kEqualEarth = 2068;
// Kinds beyond those receivers know: a CSIB carries them from version 10.5 only.
inline constexpr std::int32_t kKrovakNorthOriented = 2069;
inline constexpr std::int32_t kLambertTwoParallelsMichigan = 2070;
inline constexpr std::int32_t kLambertTwoParallelsBelgium = 2071;
inline constexpr std::int32_t kPseudoMercator = 2072;
inline constexpr std::int32_t kColombiaUrban = 2073;
inline constexpr std::int32_t kHyperbolicCassiniSoldner = 2074;
inline constexpr std::int32_t kLabordeObliqueMercator = 2075;
inline constexpr std::int32_t kModifiedAzimuthalEquidistant = 2076;
inline constexpr std::int32_t kGuamProjection = 2077;

// Coordinate kinds of the transformer.
inline constexpr std::int32_t kWgs84GeodeticCoordinates = 3;  // as kind 4, on WGS 84: the datum shift applies
inline constexpr std::int32_t kGeodeticCoordinates = 4;  // latitude, longitude (radians), ellipsoidal height (m)
inline constexpr std::int32_t kGridCoordinates = 7;      // northing, easting, height (m)

// Names of the zone parameters (IAZIParameters). Angles in radians, lengths in metres.
inline constexpr const char* kScaleFactor = "Scale Factor";
inline constexpr const char* kFalseNorthing = "False Northing";
inline constexpr const char* kFalseEasting = "False Easting";
inline constexpr const char* kCentralLatitude = "Central Latitude";
inline constexpr const char* kCentralLongitude = "Central Longitude";
inline constexpr const char* kNorthernParallel = "Northern Parallel";
inline constexpr const char* kSouthernParallel = "Southern Parallel";
inline constexpr const char* kStandardParallel = "Standard Parallel";
inline constexpr const char* kAzimuth = "Azimuth";
inline constexpr const char* kRectifiedGridAngle = "Rectified Grid Angle";
inline constexpr const char* kConeAxisColatitude = "Cone Axis Co-latitude";
inline constexpr const char* kPseudoStandardParallel = "Pseudo Standard Parallel";
inline constexpr const char* kEllipsoidScaling = "Ellipsoid Scaling Factor";
inline constexpr const char* kOriginHeight = "Projection Plane Origin Height";

// Embedded-data name of a geoid subgrid.
inline constexpr const char* kGeoidGridDataName = "RGWGeoidGrid";

// Zone group of a system imported from a data collector file.
inline constexpr const char* kDataCollectorGroup = "Projection from Data Collector";

}  // namespace rigwell::cs
