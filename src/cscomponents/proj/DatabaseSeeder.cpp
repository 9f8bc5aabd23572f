#include "cscomponents/proj/DatabaseSeeder.h"

#include "cscomponents/KindCodes.h"
#include "cscomponents/proj/DatabaseSchema.h"
#include "cscomponents/proj/ProjContext.h"
#include "cscomponents/proj/ProjectionCatalog.h"
#include "cscomponents/proj/SqliteConnection.h"
#include "cscomponents/proj/SqliteStatement.h"

#include <proj_experimental.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>

namespace rigwell::cs {

namespace {

// Radians per degree: multiply to get radians, divide to get degrees.
constexpr double kDegree = std::numbers::pi / 180.0;
// Allowed beyond an operation's stated accuracy when the seeded values are checked against PROJ;
// an operation without a stated accuracy is held to the margin alone.
constexpr double kCheckMargin = 1.0;

// Reasons a projected CRS is left out, counted at the end of seeding.
constexpr const char* kNoMethod = "projection method not supported";
// These texts are also the keys under which Outcome counts what was left out, so two reasons with
// the same text would be added together.
constexpr const char* kAxes = "grid axes not supported";
constexpr const char* kUnit = "grid unit not a length";
constexpr const char* kParameters = "projection parameters not readable";
constexpr const char* kEllipsoid = "ellipsoid not readable";
constexpr const char* kNoShift = "no three- or seven-parameter transformation to WGS 84";
constexpr const char* kShiftDisagrees = "no transformation to WGS 84 agrees with PROJ";
constexpr const char* kNameTaken = "name taken in its group";

// Datums for which EPSG lists no transformation to WGS 84 but an equivalence is documented: zero
// shift, with what it rests on and how far it holds (m).
struct Equivalence {
    // Compared with the start of the geodetic CRS name, not with the datum name.
    const char* prefix;
    const char* note;
    double accuracy;
};

const Equivalence* equivalenceOf(const std::string& geodeticName)
{
    // CGCS2000, GDM2000 and SRGI2013 are ITRF realisations, so WGS 84 to well under a metre. The
    // NAD83(CSRS) versions are NAD83, taken as WGS 84 as EPSG takes NAD83 itself (to 4 m).
    static const Equivalence kEquivalences[] = {
        {"CGCS2000", "ITRF-aligned, zero shift", 1.0},
        {"China Geodetic Coordinate System 2000", "ITRF-aligned, zero shift", 1.0},
        {"GDM2000", "ITRF-aligned, zero shift", 1.0},
        {"SRGI2013", "ITRF-aligned, zero shift", 1.0},
        {"NAD83(CSRS", "NAD83 realisation, zero shift as for NAD83 to WGS 84 (1)", 4.0},
    };
    // The first prefix that matches wins. The NAD83 entry leaves its bracket open, so both
    // "NAD83(CSRS)v7" and "NAD83(CSRS96)" match while plain "NAD83" does not.
    for (const auto& e : kEquivalences)
        if (geodeticName.rfind(e.prefix, 0) == 0)
            return &e;
    return nullptr;
}

using SharedPj = std::shared_ptr<PJ>;

// Shared ownership lets a Shift be copied and moved within vectors while the PROJ object is
// destroyed once, with its last holder.
SharedPj share(PJ* object) { return SharedPj(object, [](PJ* p) { proj_destroy(p); }); }

// One three- or seven-parameter transformation of a geodetic CRS to WGS 84.
struct Shift {
    std::array<double, 7> values{};  // position vector: m, arc-seconds, ppm
    std::string code;                // "EPSG:1173"
    std::string name;
    double accuracy = -1.0;          // m, -1 when not stated
    std::array<double, 4> area{};    // west, south, east, north (degrees; east above west)
    bool areaKnown = false;
    std::string areaName;            // EPSG's name of the area of use
    SharedPj operation;              // PROJ's own form, longitude first, for the check
};

// Position on WGS 84 (longitude, latitude in degrees) of a point on the geodetic CRS, by the
// seeded shift values.
class HelmertCheck {
public:
    // The steps turn degrees into geocentric coordinates on the datum's own ellipsoid, apply the
    // seven values, and go back to degrees on WGS 84. Seventeen significant digits carry each
    // double through the text unchanged, so the check uses the very values that are stored.
    HelmertCheck(PJ_CONTEXT* ctx, double a, double b, const std::array<double, 7>& v)
    {
        char pipeline[640];
        std::snprintf(pipeline, sizeof pipeline,
                      "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart +a=%.17g "
                      "+b=%.17g +step +proj=helmert +x=%.17g +y=%.17g +z=%.17g +rx=%.17g +ry=%.17g +rz=%.17g "
                      "+s=%.17g +convention=position_vector +step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert "
                      "+xy_in=rad +xy_out=deg",
                      a, b, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        pj_.reset(proj_create(ctx, pipeline));
    }
    // Gives nothing when the pipeline could not be built or the point does not transform, so the
    // caller must treat that as no agreement, not as zero distance.
    std::optional<PJ_COORD> apply(double longitude, double latitude) const
    {
        if (!pj_)
            return std::nullopt;
        PJ_COORD out = proj_trans(pj_.get(), PJ_FWD, proj_coord(longitude, latitude, 0, 0));
        if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y))
            return std::nullopt;
        return out;
    }

private:
    ProjObject pj_;
};

// What the zones on one geodetic CRS have in common, worked out once by describe(). When leftOut
// is not empty the other fields may be unfilled and must not be used.
struct Geodetic {
    std::string name;
    std::string datumName;
    std::string ellipsoid;
    double a = 0.0;
    double b = 0.0;
    double primeMeridian = 0.0;  // degrees east of Greenwich
    double angularUnit = kDegree;  // radians per unit of the CRS's own axes
    bool wgs84 = false;
    const Equivalence* equivalence = nullptr;  // zero shift by a documented equivalence
    std::vector<Shift> shifts;
    std::string leftOut;  // why none of its zones can be seeded
    // The seeded values' own transformations, built once for all its zones.
    mutable std::map<std::array<double, 7>, std::unique_ptr<HelmertCheck>> checks;

    // The values alone serve as the key because the ellipsoid is fixed within one Geodetic.
    // Reversed or altered values get an entry of their own, and a pipeline that failed to build is
    // kept too, so it is not tried again.
    const HelmertCheck& check(PJ_CONTEXT* ctx, const std::array<double, 7>& values) const
    {
        auto& found = checks[values];
        if (!found)
            found = std::make_unique<HelmertCheck>(ctx, a, b, values);
        return *found;
    }
};

struct Candidate {
    int code = 0;
    std::string name;
    std::string area;
    const ProjectionCatalog::Projection* projection = nullptr;
    std::array<double, 4> region{};  // south, north, west, east (east above west)
    bool regionKnown = false;
    int method = 0;              // the EPSG method of the CRS
    bool reversedAxes = false;   // both grid axes point the other way from the kind's own
};

// An accuracy that is not stated (-1) would otherwise sort as the best; it is ranked behind the
// stated ones instead.
double accuracyRank(double accuracy) { return accuracy < 0 ? 1.0e9 : accuracy; }

// Length shared by two intervals, zero when they are apart: 40 to 50 against 45 to 60 gives 5.
double overlap(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }

// The share of the zone's region that the operation's area covers (0 to 1).
double coverage(const Candidate& zone, const Shift& shift)
{
    // An unknown area counts as no cover, which sends the operation to the fallback order by size
    // in chooseShift.
    if (!zone.regionKnown || !shift.areaKnown)
        return 0.0;
    // The floor keeps a region of zero width or height from causing a division by zero.
    double latSpan = std::max(zone.region[1] - zone.region[0], 1e-9);
    double lonSpan = std::max(zone.region[3] - zone.region[2], 1e-9);
    double lat = overlap(zone.region[0], zone.region[0] + latSpan, shift.area[1], shift.area[3]);
    double lon = 0.0;
    // Either longitude range may run past 180, so the operation's area is also tried a full turn
    // each way. A zone from 170 to 190 and an area from -180 to -170 meet only after adding 360:
    // 180 to 190 covers 10 of 20 degrees, a share of 0.5 when the latitudes are fully covered.
    for (double offset : {-360.0, 0.0, 360.0})
        lon += overlap(zone.region[2], zone.region[2] + lonSpan, shift.area[0] + offset, shift.area[2] + offset);
    return std::min(1.0, lat / latSpan * std::min(1.0, lon / lonSpan));
}

// Square degrees, good enough to rank areas though not a true surface; an unknown area counts as
// 0.
double areaSize(const Shift& s) { return s.areaKnown ? (s.area[2] - s.area[0]) * (s.area[3] - s.area[1]) : 0.0; }

// PROJ returns null for a missing text, which std::string must not be built from.
std::string text(const char* s) { return s ? s : ""; }

// The TOWGS84 values of a Helmert operation, or of a longitude rotation followed by one (a datum
// on another prime meridian, whose longitudes are referred to Greenwich here).
bool helmertValues(PJ_CONTEXT* ctx, PJ* operation, bool primeMeridianStep, std::array<double, 7>& values)
{
    // The final 0 asks PROJ not to report an error when the operation has no such values, since
    // grid and other operations are expected here and simply passed over.
    if (!primeMeridianStep)
        return proj_coordoperation_get_towgs84_values(ctx, operation, values.data(), 7, 0) != 0;
    // Just two steps are accepted, the rotation first. The rotation itself is not stored:
    // longitudes are already taken from Greenwich, so the Helmert values alone describe the rest.
    if (proj_get_type(operation) != PJ_TYPE_CONCATENATED_OPERATION ||
        proj_concatoperation_get_step_count(ctx, operation) != 2)
        return false;
    ProjObject rotation(proj_concatoperation_get_step(ctx, operation, 0));
    ProjObject helmert(proj_concatoperation_get_step(ctx, operation, 1));
    const char* method = nullptr;
    if (!rotation || !helmert || !proj_coordoperation_get_method_info(ctx, rotation.get(), nullptr, nullptr, &method) ||
        text(method) != "9601")
        return false;
    return proj_coordoperation_get_towgs84_values(ctx, helmert.get(), values.data(), 7, 0) != 0;
}

// EPSG methods whose chains one position-vector Helmert transformation holds: geocentric
// translations, seven-parameter and Molodensky-Badekas transformations in any domain, and the
// conversions between geographic and geocentric coordinates they pass through.
bool helmertMethod(std::string name)
{
    if (name.rfind("Inverse of ", 0) == 0)
        name = name.substr(11);
    for (const char* prefix : {"Geocentric translations", "Position Vector transformation", "Coordinate Frame rotation",
                               "Molodensky-Badekas", "Geographic/geocentric conversions", "Longitude rotation",
                               "Geographic3D to 2D conversion", "Geographic2D to 3D conversion"})
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

bool onlyHelmertSteps(PJ_CONTEXT* ctx, PJ* operation)
{
    if (proj_coordoperation_get_grid_used_count(ctx, operation) > 0)
        return false;
    if (proj_get_type(operation) == PJ_TYPE_CONCATENATED_OPERATION) {
        const int steps = proj_concatoperation_get_step_count(ctx, operation);
        for (int i = 0; i < steps; ++i) {
            ProjObject step(proj_concatoperation_get_step(ctx, operation, i));
            if (!step || !onlyHelmertSteps(ctx, step.get()))
                return false;
        }
        return steps > 0;
    }
    const char* method = nullptr;
    return proj_coordoperation_get_method_info(ctx, operation, &method, nullptr, nullptr) && helmertMethod(text(method));
}

std::array<double, 3> geocentric(double latitude, double longitude, double height, double a, double b)
{
    const double e2 = 1.0 - (b * b) / (a * a);
    const double phi = latitude * kDegree;
    const double lambda = longitude * kDegree;
    const double n = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    return {(n + height) * std::cos(phi) * std::cos(lambda), (n + height) * std::cos(phi) * std::sin(lambda),
            (n * (1.0 - e2) + height) * std::sin(phi)};
}

// The seven position-vector values (m, arc-seconds, ppm) that reproduce a chain of Helmert and
// Molodensky-Badekas operations over its area, fitted by least squares at points across the area
// (3D CRSs, so that heights count too); nothing when the fit misses a point by more than 5 cm.
std::optional<std::array<double, 7>> fittedHelmert(PJ* operation, double a, double b, const std::array<double, 4>& area)
{
    const double south = std::max(area[1], -85.0);
    const double north = std::min(area[3], 85.0);
    if (!(north > south))
        return std::nullopt;
    std::vector<std::array<double, 3>> from;
    std::vector<std::array<double, 3>> to;
    constexpr int kSteps = 5;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            const double lat = south + (north - south) * (0.1 + 0.8 * i / (kSteps - 1));
            const double lon = area[0] + (area[2] - area[0]) * (0.1 + 0.8 * j / (kSteps - 1));
            proj_errno_reset(operation);
            PJ_COORD out = proj_trans(operation, PJ_FWD, proj_coord(lon, lat, 0.0, 0.0));
            if (proj_errno(operation) != 0 || !std::isfinite(out.xyz.x) || !std::isfinite(out.xyz.y) ||
                !std::isfinite(out.xyz.z))
                return std::nullopt;
            from.push_back(geocentric(lat, lon, 0.0, a, b));
            to.push_back(geocentric(out.xyz.y, out.xyz.x, out.xyz.z, 6378137.0, 6356752.314245179));
        }
    }
    // Unknowns: translations at the centroid, rX, rY, rZ (radians), scale; rows per point and axis.
    std::array<double, 3> centre{};
    for (const auto& p : from)
        for (int k = 0; k < 3; ++k)
            centre[static_cast<std::size_t>(k)] += p[static_cast<std::size_t>(k)] / static_cast<double>(from.size());
    double normal[7][8] = {};
    for (std::size_t n = 0; n < from.size(); ++n) {
        const double x = from[n][0] - centre[0];
        const double y = from[n][1] - centre[1];
        const double z = from[n][2] - centre[2];
        const double rows[3][7] = {{1, 0, 0, 0, z, -y, x}, {0, 1, 0, -z, 0, x, y}, {0, 0, 1, y, -x, 0, z}};
        for (int axis = 0; axis < 3; ++axis) {
            const auto k = static_cast<std::size_t>(axis);
            const double d = to[n][k] - from[n][k];
            for (int r = 0; r < 7; ++r) {
                for (int c = 0; c < 7; ++c)
                    normal[r][c] += rows[axis][r] * rows[axis][c];
                normal[r][7] += rows[axis][r] * d;
            }
        }
    }
    for (int c = 0; c < 7; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 7; ++r)
            if (std::abs(normal[r][c]) > std::abs(normal[pivot][c]))
                pivot = r;
        if (std::abs(normal[pivot][c]) < 1e-12)
            return std::nullopt;
        std::swap(normal[c], normal[pivot]);
        for (int r = 0; r < 7; ++r) {
            if (r == c)
                continue;
            const double f = normal[r][c] / normal[c][c];
            for (int k = c; k < 8; ++k)
                normal[r][k] -= f * normal[c][k];
        }
    }
    double p[7];
    for (int c = 0; c < 7; ++c)
        p[c] = normal[c][7] / normal[c][c];
    const double rx = p[3], ry = p[4], rz = p[5], scale = p[6];
    auto moved = [&](const std::array<double, 3>& q) {
        return std::array<double, 3>{scale * q[0] - rz * q[1] + ry * q[2], rz * q[0] + scale * q[1] - rx * q[2],
                                     -ry * q[0] + rx * q[1] + scale * q[2]};
    };
    const auto atCentre = moved(centre);
    const std::array<double, 3> t{p[0] - atCentre[0], p[1] - atCentre[1], p[2] - atCentre[2]};
    for (std::size_t n = 0; n < from.size(); ++n) {
        const auto m = moved(from[n]);
        double miss = 0.0;
        for (std::size_t k = 0; k < 3; ++k)
            miss = std::max(miss, std::abs(from[n][k] + t[k] + m[k] - to[n][k]));
        if (miss > 0.05)
            return std::nullopt;
    }
    constexpr double kArcSeconds = 180.0 / std::numbers::pi * 3600.0;
    return std::array<double, 7>{t[0], t[1], t[2], rx * kArcSeconds, ry * kArcSeconds, rz * kArcSeconds, scale * 1e6};
}

// An affine map of geocentric coordinates, X' = m X + t.
struct Affine {
    std::array<std::array<double, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::array<double, 3> t{};

    std::array<double, 3> apply(const std::array<double, 3>& x) const
    {
        std::array<double, 3> y = t;
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c)
                y[r] += m[r][c] * x[c];
        return y;
    }
    // This map after `first`.
    Affine after(const Affine& first) const
    {
        Affine out;
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c) {
                out.m[r][c] = 0.0;
                for (std::size_t k = 0; k < 3; ++k)
                    out.m[r][c] += m[r][k] * first.m[k][c];
            }
        out.t = apply(first.t);
        return out;
    }
    std::optional<Affine> inverse() const
    {
        const auto& a = m;
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        if (!(std::abs(det) > 1e-12))
            return std::nullopt;
        Affine inv;
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c) {
                const std::size_t r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
                inv.m[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
            }
        inv.t = inv.apply({-t[0], -t[1], -t[2]});  // -m⁻¹ t, as inv.t is still zero
        return inv;
    }
};

// The affine map of one operation from its EPSG parameters: geocentric translations, seven
// parameters (position vector or coordinate frame) and Molodensky-Badekas, in any domain, and the
// conversions between geographic and geocentric coordinates (no change); chains step by step.
std::optional<Affine> affineOf(PJ_CONTEXT* ctx, PJ* operation)
{
    if (proj_get_type(operation) == PJ_TYPE_CONCATENATED_OPERATION) {
        Affine chain;
        const int steps = proj_concatoperation_get_step_count(ctx, operation);
        for (int i = 0; i < steps; ++i) {
            ProjObject step(proj_concatoperation_get_step(ctx, operation, i));
            auto map = step ? affineOf(ctx, step.get()) : std::nullopt;
            if (!map)
                return std::nullopt;
            chain = map->after(chain);
        }
        return steps > 0 ? std::optional<Affine>(chain) : std::nullopt;
    }
    const char* methodName = nullptr;
    if (!proj_coordoperation_get_method_info(ctx, operation, &methodName, nullptr, nullptr))
        return std::nullopt;
    std::string method = text(methodName);
    bool inverse = text(proj_get_name(operation)).rfind("Inverse of ", 0) == 0;
    if (method.rfind("Inverse of ", 0) == 0) {
        method = method.substr(11);
        inverse = true;
    }
    if (method.rfind("Geographic/geocentric conversions", 0) == 0 || method.rfind("Geographic3D to 2D", 0) == 0 ||
        method.rfind("Geographic2D to 3D", 0) == 0)
        return Affine{};
    if (method.rfind("Longitude rotation", 0) == 0) {
        // Longitudes turned by the offset (EPSG parameter 8602): a rotation about the polar axis.
        double offset = 0.0;
        double factor = 1.0;
        const char* code = nullptr;
        if (proj_coordoperation_get_param_count(ctx, operation) != 1 ||
            !proj_coordoperation_get_param(ctx, operation, 0, nullptr, nullptr, &code, &offset, nullptr, &factor, nullptr,
                                           nullptr, nullptr, nullptr) ||
            !code || std::atoi(code) != 8602)
            return std::nullopt;
        const double turn = (inverse ? -offset : offset) * factor;
        Affine map;
        map.m = {{{std::cos(turn), -std::sin(turn), 0}, {std::sin(turn), std::cos(turn), 0}, {0, 0, 1}}};
        return map;
    }
    const bool translations = method.rfind("Geocentric translations", 0) == 0;
    const bool positionVector = method.rfind("Position Vector transformation", 0) == 0 ||
                                method.find("Molodensky-Badekas (PV") != std::string::npos;
    const bool coordinateFrame = method.rfind("Coordinate Frame rotation", 0) == 0 ||
                                 method.find("Molodensky-Badekas (CF") != std::string::npos;
    if (!translations && !positionVector && !coordinateFrame)
        return std::nullopt;
    // EPSG parameter codes: translations 8605-8607, rotations 8608-8610, scale 8611, the
    // Molodensky-Badekas evaluation point 8617, 8618, 8667; values in metres, radians and unity.
    std::map<int, double> values;
    const int count = proj_coordoperation_get_param_count(ctx, operation);
    for (int i = 0; i < count; ++i) {
        const char* code = nullptr;
        double value = 0.0;
        double factor = 1.0;
        if (!proj_coordoperation_get_param(ctx, operation, i, nullptr, nullptr, &code, &value, nullptr, &factor, nullptr,
                                           nullptr, nullptr, nullptr) ||
            !code)
            return std::nullopt;
        values[std::atoi(code)] = value * factor;
    }
    auto value = [&](int code) { return values.count(code) ? values[code] : 0.0; };
    const double sign = coordinateFrame ? -1.0 : 1.0;  // a coordinate frame rotation turns the other way
    const double rx = sign * value(8608), ry = sign * value(8609), rz = sign * value(8610);
    const double k = 1.0 + value(8611);
    Affine map;
    map.m = {{{k, -k * rz, k * ry}, {k * rz, k, -k * rx}, {-k * ry, k * rx, k}}};
    const std::array<double, 3> pivot{value(8617), value(8618), value(8667)};
    const auto turned = map.apply(pivot);  // t is still zero
    map.t = {value(8605) + pivot[0] - turned[0], value(8606) + pivot[1] - turned[1], value(8607) + pivot[2] - turned[2]};
    if (inverse)
        return map.inverse();
    return map;
}

// The seven position-vector values (m, arc-seconds, ppm) of an affine map that is a Helmert
// transformation; nothing when it is not one to within 1 cm over the Earth (a longitude rotation
// of 10" differs from its small-angle form by 8 mm).
std::optional<std::array<double, 7>> helmertOf(const Affine& map)
{
    const double k = (map.m[0][0] + map.m[1][1] + map.m[2][2]) / 3.0;
    if (!(k > 0.0))
        return std::nullopt;
    const double rx = (map.m[2][1] - map.m[1][2]) / (2 * k);
    const double ry = (map.m[0][2] - map.m[2][0]) / (2 * k);
    const double rz = (map.m[1][0] - map.m[0][1]) / (2 * k);
    Affine helmert;
    helmert.m = {{{k, -k * rz, k * ry}, {k * rz, k, -k * rx}, {-k * ry, k * rx, k}}};
    double worst = 0.0;
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(helmert.m[r][c] - map.m[r][c]));
    if (worst * 6.4e6 > 0.01)
        return std::nullopt;
    constexpr double kArcSeconds = 180.0 / std::numbers::pi * 3600.0;
    return std::array<double, 7>{map.t[0], map.t[1], map.t[2], rx * kArcSeconds, ry * kArcSeconds, rz * kArcSeconds,
                                 (k - 1.0) * 1e6};
}

// Operations that are chains of Helmert or Molodensky-Badekas steps (or one in the geocentric
// domain), between the 3D forms of the CRSs, as seven values fitted over each operation's area.
void appendFittedShifts(PJ_CONTEXT* ctx, PJ* geodetic, PJ* wgs84, double a, double b, std::vector<Shift>& shifts)
{
    ProjObject from(proj_crs_promote_to_3D(ctx, nullptr, geodetic));
    ProjObject to(proj_crs_promote_to_3D(ctx, nullptr, wgs84));
    PJ_OPERATION_FACTORY_CONTEXT* factory = from && to ? proj_create_operation_factory_context(ctx, nullptr) : nullptr;
    if (!factory)
        return;
    proj_operation_factory_context_set_allow_use_intermediate_crs(ctx, factory, PROJ_INTERMEDIATE_CRS_USE_ALWAYS);
    proj_operation_factory_context_set_spatial_criterion(ctx, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    proj_operation_factory_context_set_grid_availability_use(ctx, factory, PROJ_GRID_AVAILABILITY_IGNORED);
    PJ_OBJ_LIST* operations = proj_create_operations(ctx, from.get(), to.get(), factory);
    proj_operation_factory_context_destroy(factory);
    const int count = operations ? proj_list_get_count(operations) : 0;
    for (int i = 0; i < count; ++i) {
        SharedPj operation = share(proj_list_get(ctx, operations, i));
        std::array<double, 7> direct{};
        if (!operation || proj_coordoperation_has_ballpark_transformation(ctx, operation.get()) ||
            proj_coordoperation_get_towgs84_values(ctx, operation.get(), direct.data(), 7, 0) != 0 ||
            !onlyHelmertSteps(ctx, operation.get()))
            continue;
        Shift shift;
        shift.name = text(proj_get_name(operation.get()));
        bool known = false;
        for (const auto& s : shifts)
            known = known || s.name == shift.name;
        double west = 0, south = 0, east = 0, north = 0;
        const char* areaName = nullptr;
        if (known || !proj_get_area_of_use(ctx, operation.get(), &west, &south, &east, &north, &areaName) ||
            west <= -1000)
            continue;
        shift.area = {west, south, east < west ? east + 360.0 : east, north};
        shift.areaKnown = true;
        shift.areaName = text(areaName);
        shift.operation = share(proj_normalize_for_visualization(ctx, operation.get()));
        if (!shift.operation)
            continue;
        // From the operation's own parameters, exactly; else fitted to what PROJ computes.
        auto map = affineOf(ctx, operation.get());
        auto values = map ? helmertOf(*map) : std::nullopt;
        if (!values)
            values = fittedHelmert(shift.operation.get(), a, b, shift.area);
        if (!values)
            continue;
        shift.values = *values;
        const char* auth = proj_get_id_auth_name(operation.get(), 0);
        const char* code = proj_get_id_code(operation.get(), 0);
        shift.code = auth && code ? std::string(auth) + ":" + code : std::string();
        shift.accuracy = proj_coordoperation_get_accuracy(ctx, operation.get());
        shift.name += " (as seven parameters)";
        shifts.push_back(std::move(shift));
    }
    if (operations)
        proj_list_destroy(operations);
}

std::vector<Shift> shiftsOf(PJ_CONTEXT* ctx, PJ* geodetic, PJ* wgs84, bool primeMeridianStep)
{
    std::vector<Shift> shifts;
    PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(ctx, nullptr);
    if (!factory)
        return shifts;
    proj_operation_factory_context_set_allow_use_intermediate_crs(
        ctx, factory, primeMeridianStep ? PROJ_INTERMEDIATE_CRS_USE_ALWAYS : PROJ_INTERMEDIATE_CRS_USE_NEVER);
    proj_operation_factory_context_set_spatial_criterion(ctx, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    proj_operation_factory_context_set_grid_availability_use(ctx, factory, PROJ_GRID_AVAILABILITY_IGNORED);
    PJ_OBJ_LIST* operations = proj_create_operations(ctx, geodetic, wgs84, factory);
    proj_operation_factory_context_destroy(factory);
    int count = operations ? proj_list_get_count(operations) : 0;
    for (int i = 0; i < count; ++i) {
        SharedPj operation = share(proj_list_get(ctx, operations, i));
        Shift shift;
        if (!operation || proj_coordoperation_has_ballpark_transformation(ctx, operation.get()) ||
            !helmertValues(ctx, operation.get(), primeMeridianStep, shift.values))
            continue;
        shift.operation = share(proj_normalize_for_visualization(ctx, operation.get()));
        if (!shift.operation)
            continue;
        shift.name = text(proj_get_name(operation.get()));
        const char* auth = proj_get_id_auth_name(operation.get(), 0);
        const char* code = proj_get_id_code(operation.get(), 0);
        shift.code = auth && code ? std::string(auth) + ":" + code : std::string();
        shift.accuracy = proj_coordoperation_get_accuracy(ctx, operation.get());
        double west = 0, south = 0, east = 0, north = 0;
        const char* areaName = nullptr;
        if (proj_get_area_of_use(ctx, operation.get(), &west, &south, &east, &north, &areaName) && west > -1000) {
            shift.area = {west, south, east < west ? east + 360.0 : east, north};
            shift.areaKnown = true;
            shift.areaName = text(areaName);
        }
        shifts.push_back(std::move(shift));
    }
    proj_list_destroy(operations);
    return shifts;
}

Geodetic describe(PJ_CONTEXT* ctx, PJ* geodeticCrs, PJ* wgs84)
{
    Geodetic g;
    g.name = text(proj_get_name(geodeticCrs));
    ProjObject datum(proj_crs_get_datum_forced(ctx, geodeticCrs));
    ProjObject ellipsoid(datum ? proj_get_ellipsoid(ctx, datum.get()) : nullptr);
    ProjObject meridian(datum ? proj_get_prime_meridian(ctx, datum.get()) : nullptr);
    int computed = 0;
    double inverseFlattening = 0.0;
    double meridianValue = 0.0;
    double meridianUnit = 0.0;
    if (!ellipsoid || !meridian ||
        !proj_ellipsoid_get_parameters(ctx, ellipsoid.get(), &g.a, &g.b, &computed, &inverseFlattening) ||
        !(g.b > 0.0) || g.b > g.a ||
        !proj_prime_meridian_get_parameters(ctx, meridian.get(), &meridianValue, &meridianUnit, nullptr)) {
        g.leftOut = kEllipsoid;
        return g;
    }
    g.primeMeridian = meridianValue * meridianUnit / kDegree;
    g.ellipsoid = text(proj_get_name(ellipsoid.get()));
    g.datumName = text(proj_get_name(datum.get()));
    ProjObject cs(proj_crs_get_coordinate_system(ctx, geodeticCrs));
    double factor = 0.0;
    if (cs && proj_cs_get_axis_info(ctx, cs.get(), 0, nullptr, nullptr, nullptr, &factor, nullptr, nullptr, nullptr) &&
        factor > 0.0)
        g.angularUnit = factor;
    if (g.datumName.find("World Geodetic System 1984") != std::string::npos) {
        g.wgs84 = true;
        return g;
    }
    g.shifts = shiftsOf(ctx, geodeticCrs, wgs84, g.primeMeridian != 0.0);
    // Only where EPSG gives no three- or seven-parameter operation itself: a fit is checked as any
    // shift is, but costs a second search of the operations.
    if (g.shifts.empty() && g.primeMeridian == 0.0 && std::abs(g.angularUnit - kDegree) < 1e-15)
        appendFittedShifts(ctx, geodeticCrs, wgs84, g.a, g.b, g.shifts);
    if (g.shifts.empty()) {
        g.equivalence = equivalenceOf(g.name);
        if (!g.equivalence)
            g.leftOut = kNoShift;
    }
    return g;
}

// How far apart (m) two positions (longitude, latitude in degrees) near the latitude are.
double metresApart(const PJ_COORD& a, const PJ_COORD& b, double latitude)
{
    const double dLat = (a.xy.y - b.xy.y) * 111320.0;
    const double dLon = std::remainder(a.xy.x - b.xy.x, 360.0) * 111320.0 * std::cos(latitude * kDegree);
    return std::hypot(dLat, dLon);
}

// How far apart (m) the seeded values and PROJ's operation put the zone's centre on WGS 84.
std::optional<double> disagreement(PJ_CONTEXT* ctx, const Geodetic& g, const Shift& shift,
                                   const std::array<double, 7>& values, double latitude, double longitude)
{
    auto seeded = g.check(ctx, values).apply(longitude, latitude);
    double toOwnUnit = kDegree / g.angularUnit;
    PJ_COORD in = proj_coord((longitude - g.primeMeridian) * toOwnUnit, latitude * toOwnUnit, 0, 0);
    proj_errno_reset(shift.operation.get());
    PJ_COORD reference = proj_trans(shift.operation.get(), PJ_FWD, in);
    if (!seeded || proj_errno(shift.operation.get()) != 0 || !std::isfinite(reference.xy.x))
        return std::nullopt;
    return metresApart(*seeded, reference, latitude);
}

// The datum row a zone is seeded with.
struct DatumChoice {
    // The defaults describe a zero shift, so they fit WGS 84 itself as they stand.
    std::int32_t kind = kDatumWgs84Compatible;
    std::array<double, 7> values{};
    std::string transformation;  // what the shift is: the operation, or why there is none
    double accuracy = -1.0;      // m, as the operation states it
};

std::int32_t kindOf(const std::array<double, 7>& v)
{
    // The range includes the scale in the last place, so a scale without rotations already makes
    // the shift a seven-parameter one. With all values zero the datum counts as WGS 84 compatible,
    // even if an operation was found for it.
    bool rotations = std::any_of(v.begin() + 3, v.end(), [](double x) { return x != 0.0; });
    bool translations = v[0] != 0 || v[1] != 0 || v[2] != 0;
    return rotations ? kDatumSevenParameter : translations ? kDatumThreeParameter : kDatumWgs84Compatible;
}

std::string describeShift(const Shift& s, bool reversed)
{
    // The result is stored as the datum's transformation and is part of its unique key, so the
    // reversed mark also keeps a reversed shift in a row apart from the normal one.
    std::string d = s.code.empty() ? s.name : s.code + " " + s.name;
    return reversed ? d + " (reversed)" : d;
}

// The shift of a zone: the transformation whose area best covers the zone's region (then the most
// accurate, then the one of smallest area), or the widest when none covers it. Each is checked at
// the zone's centre against PROJ; one that disagrees is tried reversed, then the next is taken.
std::optional<DatumChoice> chooseShift(PJ_CONTEXT* ctx, const Geodetic& g, const Candidate& zone,
                                       const DatabaseSeeder::Options& options, DatabaseSeeder::Outcome& outcome,
                                       const std::string* onlyArea = nullptr)
{
    DatumChoice choice;
    if (g.wgs84)
        return choice;
    if (g.equivalence) {
        choice.transformation = g.equivalence->note;
        choice.accuracy = g.equivalence->accuracy;
        return choice;
    }
    // Covers in millionths, so that equal covers compare equal.
    std::vector<std::pair<long, const Shift*>> ranked;
    for (const auto& s : g.shifts)
        if (!onlyArea || (s.areaKnown && s.areaName == *onlyArea))
            ranked.emplace_back(std::lround(coverage(zone, s) * 1e6), &s);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first)
            return x.first > y.first;
        if (x.first == 0)
            return areaSize(*x.second) > areaSize(*y.second);
        if (accuracyRank(x.second->accuracy) != accuracyRank(y.second->accuracy))
            return accuracyRank(x.second->accuracy) < accuracyRank(y.second->accuracy);
        return areaSize(*x.second) < areaSize(*y.second);
    });
    double latitude = zone.regionKnown ? (zone.region[0] + zone.region[1]) / 2 : 0.0;
    double longitude = zone.regionKnown ? (zone.region[2] + zone.region[3]) / 2 : 0.0;
    if (longitude > 180.0)
        longitude -= 360.0;
    const std::string zoneName = "EPSG:" + std::to_string(zone.code) + " " + zone.name;
    for (const auto& entry : ranked) {
        // A plain variable, not a structured binding: the lambda below captures it, which clang 14
        // (the fuzz build's compiler) refuses for bindings.
        const auto& shift = entry.second;
        std::array<double, 7> values = shift->values;
        if (options.alterShift)
            options.alterShift(zone.code, values);
        double allowed = std::max(shift->accuracy, 0.0) + kCheckMargin;
        auto take = [&](const std::array<double, 7>& v, bool reversed) {
            choice.values = v;
            choice.accuracy = shift->accuracy;
            choice.transformation = describeShift(*shift, reversed);
            choice.kind = kindOf(v);
            return choice;
        };
        auto off = disagreement(ctx, g, *shift, values, latitude, longitude);
        if (off && *off <= allowed)
            return take(values, false);
        std::array<double, 7> reversed{};
        std::transform(values.begin(), values.end(), reversed.begin(), [](double v) { return -v; });
        auto reversedOff = disagreement(ctx, g, *shift, reversed, latitude, longitude);
        char line[512];
        if (reversedOff && *reversedOff <= allowed) {
            std::snprintf(line, sizeof line, "%s: %s is %.1f m off PROJ at the zone's centre; seeded reversed",
                          zoneName.c_str(), describeShift(*shift, false).c_str(), off ? *off : -1.0);
            outcome.log.push_back(line);
            return take(reversed, true);
        }
        std::snprintf(line, sizeof line, "%s: %s is %.1f m off PROJ at the zone's centre; not used", zoneName.c_str(),
                      describeShift(*shift, false).c_str(), off ? *off : -1.0);
        outcome.log.push_back(line);
    }
    return std::nullopt;
}

// The part of the zone's region within the operation's area (south, north, west, east; east above
// west), nothing when they do not meet.
std::optional<std::array<double, 4>> regionWithin(const Candidate& zone, const Shift& s)
{
    if (!zone.regionKnown || !s.areaKnown)
        return std::nullopt;
    const double south = std::max(zone.region[0], s.area[1]);
    const double north = std::min(zone.region[1], s.area[3]);
    std::optional<std::array<double, 4>> best;
    double widest = 0.0;
    for (double offset : {-360.0, 0.0, 360.0}) {
        const double west = std::max(zone.region[2], s.area[0] + offset);
        const double east = std::min(zone.region[3], s.area[2] + offset);
        if (north > south && east > west && east - west > widest) {
            widest = east - west;
            best = std::array<double, 4>{south, north, west, east};
        }
    }
    return best;
}

double regionSize(const std::array<double, 4>& r) { return (r[1] - r[0]) * (r[3] - r[2]); }

// How far apart (m) two shifts of the datum put a point on WGS 84.
std::optional<double> apart(PJ_CONTEXT* ctx, const Geodetic& g, const std::array<double, 7>& a,
                            const std::array<double, 7>& b, double latitude, double longitude)
{
    auto p = g.check(ctx, a).apply(longitude, latitude);
    auto q = g.check(ctx, b).apply(longitude, latitude);
    if (!p || !q)
        return std::nullopt;
    return metresApart(*p, *q, latitude);
}

// A zone seeded again for an area within its region whose own operation disagrees with the zone's
// shift: the part of its region in that area, with that area's operation.
struct AreaVariant {
    std::string areaName;           // EPSG's, without its closing full stop; empty for the zone itself
    std::array<double, 4> region{};  // south, north, west, east (east above west)
    DatumChoice shift;
};

// An area lies within a zone's region when this share of it does: a neighbour's area that only
// overlaps the region's edge (the regions are bounding boxes) is not the zone's.
constexpr double kWithinRegion = 0.9;

std::string withoutFullStop(std::string s)
{
    while (!s.empty() && (s.back() == '.' || s.back() == ' '))
        s.pop_back();
    return s;
}

// Whether the zone's area of use names the country of the operation's area: EPSG names an area
// "Country - part" or "Country", and a zone's area lists its countries. A country the zone's area
// does not name lies in its bounding box only.
bool namesCountryOf(const std::string& zoneArea, const std::string& area)
{
    const std::string country = withoutFullStop(area.substr(0, area.find(" - ")));
    return !country.empty() && zoneArea.find(country) != std::string::npos;
}

// The variants of a zone for the areas within its region whose operations it cannot stand for:
// the area's own operation (chosen and checked as a zone's shift is) is at least as accurate as
// the zone's shift, and farther from it at the centre of the part than its stated accuracy plus
// 1 m. The zone itself keeps its shift for the rest of its region.
std::vector<AreaVariant> areaVariants(PJ_CONTEXT* ctx, const Geodetic& g, const Candidate& zone,
                                      const DatumChoice& shift, const DatabaseSeeder::Options& options,
                                      DatabaseSeeder::Outcome& outcome)
{
    std::vector<AreaVariant> parts;
    if (g.wgs84 || g.equivalence || !zone.regionKnown)
        return parts;
    std::set<std::string> areas;
    std::string why;                 // for the log
    DatabaseSeeder::Outcome checks;  // the parts' own checks, logged only for the parts seeded
    for (const auto& s : g.shifts) {
        if (!s.areaKnown || !areas.insert(s.areaName).second)
            continue;
        auto part = regionWithin(zone, s);
        if (!part || regionSize(*part) >= 0.999 * regionSize(zone.region) ||
            regionSize(*part) < kWithinRegion * areaSize(s) || !namesCountryOf(zone.area, s.areaName))
            continue;
        Candidate sub = zone;
        sub.region = *part;
        checks.log.clear();
        auto own = chooseShift(ctx, g, sub, options, checks, &s.areaName);
        if (!own || accuracyRank(own->accuracy) > accuracyRank(shift.accuracy))
            continue;
        const double latitude = ((*part)[0] + (*part)[1]) / 2;
        const double longitude = std::remainder(((*part)[2] + (*part)[3]) / 2, 360.0);
        auto off = apart(ctx, g, shift.values, own->values, latitude, longitude);
        if (!off || *off <= std::max(own->accuracy, 0.0) + kCheckMargin)
            continue;
        outcome.log.insert(outcome.log.end(), checks.log.begin(), checks.log.end());
        char line[96];
        std::snprintf(line, sizeof line, "%.1f m at %.2f %.2f", *off, latitude, longitude);
        why += (parts.empty() ? "" : "; ") + withoutFullStop(s.areaName) + " (" + own->transformation + ", " + line + ")";
        parts.push_back({withoutFullStop(s.areaName), *part, *own});
    }
    if (!parts.empty())
        outcome.log.push_back("EPSG:" + std::to_string(zone.code) + " " + zone.name + ": " + shift.transformation +
                              " is off the operation of " + why + ": seeded for each of these areas too");
    std::sort(parts.begin(), parts.end(), [](const auto& x, const auto& y) { return x.areaName < y.areaName; });
    return parts;
}

// The classic Krovak (EPSG method 9819) is the north-oriented one with both axes reversed: its grid
// points south and west.
constexpr int kKrovakClassicMethod = 9819;

bool directionsFit(std::int32_t kind, const std::string& directions, bool reversedAxes)
{
    if (reversedAxes)
        return directions == "south west";
    switch (kind) {
    case kPolarStereographicVariantA:
    case kPolarStereographicVariantB:
        return true;  // axes named after meridians
    case kLambertAzimuthalEqualArea:
        // The polar aspects' axes both point south (north pole) or north (south pole), along
        // meridians, and PROJ gives them as the plain projection's easting and northing.
        return directions == "east north" || directions == "north east" || directions == "south south" ||
               directions == "north north";
    case kTransverseMercatorSouthOriented:
        return directions == "west south";
    default:
        return directions == "east north" || directions == "north east";
    }
}

// The grid's length unit (name, metres per unit), or the reason the axes are not ours.
const char* gridAxes(PJ_CONTEXT* ctx, PJ* crs, const ProjectionCatalog::Projection& projection, bool reversedAxes,
                     std::string& unitName, double& unitFactor)
{
    ProjObject cs(proj_crs_get_coordinate_system(ctx, crs));
    if (!cs || proj_cs_get_axis_count(ctx, cs.get()) != 2)
        return kAxes;
    std::string directions;
    for (int i = 0; i < 2; ++i) {
        const char* direction = nullptr;
        double factor = 0.0;
        const char* unit = nullptr;
        if (!proj_cs_get_axis_info(ctx, cs.get(), i, nullptr, nullptr, &direction, &factor, &unit, nullptr, nullptr) ||
            !unit || !(factor > 0.0))
            return kUnit;
        if (i == 0) {
            unitName = unit;
            unitFactor = factor;
        } else if (unitName != unit || unitFactor != factor) {
            return kUnit;
        }
        directions += (i ? " " : "") + text(direction);
    }
    if (unitName.find("degree") != std::string::npos || unitName.find("radian") != std::string::npos ||
        unitName.find("grad") != std::string::npos)
        return kUnit;
    return directionsFit(projection.kind, directions, reversedAxes) ? nullptr : kAxes;
}

// The EPSG parameter codes that need the prime meridian added. A longitude parameter in the
// catalog that is missing from this list would keep counting from the datum's own meridian.
bool isLongitude(int epsgCode) { return epsgCode == 8802 || epsgCode == 8812 || epsgCode == 8822 || epsgCode == 8833; }

bool readParameters(PJ_CONTEXT* ctx, PJ* conversion, const ProjectionCatalog::Projection& projection,
                    double primeMeridian, std::vector<std::pair<std::string, double>>& out)
{
    // Parameters are matched by EPSG code, so neither PROJ's order nor its spelling of the names
    // matters.
    std::map<int, double> byCode;
    int count = proj_coordoperation_get_param_count(ctx, conversion);
    for (int i = 0; i < count; ++i) {
        const char* code = nullptr;
        double value = 0.0;
        double factor = 1.0;
        // A parameter without a code cannot be matched, so the whole CRS is given up.
        if (!proj_coordoperation_get_param(ctx, conversion, i, nullptr, nullptr, &code, &value, nullptr, &factor,
                                           nullptr, nullptr, nullptr, nullptr) ||
            !code)
            return false;
        // The factor brings the value to the base unit: 3 degrees is stored as about 0.05236, a
        // false easting of 500000 m stays as it is.
        byCode[std::atoi(code)] = value * factor;  // radians, metres, unity
    }
    // Each parameter the catalog lists must be present, while extra ones from PROJ are ignored. On
    // failure the output may already hold some values, which the caller discards.
    for (const auto& p : projection.parameters) {
        auto it = byCode.find(p.epsgCode);
        if (it == byCode.end())
            return false;
        // Longitudes are referred to Greenwich, whatever the datum's prime meridian.
        out.emplace_back(p.name, isLongitude(p.epsgCode) ? it->second + primeMeridian * kDegree : it->second);
    }
    // The two-parallel forms are symmetric in their parallels: keep the northern one as such.
    auto first = std::find_if(out.begin(), out.end(), [](auto& v) { return v.first == kNorthernParallel; });
    auto second = std::find_if(out.begin(), out.end(), [](auto& v) { return v.first == kSouthernParallel; });
    // Only the values change places, the names stay. Parallels that arrive as 44 for the northern
    // and 49 for the southern end up as 49 and 44. A projection that lacks either name is left
    // alone.
    if (first != out.end() && second != out.end() && first->second < second->second)
        std::swap(first->second, second->second);
    return true;
}

void groupAndName(const Candidate& c, std::string& group, std::string& name)
{
    // "<datum> / UTM zone <number><N|S>"
    const std::string marker = " / UTM zone ";
    // "ED50 / UTM zone 32N" gives the group "UTM North (ED50)" and the name "Zone 32N". The
    // position must be above 0, or the brackets would be empty.
    auto at = c.name.find(marker);
    if (at != std::string::npos && at > 0) {
        std::string zone = c.name.substr(at + marker.size());
        // One or two digits and a letter are all that may follow. A longer ending such as "32N
        // (N-E)" fails here and falls through to grouping by area, so the variant keeps its full
        // name.
        bool digits = zone.size() >= 2 && zone.size() <= 3 &&
                      std::all_of(zone.begin(), zone.end() - 1, [](unsigned char ch) { return std::isdigit(ch); });
        if (digits && (zone.back() == 'N' || zone.back() == 'S')) {
            group = std::string(zone.back() == 'N' ? "UTM North (" : "UTM South (") + c.name.substr(0, at) + ")";
            name = "Zone " + zone;
            return;
        }
    }
    // The group is the text before the first " - ", so "Germany - onshore" is filed under
    // "Germany". Without a separator find gives npos and the whole area is used.
    group = c.area.substr(0, c.area.find(" - "));
    // Trailing dots and spaces are dropped so that "Germany." and "Germany" do not become two
    // groups.
    while (!group.empty() && (group.back() == '.' || group.back() == ' '))
        group.pop_back();
    if (group.empty())
        group = "Other";
    name = c.name;
}

std::vector<Candidate> projectedCrsList(PJ_CONTEXT* ctx, const DatabaseSeeder::Options& options,
                                        DatabaseSeeder::Outcome& outcome)
{
    std::vector<Candidate> candidates;
    PROJ_CRS_LIST_PARAMETERS* parameters = proj_get_crs_list_parameters_create();
    PJ_TYPE type = PJ_TYPE_PROJECTED_CRS;
    parameters->types = &type;
    parameters->typesCount = 1;
    parameters->allow_deprecated = 0;
    int count = 0;
    PROJ_CRS_INFO** list = proj_get_crs_info_list_from_database(ctx, "EPSG", parameters, &count);
    proj_get_crs_list_parameters_destroy(parameters);
    if (!list)
        return candidates;
    // A CRS with several EPSG usages is listed once per usage: it becomes one zone, with the widest
    // of its areas.
    auto span = [](const PROJ_CRS_INFO& info) {
        if (!info.bbox_valid)
            return -1.0;
        double lon = info.east_lon_degree - info.west_lon_degree;
        return (info.north_lat_degree - info.south_lat_degree) * (lon < 0 ? lon + 360.0 : lon);
    };
    std::map<std::string, int> widest;
    for (int i = 0; i < count; ++i) {
        if (!list[i]->code)
            continue;
        auto [at, added] = widest.emplace(list[i]->code, i);
        if (!added && span(*list[i]) > span(*list[at->second]))
            at->second = i;
    }
    for (int i = 0; i < count; ++i) {
        const PROJ_CRS_INFO& info = *list[i];
        if (!info.code || widest[info.code] != i ||
            (!options.onlyCodes.empty() && !options.onlyCodes.count(std::atoi(info.code))))
            continue;
        const ProjectionCatalog::Projection* projection = nullptr;
        for (const auto& p : ProjectionCatalog::projections())
            if (p.epsgMethod != 0 && info.projection_method_name &&
                std::strcmp(p.epsgMethodName, info.projection_method_name) == 0)
                projection = &p;
        const bool classicKrovak = info.projection_method_name && std::strcmp(info.projection_method_name, "Krovak") == 0;
        if (classicKrovak)
            projection = ProjectionCatalog::byKind(kKrovakNorthOriented);
        if (!projection) {
            ++outcome.leftOut[kNoMethod];
            outcome.log.push_back("EPSG:" + text(info.code) + " " + text(info.name) + ": " + kNoMethod + " (" +
                                  text(info.projection_method_name) + ")");
            continue;
        }
        Candidate c;
        c.code = std::atoi(info.code);
        c.name = text(info.name);
        c.area = text(info.area_name);
        c.projection = projection;
        c.method = classicKrovak ? kKrovakClassicMethod : projection->epsgMethod;
        c.reversedAxes = classicKrovak;
        c.regionKnown = info.bbox_valid != 0;
        double east = info.east_lon_degree < info.west_lon_degree ? info.east_lon_degree + 360.0 : info.east_lon_degree;
        c.region = {info.south_lat_degree, info.north_lat_degree, info.west_lon_degree, east};
        candidates.push_back(c);
    }
    proj_crs_info_list_destroy(list);
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    return candidates;
}

struct Statements {
    explicit Statements(sqlite3* db)
        : ellipsoid(db, "INSERT OR IGNORE INTO ellipsoids(name, semi_major, semi_minor) VALUES(?,?,?)"),
          datum(db,
                "INSERT OR IGNORE INTO datums(name, short_name, kind, ellipsoid_id, dx, dy, dz, rx, ry, rz, ds,"
                " transformation, accuracy) SELECT ?,?,?,id,?,?,?,?,?,?,?,?,? FROM ellipsoids WHERE name = ?"),
          group(db, "INSERT OR IGNORE INTO zone_groups(name) VALUES(?)"),
          zone(db,
               "INSERT OR IGNORE INTO zones(group_id, name, short_name, area, code, projection_kind, datum_id,"
               " region_set, min_lat, max_lat, min_lon, max_lon, epsg_name, unit_name, unit_factor, orientation)"
               " SELECT g.id, ?, ?, ?, ?, ?, d.id, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM zone_groups g, datums d"
               " WHERE g.name = ? AND d.name = ? AND d.transformation = ?"),
          parameter(db, "INSERT INTO zone_parameters(zone_id, name, value) VALUES(?,?,?)")
    {
    }
    bool valid() const { return ellipsoid.valid() && datum.valid() && group.valid() && zone.valid() && parameter.valid(); }

    SqliteStatement ellipsoid;
    SqliteStatement datum;
    SqliteStatement group;
    SqliteStatement zone;
    SqliteStatement parameter;
};

// Keeps the count and the log in step: one line in the log for each zone counted.
void leaveOut(DatabaseSeeder::Outcome& outcome, const Candidate& c, const std::string& reason)
{
    ++outcome.leftOut[reason];
    outcome.log.push_back("EPSG:" + std::to_string(c.code) + " " + c.name + ": " + reason);
}

}  // namespace

DatabaseSeeder::Outcome DatabaseSeeder::seed(sqlite3* db, const Options& options)
{
    Outcome outcome;
    ProjContext context;
    PJ_CONTEXT* ctx = context.get();
    if (!ctx) {
        outcome.error = "PROJ could not be started";
        return outcome;
    }
    if (sqlite3_exec(db, DatabaseSchema::kCreate, nullptr, nullptr, nullptr) != SQLITE_OK) {
        outcome.error = sqlite3_errmsg(db);
        return outcome;
    }
    ProjObject wgs84(proj_create_from_database(ctx, "EPSG", "4326", PJ_CATEGORY_CRS, 0, nullptr));
    std::vector<Candidate> candidates = projectedCrsList(ctx, options, outcome);
    if (candidates.empty() && outcome.leftOut.empty()) {
        outcome.error = "the EPSG data of PROJ could not be read";
        return outcome;
    }

    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    Statements insert(db);
    if (!insert.valid() || !wgs84) {
        outcome.error = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return outcome;
    }

    // Zones seeded before are passed over before PROJ builds them: seeding again stays quick.
    std::set<std::int64_t> seeded;
    {
        SqliteStatement codes(db, "SELECT code FROM zones WHERE short_name LIKE 'EPSG:%'");
        while (codes.step())
            seeded.insert(codes.integer(0));
    }
    std::map<std::string, Geodetic> geodetics;  // by geodetic CRS name
    bool ok = true;
    for (const auto& c : candidates) {
        if (seeded.count(c.code)) {
            ++outcome.zonesKept;
            continue;
        }
        std::string code = std::to_string(c.code);
        ProjObject crs(proj_create_from_database(ctx, "EPSG", code.c_str(), PJ_CATEGORY_CRS, 0, nullptr));
        std::string unitName;
        double unitFactor = 1.0;
        const char* axes = crs ? gridAxes(ctx, crs.get(), *c.projection, c.reversedAxes, unitName, unitFactor) : kAxes;
        if (axes) {
            leaveOut(outcome, c, axes);
            continue;
        }
        ProjObject conversion(proj_crs_get_coordoperation(ctx, crs.get()));
        ProjObject geodeticCrs(proj_crs_get_geodetic_crs(ctx, crs.get()));
        const char* methodCode = nullptr;
        if (!conversion || !geodeticCrs || !proj_get_name(geodeticCrs.get()) ||
            !proj_coordoperation_get_method_info(ctx, conversion.get(), nullptr, nullptr, &methodCode) ||
            !methodCode || std::atoi(methodCode) != c.method) {
            leaveOut(outcome, c, kNoMethod);
            continue;
        }
        std::string geodeticName = proj_get_name(geodeticCrs.get());
        auto found = geodetics.find(geodeticName);
        if (found == geodetics.end())
            found = geodetics.emplace(geodeticName, describe(ctx, geodeticCrs.get(), wgs84.get())).first;
        const Geodetic& g = found->second;
        std::vector<std::pair<std::string, double>> values;
        if (!g.leftOut.empty() || !readParameters(ctx, conversion.get(), *c.projection, g.primeMeridian, values)) {
            leaveOut(outcome, c, g.leftOut.empty() ? kParameters : g.leftOut);
            continue;
        }
        auto shift = chooseShift(ctx, g, c, options, outcome);
        if (!shift) {
            leaveOut(outcome, c, kShiftDisagrees);
            continue;
        }
        std::vector<AreaVariant> variants{{std::string(), c.region, *shift}};
        for (auto& part : areaVariants(ctx, g, c, *shift, options, outcome))
            variants.push_back(std::move(part));

        std::string group;
        std::string name;
        groupAndName(c, group, name);
        ok = ok && insert.group.bind(1, group).run();
        int rows = 0;
        for (const auto& variant : variants) {
            ok = ok && insert.ellipsoid.bind(1, g.ellipsoid).bind(2, g.a).bind(3, g.b).run();
            const DatumChoice& datum = variant.shift;
            insert.datum.bind(1, g.name).bind(2, g.datumName).bind(3, datum.kind);
            for (int i = 0; i < 7; ++i)
                insert.datum.bind(4 + i, datum.values[static_cast<std::size_t>(i)]);
            insert.datum.bind(11, datum.transformation).bind(12, datum.accuracy);
            ok = ok && insert.datum.bind(13, g.ellipsoid).run();

            const std::string own = variant.areaName.empty() ? name : name + " (" + variant.areaName + ")";
            // EPSG has a few names twice: the later CRS gets its code after its name.
            bool added = false;
            for (const std::string& zoneName : {own, own + " (EPSG:" + code + ")"}) {
                SqliteStatement& z = insert.zone;
                z.bind(1, zoneName).bind(2, "EPSG:" + code);
                z.bind(3, variant.areaName.empty() ? c.area : variant.areaName).bind(4, c.code);
                z.bind(5, c.projection->kind).bind(6, c.regionKnown ? 1 : 0);
                // Stored longitudes are within -180 to 180: a region across the antimeridian has its
                // minimum longitude east of its maximum.
                auto region = variant.region;
                while (region[3] > 180.0)
                    region[3] -= 360.0;
                while (region[2] > 180.0)
                    region[2] -= 360.0;
                for (int i = 0; i < 4; ++i)
                    z.bind(7 + i, c.regionKnown ? region[static_cast<std::size_t>(i)] : -1.0);
                z.bind(11, c.name).bind(12, unitName).bind(13, unitFactor);
                z.bind(14, c.reversedAxes ? "1 1 0 0 0 0 0" : "0 0 0 0 0 0 0");
                ok = ok && z.bind(15, group).bind(16, g.name).bind(17, datum.transformation).run();
                added = ok && sqlite3_changes(db) > 0;
                if (!ok || added)
                    break;
            }
            if (!ok || (!added && rows == 0))
                break;  // the variants of a zone whose name is taken are not seeded either
            if (!added)
                continue;
            ++rows;
            std::int64_t zoneId = sqlite3_last_insert_rowid(db);
            for (const auto& [parameter, value] : values)
                ok = ok && insert.parameter.bind(1, zoneId).bind(2, parameter).bind(3, value).run();
        }
        if (!ok)
            break;
        if (rows == 0) {
            leaveOut(outcome, c, kNameTaken);
            continue;
        }
        if (rows > 1) {
            ++outcome.zonesWithVariants;
            outcome.areaVariants += rows - 1;
        }
        ++outcome.zonesAdded;
    }
    if (!ok) {
        outcome.error = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return outcome;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        outcome.error = sqlite3_errmsg(db);
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

namespace {

// A lock on a seeding's file, held while it runs: what another process finds locked is not a leftover.
class SeedingLock {
public:
    explicit SeedingLock(const std::string& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SeedingLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SeedingLock(const SeedingLock&) = delete;
    SeedingLock& operator=(const SeedingLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace

DatabaseSeeder::Outcome DatabaseSeeder::createSeeded(const std::string& path, const Options& options)
{
    namespace fs = std::filesystem;
    Outcome outcome;
    std::error_code error;
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);
    // A name of its own, so that two programs seeding at once never share a half-written file.
    std::string temporary = path + kSeedingMark + std::to_string(std::random_device{}());
    fs::remove(temporary, error);
    // Held until the file is renamed into place or removed: until then it is no leftover.
    const SeedingLock lock(temporary);
    if (!lock.held()) {
        outcome.error = "cannot create " + temporary;
        return outcome;
    }
    {
        SqliteConnection db;
        if (!db.open(temporary, true, true)) {
            outcome.error = "cannot create " + temporary;
            return outcome;
        }
        outcome = seed(db.get(), options);
        // The sites of the database being replaced; their CSIBs hold everything about them.
        if (outcome.ok && fs::is_regular_file(path, error) && fs::file_size(path, error) > 0) {
            SqliteStatement attach(db.get(), "ATTACH DATABASE ? AS old");
            attach.bind(1, path);
            if (attach.run()) {
                SqliteStatement copy(db.get(), "INSERT OR IGNORE INTO sites(name, short_name, csib)"
                                               " SELECT name, short_name, csib FROM old.sites");
                copy.run();
                db.exec("DETACH DATABASE old");
            }
        }
    }
    if (outcome.ok) {
        fs::rename(temporary, target, error);
        if (error) {
            outcome.ok = false;
            outcome.error = error.message();
        }
    }
    if (!outcome.ok) {
        fs::remove(temporary, error);
        for (const char* companion : kSqliteCompanions)
            fs::remove(temporary + companion, error);
        return outcome;
    }
    const fs::path logPath = options.logPath.empty() ? fs::path(logPathFor(path)) : fs::path(options.logPath);
    if (logPath.has_parent_path())
        fs::create_directories(logPath.parent_path(), error);
    if (!logPath.empty()) {
        std::ofstream log(logPath, std::ios::trunc);
        for (const auto& line : outcome.log)
            log << line << '\n';
        log << outcome.summary();
        if (log.flush())
            outcome.logPath = logPath.string();
    }
    return outcome;
}

}  // namespace rigwell::cs
