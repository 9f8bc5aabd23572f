/*
 * Holds one constant table that ties our projection kinds and parameter names to EPSG methods and
 * parameters, and judges whether a zone's parameter values can work. The shared parameter
 * constants are copied into the rows, so a change to one reaches each row that lists it. Lookups
 * scan the table and return pointers into it, or nullptr for no match. The checker finds the row
 * by kind, asks the caller's function for the listed values, tests each alone and then tests what
 * some kinds demand beyond that.
 */
#include "cscomponents/proj/ProjectionCatalog.h"

#include "cscomponents/KindCodes.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace rigwell::cs {

namespace {

using Unit = ProjectionCatalog::Unit;
using P = ProjectionCatalog::Parameter;

// Our names repeat across the groups below: EPSG codes 8801, 8811 and 8821 are all
// kCentralLatitude, and the row of the zone's projection tells which code is meant. Within one row
// a name must occur once, since parameter() returns the first match.
const P kLatNat{kCentralLatitude, 8801, "Latitude of natural origin", Unit::Angle, 0.0};
const P kLonNat{kCentralLongitude, 8802, "Longitude of natural origin", Unit::Angle, 0.0};
const P kScaleNat{kScaleFactor, 8805, "Scale factor at natural origin", Unit::Scale, 1.0};
const P kFe{kFalseEasting, 8806, "False easting", Unit::Length, 0.0};
const P kFn{kFalseNorthing, 8807, "False northing", Unit::Length, 0.0};
const P kLatCentre{kCentralLatitude, 8811, "Latitude of projection centre", Unit::Angle, 0.0};
const P kLonCentre{kCentralLongitude, 8812, "Longitude of projection centre", Unit::Angle, 0.0};
const P kAzimuthLine{kAzimuth, 8813, "Azimuth of initial line", Unit::Angle, 0.0};
const P kSkewAngle{kRectifiedGridAngle, 8814, "Angle from Rectified to Skew Grid", Unit::Angle, 0.0};
const P kScaleLine{kScaleFactor, 8815, "Scale factor on initial line", Unit::Scale, 1.0};
// Hotine variant B takes its offsets at the projection centre with these two, variant A with kFe
// and kFn, so the same two names refer to different points.
const P kEastCentre{kFalseEasting, 8816, "Easting at projection centre", Unit::Length, 0.0};
const P kNorthCentre{kFalseNorthing, 8817, "Northing at projection centre", Unit::Length, 0.0};
const P kLatFalse{kCentralLatitude, 8821, "Latitude of false origin", Unit::Angle, 0.0};
const P kLonFalse{kCentralLongitude, 8822, "Longitude of false origin", Unit::Angle, 0.0};
// The two-parallel formulas are symmetric in their parallels: the northern one stands for the 1st.
const P kNorthPar{kNorthernParallel, 8823, "Latitude of 1st standard parallel", Unit::Angle, 0.0};
const P kSouthPar{kSouthernParallel, 8824, "Latitude of 2nd standard parallel", Unit::Angle, 0.0};
const P kEastFalse{kFalseEasting, 8826, "Easting at false origin", Unit::Length, 0.0};
const P kNorthFalse{kFalseNorthing, 8827, "Northing at false origin", Unit::Length, 0.0};
// Shares EPSG code 8823 with kNorthPar under another of our names, so a code identifies one of our
// parameters only together with the projection.
const P kStdPar1{kStandardParallel, 8823, "Latitude of 1st standard parallel", Unit::Angle, 0.0};
const P kStdPar{kStandardParallel, 8832, "Latitude of standard parallel", Unit::Angle, 0.0};
const P kLonOrigin{kCentralLongitude, 8833, "Longitude of origin", Unit::Angle, 0.0};
// isLatitude() counts the co-latitude as well, so it is held to -90 to 90 degrees and not to a
// full turn.
const P kColatitude{kConeAxisColatitude, 1036, "Co-latitude of cone axis", Unit::Angle, 0.0};
const P kPseudoPar{kPseudoStandardParallel, 8818, "Latitude of pseudo standard parallel", Unit::Angle, 0.0};
const P kScalePseudo{kScaleFactor, 8819, "Scale factor on pseudo standard parallel", Unit::Scale, 1.0};
const P kEllipsoidScale{kEllipsoidScaling, 1038, "Ellipsoid scaling factor", Unit::Scale, 1.0};
const P kPlaneHeight{kOriginHeight, 1039, "Projection plane origin height", Unit::Length, 0.0};

// Filled at program start, after the constants above. A static initialiser in another source file
// must not use the catalog, as it could run before this table is filled. The order within a row
// decides which problem is reported first. kProjectionGrid lists no parameters, so
// parameterProblem() finds nothing to refuse in it.
const std::vector<ProjectionCatalog::Projection> kProjections = {
    {kTransverseMercator, "Transverse Mercator", 9807, "Transverse Mercator", {kLatNat, kLonNat, kScaleNat, kFe, kFn}},
    {kMercatorVariantA, "Mercator", 9804, "Mercator (variant A)", {kLatNat, kLonNat, kScaleNat, kFe, kFn}},
    {kObliqueStereographic, "Oblique Stereographic", 9809, "Oblique Stereographic",
     {kLatNat, kLonNat, kScaleNat, kFe, kFn}},
    {kLambertOneParallel, "Lambert Conformal Conic (one parallel)", 9801, "Lambert Conic Conformal (1SP)",
     {kLatNat, kLonNat, kScaleNat, kFe, kFn}},
    {kPolarStereographicVariantA, "Polar Stereographic", 9810, "Polar Stereographic (variant A)",
     {kLatNat, kLonNat, kScaleNat, kFe, kFn}},
    {kCassiniSoldner, "Cassini-Soldner", 9806, "Cassini-Soldner", {kLatNat, kLonNat, kFe, kFn}},
    {kAlbersEqualArea, "Albers Equal Area", 9822, "Albers Equal Area",
     {kLatFalse, kLonFalse, kNorthPar, kSouthPar, kEastFalse, kNorthFalse}},
    {kHotineObliqueMercatorVariantB, "Oblique Mercator (centre origin)", 9815, "Hotine Oblique Mercator (variant B)",
     {kLatCentre, kLonCentre, kAzimuthLine, kSkewAngle, kScaleLine, kEastCentre, kNorthCentre}},
    {kLambertAzimuthalEqualArea, "Lambert Azimuthal Equal Area", 9820, "Lambert Azimuthal Equal Area",
     {kLatNat, kLonNat, kFe, kFn}},
    {kEquidistantCylindrical, "Equidistant Cylindrical", 1028, "Equidistant Cylindrical", {kStdPar1, kLonNat, kFe, kFn}},
    {kTransverseMercatorSouthOriented, "Transverse Mercator (south oriented)", 9808,
     "Transverse Mercator (South Orientated)", {kLatNat, kLonNat, kScaleNat, kFe, kFn}},
    {kAmericanPolyconic, "Polyconic", 9818, "American Polyconic", {kLatNat, kLonNat, kFe, kFn}},
    {kProjectionGrid, "Projection Grid", 0, "", {}},
    {kPolarStereographicVariantB, "Polar Stereographic (standard parallel)", 9829, "Polar Stereographic (variant B)",
     {kStdPar, kLonOrigin, kFe, kFn}},
    {kNewZealandMapGrid, "New Zealand Map Grid", 9811, "New Zealand Map Grid", {kLatNat, kLonNat, kFe, kFn}},
    {kMercatorVariantB, "Mercator (standard parallel)", 9805, "Mercator (variant B)", {kStdPar1, kLonNat, kFe, kFn}},
    {kHotineObliqueMercatorVariantA, "Oblique Mercator (natural origin)", 9812, "Hotine Oblique Mercator (variant A)",
     {kLatCentre, kLonCentre, kAzimuthLine, kSkewAngle, kScaleLine, kFe, kFn}},
    {kLambertTwoParallels, "Lambert Conformal Conic (two parallels)", 9802, "Lambert Conic Conformal (2SP)",
     {kLatFalse, kLonFalse, kNorthPar, kSouthPar, kEastFalse, kNorthFalse}},
    {kLambertCylindricalEqualArea, "Lambert Cylindrical Equal Area", 9835, "Lambert Cylindrical Equal Area",
     {kStdPar1, kLonNat, kFe, kFn}},
    {kEqualEarth, "Equal Earth", 1078, "Equal Earth", {kLonNat, kFe, kFn}},
    {kKrovakNorthOriented, "Krovak (east north)", 1041, "Krovak (North Orientated)",
     {kLatCentre, kLonOrigin, kColatitude, kPseudoPar, kScalePseudo, kFe, kFn}},
    {kLambertTwoParallelsMichigan, "Lambert Conformal Conic (two parallels, Michigan)", 1051,
     "Lambert Conic Conformal (2SP Michigan)",
     {kLatFalse, kLonFalse, kNorthPar, kSouthPar, kEastFalse, kNorthFalse, kEllipsoidScale}},
    {kLambertTwoParallelsBelgium, "Lambert Conformal Conic (two parallels, Belgium)", 9803,
     "Lambert Conic Conformal (2SP Belgium)", {kLatFalse, kLonFalse, kNorthPar, kSouthPar, kEastFalse, kNorthFalse}},
    {kPseudoMercator, "Pseudo-Mercator", 1024, "Popular Visualisation Pseudo Mercator", {kLatNat, kLonNat, kFe, kFn}},
    {kColombiaUrban, "Colombia Urban", 1052, "Colombia Urban", {kLatNat, kLonNat, kFe, kFn, kPlaneHeight}},
    {kHyperbolicCassiniSoldner, "Hyperbolic Cassini-Soldner", 9833, "Hyperbolic Cassini-Soldner",
     {kLatNat, kLonNat, kFe, kFn}},
    {kLabordeObliqueMercator, "Laborde Oblique Mercator", 9813, "Laborde Oblique Mercator",
     {kLatCentre, kLonCentre, kAzimuthLine, kScaleLine, kFe, kFn}},
    {kModifiedAzimuthalEquidistant, "Modified Azimuthal Equidistant", 9832, "Modified Azimuthal Equidistant",
     {kLatNat, kLonNat, kFe, kFn}},
    {kGuamProjection, "Guam Projection", 9831, "Guam Projection", {kLatNat, kLonNat, kFe, kFn}},
};

}  // namespace

const std::vector<ProjectionCatalog::Projection>& ProjectionCatalog::projections() { return kProjections; }

const ProjectionCatalog::Projection* ProjectionCatalog::byKind(std::int32_t kind)
{
    for (const auto& p : kProjections)
        if (p.kind == kind)
            return &p;
    return nullptr;
}

const ProjectionCatalog::Projection* ProjectionCatalog::byEpsgMethod(int method)
{
    // Method 0 marks a row without an EPSG method, so a search for 0 must give nullptr and not the
    // projection grid.
    for (const auto& p : kProjections)
        if (p.epsgMethod != 0 && p.epsgMethod == method)
            return &p;
    return nullptr;
}

// The result points into the projection passed in, so it lives no longer than that object; with a
// copied Projection it dies with the copy.
const ProjectionCatalog::Parameter* ProjectionCatalog::parameter(const Projection& projection, const std::string& name)
{
    for (const auto& p : projection.parameters)
        if (name == p.name)
            return &p;
    return nullptr;
}

namespace {

// Nine significant digits hide the rounding of the radian conversion and %g drops trailing zeros,
// so 95 degrees held in radians prints as 95.
std::string degreesText(double radians)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", radians * 180.0 / std::numbers::pi);
    return text;
}

bool isLatitude(const std::string& name)
{
    return name == kCentralLatitude || name == kNorthernParallel || name == kSouthernParallel ||
           name == kStandardParallel || name == kPseudoStandardParallel || name == kConeAxisColatitude;
}

}  // namespace

// Returns the first problem found, so the later tests can rely on finite values in range. The
// function value may be asked for the same name more than once.
std::string ProjectionCatalog::parameterProblem(std::int32_t kind, const std::function<double(const char*)>& value)
{
    const Projection* projection = byKind(kind);
    if (!projection)
        return "the projection kind " + std::to_string(kind) + " is unknown";
    constexpr double kQuarter = std::numbers::pi / 2;
    constexpr double kTwoTurns = 2 * std::numbers::pi;
    for (const auto& p : projection->parameters) {
        const double v = value(p.name);
        const std::string name = p.name;
        // Has to come first: a greater-than test with NaN is false, so a NaN angle would slip
        // through the range tests, and an infinite scale would pass as above 0.
        if (!std::isfinite(v))
            return name + " is not a number";
        if (p.unit == Unit::Scale && !(v > 0.0))
            return name + " is " + std::to_string(v) + ", not above 0";
        // The tiny factor lets a pole through when its conversion to radians lands a little above
        // pi/2. For 95 degrees v is about 1.658 against a limit of about 1.571, so it is refused.
        if (p.unit == Unit::Angle && isLatitude(name) && std::abs(v) > kQuarter * (1 + 1e-15))
            return name + " is " + degreesText(v) + " degrees, outside -90 to 90";
        // The limit is one full turn either way: 270 degrees (4.712) passes, 450 degrees (7.854)
        // is over 6.283 and is refused. Lengths have no range, they must only be finite.
        if (p.unit == Unit::Angle && std::abs(v) > kTwoTurns * (1 + 1e-15))
            return name + " is " + degreesText(v) + " degrees, outside -360 to 360";
    }
    // These are the kinds whose rows list kNorthPar and kSouthPar. A new row of that sort has to
    // be added here too, or its parallels are never tested as a pair.
    const bool twoParallels = kind == kLambertTwoParallels || kind == kAlbersEqualArea ||
                              kind == kLambertTwoParallelsMichigan || kind == kLambertTwoParallelsBelgium;
    if (twoParallels) {
        const double north = value(kNorthernParallel);
        const double south = value(kSouthernParallel);
        // A parallel at exactly 90 degrees passes the range test above and is caught here, where
        // the limit sits just under the pole.
        if (std::abs(north) >= kQuarter * (1 - 1e-12) || std::abs(south) >= kQuarter * (1 - 1e-12))
            return std::string(kNorthernParallel) + " and " + kSouthernParallel + " (" + degreesText(north) + ", " +
                   degreesText(south) + " degrees) give no cone: a parallel is at a pole";
        // Parallels at 30 and -30 add up to 0, where the cone becomes a cylinder and its cone
        // constant is 0. Two equal parallels such as 45 and 45 pass.
        if (std::abs(north + south) < 1e-12)
            return std::string(kNorthernParallel) + " and " + kSouthernParallel + " (" + degreesText(north) + ", " +
                   degreesText(south) + " degrees) give no cone: they lie opposite the equator";
    }
    // The 1e-9 radians are some 6 millimetres on the ground, room for rounding only: 89.9999
    // degrees misses the pole by about 1.7e-6 and is refused. The inner abs drops the sign, so
    // either pole passes.
    if (kind == kPolarStereographicVariantA && std::abs(std::abs(value(kCentralLatitude)) - kQuarter) > 1e-9)
        return std::string(kCentralLatitude) + " is " + degreesText(value(kCentralLatitude)) +
               " degrees; this polar stereographic form is centred on a pole (90 or -90)";
    return {};
}

}  // namespace rigwell::cs
